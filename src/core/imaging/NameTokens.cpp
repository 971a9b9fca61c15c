/*
 * Expands angle-bracket tokens in a name or stamp text by scanning it with one regular expression
 * and asking a SourceFacts for each match's value. SourceFacts reads the photo facts and the image
 * size only when a token first needs them, and keeps each for the rest of that expansion. Unknown
 * tokens are copied through unchanged, and the text between matches is spliced around each value.
 * For example, "IMG <name>_<x>" with source "/a/pic.jpg" gives "IMG pic_<x>".
 */
#include "core/imaging/NameTokens.h"

#include <QRegularExpression>
#include <optional>

#include "core/common/Error.h"
#include "core/common/FileSystem.h"
#include "core/imaging/FileNames.h"
#include "core/imaging/ImageFiles.h"
#include "core/imaging/PhotoFacts.h"

namespace tolvane::imaging {

namespace {

// The facts of one source, read only when a token asks for them.
class SourceFacts {
public:
    explicit SourceFacts(const QString& source) : source_(source) {}

    // nullopt only for an unknown token name, which the caller leaves as written; a known fact may
    // still be an empty string. The argument is used only by date, as a QDateTime format.
    std::optional<QString> value(const QString& token, const QString& argument) {
        if (token == QLatin1String("name")) return StripExtension(FileNamePart(source_));
        if (token == QLatin1String("folder")) return FileNamePart(FolderOf(source_));
        if (token == QLatin1String("date"))
            return photo().taken.toString(argument.isEmpty() ? QStringLiteral("yyyy-MM-dd") : argument);
        if (token == QLatin1String("make")) return photo().cameraMake;
        if (token == QLatin1String("camera")) return photo().cameraModel;
        if (token == QLatin1String("lens")) return photo().lens;
        if (token == QLatin1String("width")) return size().isEmpty() ? QString() : QString::number(size().width());
        if (token == QLatin1String("height")) return size().isEmpty() ? QString() : QString::number(size().height());
        return std::nullopt;
    }

private:
    const PhotoFacts& photo() {
        if (!photo_) photo_ = ReadPhotoFacts(source_);
        return *photo_;
    }
    QSize size() {
        if (!size_) {
            // Set to a null size before the read, so a file that fails to read is not tried again
            // by the next width or height token.
            size_ = QSize();
            try {
                const ImageInfo info = ReadImageInfo(source_);
                size_ = QSize(info.width, info.height);
            } catch (const Error&) {
                // A file that cannot be read has no size to name.
            }
        }
        return *size_;
    }

    // A reference, so the string passed to the constructor must outlive this object.
    const QString& source_;
    std::optional<PhotoFacts> photo_;
    std::optional<QSize> size_;
};

}  // namespace

QString ExpandNameTokens(const QString& text, const QString& source, TokenUse use) {
    // Without '<' nothing can match, so no file is read.
    if (!text.contains(QLatin1Char('<'))) return text;
    // A lower-case name, then an optional ":argument" without angle brackets: "<date:yyyy>"
    // captures "date" and "yyyy".
    static const QRegularExpression kToken(QStringLiteral("<([a-z]+)(?::([^<>]*))?>"));
    SourceFacts facts(source);
    QString result;
    qsizetype done = 0;
    for (auto match = kToken.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch token = match.next();
        const std::optional<QString> value = facts.value(token.captured(1), token.captured(2));
        // `done` is not advanced, so the unknown token's text goes out with the next stretch
        // copied.
        if (!value) continue;
        result += text.mid(done, token.capturedStart() - done);
        QString fact = *value;
        if (use == TokenUse::FileName) fact.replace(QLatin1Char('/'), QLatin1Char('_'));
        result += fact;
        done = token.capturedEnd();
    }
    return result + text.mid(done);
}

}  // namespace tolvane::imaging
