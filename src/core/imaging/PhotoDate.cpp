#include "core/imaging/PhotoDate.h"

#include <QFile>
#include <QLocale>

#include "core/common/FileSystem.h"
#include "core/imaging/ExifReading.h"

namespace tolvane::imaging {

namespace {

// A JPEG's or PNG's EXIF comes before its image data, well within this; a TIFF's directory
// may sit anywhere, so a TIFF is read whole.
constexpr qint64 kMetadataHead = qint64(8) << 20;

Exiv2::ExifData ReadExifOfFile(const QString& fileName) {
    // Only a regular file is opened: opening a named pipe would wait for a writer.
    if (!IsRegularFile(fileName)) return {};
    QFile file;
    if (!OpenForReading(file, fileName)) return {};
    QByteArray bytes = file.read(kMetadataHead);
    const bool tiff = bytes.startsWith("II*") || bytes.startsWith("MM");
    if (tiff && file.size() > bytes.size()) bytes += file.readAll();
    return ReadExif(Bytes(reinterpret_cast<const std::uint8_t*>(bytes.constData()), size_t(bytes.size())));
}

// EXIF writes "YYYY:MM:DD HH:MM:SS" in the camera's local time; blanks or zeros mean unknown.
QDateTime ExifDateTime(const Exiv2::ExifData& exif, const char* key) {
    try {
        const auto tag = exif.findKey(Exiv2::ExifKey(key));
        if (tag == exif.end()) return {};
        const QString text = QString::fromStdString(tag->toString()).trimmed();
        const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy:MM:dd"));
        const QTime time = QTime::fromString(text.mid(11, 8), QStringLiteral("HH:mm:ss"));
        if (!date.isValid() || !time.isValid()) return {};
        // Only the reading of the camera's clock is drawn: a time that this machine's zone
        // skips (a spring-forward hour) is kept as read rather than lost.
        const QDateTime local(date, time);
        return local.isValid() ? local : QDateTime(date, time, Qt::UTC);
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

QString StampDateText(const QDate& date) { return QLocale::system().toString(date, QLocale::ShortFormat); }

QString StampTimeText(const QTime& time) {
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return time.toString(format.trimmed());
}

QDateTime PhotoDateTime(const QString& fileName) {
    const QDateTime taken = ExifDateTime(ReadExifOfFile(fileName), "Exif.Photo.DateTimeOriginal");
    if (taken.isValid()) return taken;
    return LastModified(fileName);
}

ops::DateStampParams StampParamsFor(const ops::DateStampParams& params, const QString& source) {
    if (!params.usePhotoDate || source.isEmpty()) return params;
    const QDateTime taken = PhotoDateTime(source);
    if (!taken.isValid()) return params;
    ops::DateStampParams forImage = params;
    forImage.date = StampDateText(taken.date());
    forImage.time = StampTimeText(taken.time());
    return forImage;
}

}  // namespace tolvane::imaging
