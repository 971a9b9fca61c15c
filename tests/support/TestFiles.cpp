/*
 * Helpers for tests working with files and external programs: whole-file reads and writes, running
 * the command-line build, identify and gm and collecting their output, a deterministic test
 * picture, the area that differs from a background, a JPEG whose frame header is altered, and
 * folder listings and snapshots. Most failures come back as empty values or -1 rather than errors.
 */
#include "support/TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

namespace tolvane::test {

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    // A missing or unreadable file gives empty bytes, the same as an empty file.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A file that cannot be opened is left as it was, without any report.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
}

int RunProgram(const QString& program, const QStringList& arguments, QByteArray* out, QByteArray* err) {
    QProcess process;
    process.start(program, arguments);
    // -1 if the program cannot start within 10 s; closing its input keeps a program that reads it
    // from waiting.
    if (!process.waitForStarted(10000)) return -1;
    process.closeWriteChannel();
    process.waitForFinished(120000);
    if (out) *out = process.readAllStandardOutput();
    if (err) *err = process.readAllStandardError();
    // A crash also gives -1, so -1 does not tell a failed start from a crash.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QString Identify(const QString& format, const QString& file) {
    QByteArray out;
    // The exit code is ignored; a failed run gives an empty string.
    RunProgram(QStringLiteral("identify"), {QStringLiteral("-format"), format, file}, &out);
    return QString::fromUtf8(out).trimmed();
}

int RunCli(const QStringList& arguments, QByteArray* out, QByteArray* err) {
    return RunProgram(QStringLiteral(TOLVANE_CLI_PATH), arguments, out, err);
}

QImage DecodeWithGm(const QString& path) {
    QByteArray ppm;
    // "[0]" picks the first frame of a multi-frame file; the picture is written to standard output
    // as 8-bit PPM.
    if (RunProgram(QStringLiteral("gm"),
                   {QStringLiteral("convert"), path + QStringLiteral("[0]"), QStringLiteral("-depth"),
                    QStringLiteral("8"), QStringLiteral("ppm:-")},
                   &ppm) != 0)
        return {};
    QImage image;
    image.loadFromData(ppm, "PPM");
    // Converted to the same format MakeTestPicture builds.
    return image.convertToFormat(QImage::Format_BGR888);
}

QRect ChangedArea(const QImage& image, QColor background) {
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != background) area |= QRect(x, y, 1, 1);
    return area;
}

QImage MakeTestPicture(int width, int height, int seed) {
    QImage image(width, height, QImage::Format_BGR888);
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // Byte 0 ramps across x and byte 1 down y, e.g. width 256 gives 255*255/255 = 255 at x
            // 255; max(1, …) avoids dividing by zero for a width or height of 1.
            row[3 * x + 0] = static_cast<uchar>((x * 255) / std::max(1, width - 1));
            row[3 * x + 1] = static_cast<uchar>((y * 255) / std::max(1, height - 1));
            // Byte 2 is an 8x8 checkerboard whose phase the seed's parity flips.
            row[3 * x + 2] = static_cast<uchar>(((x / 8 + y / 8 + seed) % 2) ? 200 : 40);
        }
    }
    return image;
}

QByteArray ClaimHugeJpegSize(const QString& path) {
    QByteArray jpeg = ReadBytes(path);
    const qsizetype frame = jpeg.indexOf("\xff\xc0");
    // The marker and the header bytes up to offset 8 must be present; otherwise empty is returned
    // and the file is left unchanged.
    if (frame < 0 || frame + 9 > jpeg.size()) return {};
    // In a JPEG frame header, bytes 5-6 after the marker are the height and 7-8 the width,
    // big-endian; both get the same value.
    jpeg[frame + 5] = char(0xEA);
    jpeg[frame + 6] = char(0x60);
    jpeg[frame + 7] = char(0xEA);
    jpeg[frame + 8] = char(0x60);
    WriteBytes(path, jpeg);
    return jpeg;
}

// Names only, sorted by name, hidden files included, subfolders not entered.
QStringList FilesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

std::map<QString, QByteArray> Snapshot(const QString& root) {
    std::map<QString, QByteArray> files;
    // Keys are full paths, recursing into every subfolder.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[path] = ReadBytes(path);
    }
    return files;
}

}  // namespace tolvane::test
