/*
 * Converts file names between bytes and QString without loss. NameFromNative decodes valid UTF-8
 * in one pass and falls back, when any byte is invalid, to decoding the bytes one sequence at a
 * time, keeping each invalid byte as a code unit in U+DC80..U+DCFF. NativeName reverses this by
 * turning those code units back into single bytes and the rest into UTF-8. ShownName writes them
 * as \xHH for messages.
 */
#include "core/common/NativeName.h"

#include <QStringDecoder>

namespace tolvane {

namespace {

// Byte 0xE9 becomes U+DCE9.
constexpr char16_t kStrayByteBase = 0xDC00;  // + the byte (0x80..0xFF)

bool IsStrayByte(QChar c) { return c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF; }

// Length of the valid UTF-8 sequence at `p` (0 when it is not one): overlong forms, encoded
// surrogates and code points past U+10FFFF are not valid.
int ValidSequenceLength(const unsigned char* p, const unsigned char* end) {
    const unsigned char lead = p[0];
    int length = 0;
    char32_t lowest = 0;
    char32_t point = 0;
    // 0xC0 and 0xC1 are left out because they only start overlong two-byte forms; leads above 0xF4
    // would pass U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, lowest = 0x80, point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, lowest = 0x800, point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, lowest = 0x10000, point = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the name is invalid.
    if (end - p < length) return 0;
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        point = (point << 6) | (p[i] & 0x3F);
    }
    // E0 80 80 decodes to 0, below 0x800, so it is overlong; ED A0 80 decodes to U+D800, a
    // surrogate; both give 0.
    if (point < lowest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
    return length;
}

QString DecodeKeepingStrayBytes(QByteArrayView bytes) {
    QString name;
    name.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        if (*p < 0x80) {
            name += QLatin1Char(char(*p++));
        } else if (const int length = ValidSequenceLength(p, end)) {
            name += QString::fromUtf8(reinterpret_cast<const char*>(p), length);
            p += length;
        } else {
            // Only the one byte is kept; the next is examined afresh, so C3 41 becomes U+DCC3 and
            // then 'A'.
            name += QChar(char16_t(kStrayByteBase + *p++));
        }
    }
    return name;
}

}  // namespace

QString NameFromNative(QByteArrayView bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8(bytes);
    if (!utf8.hasError()) return decoded;
    return DecodeKeepingStrayBytes(bytes);
}

QByteArray NativeName(const QString& name) {
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype plainFrom = 0;  // start of the run not yet converted
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        // A proper surrogate pair is skipped so that its low half is never read as a stray byte.
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            ++i;  // a pair is an ordinary character
        } else if (IsStrayByte(c)) {
            bytes += QStringView(name).mid(plainFrom, i - plainFrom).toUtf8();
            bytes += char(c.unicode() - kStrayByteBase);
            plainFrom = i + 1;
        }
    }
    bytes += QStringView(name).mid(plainFrom).toUtf8();
    return bytes;
}

QString ShownName(const QString& name) {
    QString shown;
    shown.reserve(name.size());
    for (const QChar c : name) {
        if (IsStrayByte(c))
            shown += QStringLiteral("\\x") + QString::number(c.unicode() - kStrayByteBase, 16).toUpper();
        else
            shown += c;
    }
    return shown;
}

}  // namespace tolvane
