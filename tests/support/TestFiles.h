#pragma once
// Small helpers for tests that work on real files.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <map>

namespace tolvane::test {

QByteArray ReadBytes(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);

// Runs a program, waits for it, returns its exit code (-1 when it could not start).
// Standard output and error are returned through the optional pointers.
int RunProgram(const QString& program, const QStringList& arguments, QByteArray* out = nullptr,
               QByteArray* err = nullptr);

// ImageMagick's `identify -format FORMAT FILE`, trimmed: an independent reading of a file.
QString Identify(const QString& format, const QString& file);

// Runs tolvane-cli built beside the tests.
int RunCli(const QStringList& arguments, QByteArray* out = nullptr, QByteArray* err = nullptr);

// Decodes a file with GraphicsMagick (`gm convert FILE ppm:-`) into a 24-bit image, as an
// independent reference. Returns a null image when gm fails.
QImage DecodeWithGm(const QString& path);

// A deterministic 24-bit test picture with gradients and edges.
QImage MakeTestPicture(int width, int height, int seed = 1);

// The smallest rectangle holding every pixel of `image` that is not `background` (empty when
// there is none): where something was drawn on a plain picture.
QRect ChangedArea(const QImage& image, QColor background);

// Rewrites the frame header of the baseline JPEG file at `path` to claim 60000 x 60000
// pixels: its header stays valid while decoding is refused. Returns the new bytes (empty when
// the file has no baseline frame header).
QByteArray ClaimHugeJpegSize(const QString& path);

// Lists file names in a folder (no folders), sorted.
QStringList FilesIn(const QString& folder);

// Every file under `root` (hidden ones and subfolders included) with its bytes.
std::map<QString, QByteArray> Snapshot(const QString& root);

}  // namespace tolvane::test
