#pragma once
// The size texts the main window shows for a file: image size, file size in the task list
// (one decimal) and file size in the folder browser (whole kilobytes).

#include <QLocale>
#include <QString>
#include <cstdint>

namespace tolvane::gui {

// "W * H" from the file's header, or empty when the file does not exist or its header
// cannot be read.
QString ImageSizeText(const QString& fullPath);
QString ImageSizeText(int width, int height);

// The size divided by 1024 with one decimal (halves to even) and the locale's decimal
// separator, then " KB": 1536 bytes give "1.5 KB". Empty when the file does not exist.
QString FileSizeText(const QString& fullPath, const QLocale& locale = QLocale());
QString KilobytesWithOneDecimal(std::int64_t bytes, const QLocale& locale = QLocale());

// Whole kilobytes as the folder browser shows them: bytes / 1024 with the remainder
// dropped, except that 1 to 1023 bytes count as 1; then " KB".
QString WholeKilobytesText(std::int64_t bytes);

// Item i of n (from 0) as a 0..100 bar position: 100 for the last item, else
// i * 100 / (n - 1) rounded to the nearest integer, halves to even.
int ProgressPosition(std::int64_t index, std::int64_t count);

}  // namespace tolvane::gui
