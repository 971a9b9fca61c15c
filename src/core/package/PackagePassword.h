#pragma once
// The package's 12-byte password field. Passwords are UTF-8; the field holds at most 12
// bytes of one, never cut inside a character, padded with zero bytes. A package without a
// password holds the sentinel "EmptyLatch".

#include <QByteArray>
#include <QString>

namespace tolvane::package {

inline constexpr int kPasswordFieldSize = 12;
inline const QString kNoPasswordSentinel = QStringLiteral("EmptyLatch");

// The password's UTF-8 bytes cut to at most 12 at a character boundary.
QByteArray CutPassword(const QString& password);

// The 12 bytes stored for `password` (pass kNoPasswordSentinel for none).
QByteArray EncodePasswordField(const QString& password);

// Leading and trailing bytes of code 0x20 or below removed (blanks, zero bytes, controls).
QByteArray TrimField(const QByteArray& bytes);

// Text with leading and trailing characters of code 0x20 or below removed.
QString TrimControls(const QString& text);

// Whether a stored field (as read, at most 12 bytes) locks the package.
bool FieldHasPassword(const QByteArray& storedField);

// Whether `entered` opens a package whose field holds `storedField`: both cut to 12 bytes
// and trimmed, then compared byte by byte, case-sensitively.
bool FieldMatches(const QByteArray& storedField, const QString& entered);

}  // namespace tolvane::package
