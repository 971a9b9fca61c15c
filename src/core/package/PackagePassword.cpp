#include "core/package/PackagePassword.h"

namespace tolvane::package {

namespace {

// The field as read: up to 12 bytes over a buffer of blanks, so a short field ends in blanks.
QByteArray AsFieldBuffer(const QByteArray& stored) {
    QByteArray buffer(kPasswordFieldSize, ' ');
    for (int i = 0; i < kPasswordFieldSize && i < stored.size(); ++i) buffer[i] = stored[i];
    return buffer;
}

}  // namespace

QByteArray CutPassword(const QString& password) {
    const QByteArray utf8 = password.toUtf8();
    if (utf8.size() <= kPasswordFieldSize) return utf8;
    int length = kPasswordFieldSize;
    // Back up over continuation bytes (10xxxxxx) so that no character is split.
    while (length > 0 && (static_cast<unsigned char>(utf8[length]) & 0xC0) == 0x80) --length;
    return utf8.left(length);
}

QByteArray EncodePasswordField(const QString& password) {
    QByteArray field = CutPassword(password);
    field.append(QByteArray(kPasswordFieldSize - field.size(), '\0'));
    return field;
}

QByteArray TrimField(const QByteArray& bytes) {
    qsizetype begin = 0, end = bytes.size();
    while (begin < end && static_cast<unsigned char>(bytes[begin]) <= 0x20) ++begin;
    while (end > begin && static_cast<unsigned char>(bytes[end - 1]) <= 0x20) --end;
    return bytes.mid(begin, end - begin);
}

QString TrimControls(const QString& text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20) ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20) --end;
    return text.mid(begin, end - begin);
}

bool FieldHasPassword(const QByteArray& storedField) {
    return TrimField(AsFieldBuffer(storedField)) != kNoPasswordSentinel.toUtf8();
}

bool FieldMatches(const QByteArray& storedField, const QString& entered) {
    return TrimField(AsFieldBuffer(storedField)) == TrimField(CutPassword(entered));
}

}  // namespace tolvane::package
