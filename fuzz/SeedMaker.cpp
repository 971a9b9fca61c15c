// Writes the seed corpus of the readers whose formats we cannot keep small hand-made files
// of: each picture encoded by the format's own library (through our writers, OpenJPEG's
// opj_compress for JPEG 2000 when installed, libtiff for a minimal DNG), whole and cut short.
// Usage: fuzz_seeds FOLDER; writes FOLDER/<target>/...

#include <tiffio.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <cstdio>
#include <functional>
#include <vector>

#include "core/imaging/codecs/Codecs.h"

namespace {

using namespace tolvane::imaging;

// The first byte of each pixel (blue, in Format_BGR888) ramps left to right, the second ramps top
// to bottom, and the third is a checkerboard of 4x4 cells. Because x stays below width, the ramp
// never reaches 255: for width 24, x = 23 gives 23 * 255 / 24 = 244.
QImage Picture(int width, int height) {
    QImage image(width, height, QImage::Format_BGR888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rows are addressed one at a time through scanLine because a QImage row may be padded
            // past 3 * width bytes.
            std::uint8_t* p = image.scanLine(y) + 3 * x;
            p[0] = std::uint8_t(x * 255 / width);
            p[1] = std::uint8_t(y * 255 / height);
            // For example, x = 5 and y = 2 give 5/4 + 2/4 = 1, which is odd, so the byte is 200.
            p[2] = ((x / 4 + y / 4) % 2) ? 200 : 40;
        }
    return image;
}

// The file whole, and cut at its middle.
bool Keep(const QString& folder, const QString& name, const QByteArray& bytes) {
    // An empty array is how Encoded and TinyDng report a failed encode, so nothing is written and
    // the seed counts as failed.
    if (bytes.isEmpty()) return false;
    QDir().mkpath(folder);
    // Two files are written: the whole file under `name`, and its first half under "cut_" plus
    // `name`. A 1001-byte file gives a 500-byte cut.
    for (const auto& [prefix, part] :
         {std::pair{QString(), bytes}, std::pair{QStringLiteral("cut_"), bytes.left(bytes.size() / 2)}}) {
        QFile file(QDir(folder).filePath(prefix + name));
        // A failed open or a short write ends with false, even when the whole-file seed has
        // already been written.
        if (!file.open(QIODevice::WriteOnly) || file.write(part) != part.size()) return false;
    }
    return true;
}

// The CodecError is printed and turned into an empty array, which Keep then reports as a failure.
// This lets one broken encoder spoil only its own seed while the rest are still written.
QByteArray Encoded(const std::function<void(std::FILE*)>& encode) {
    try {
        return EncodeToMemory(encode);
    } catch (const CodecError& e) {
        std::fprintf(stderr, "fuzz_seeds: %s\n", e.what());
        return {};
    }
}

// A DNG of a flat scene behind an RGGB filter: the least a camera RAW reader develops.
QByteArray TinyDng(const QString& path) {
    // TIFFOpen takes a path, so the DNG is written to a scratch file and read back once it has
    // been closed.
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tif) return {};
    const std::uint8_t version[4] = {1, 4, 0, 0};
    const std::uint16_t repeat[2] = {2, 2};
    const std::uint8_t pattern[4] = {0, 1, 1, 2};
    const float matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const float neutral[3] = {1, 1, 1};
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, 0);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 16);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 16);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, 32803);
    // With 16 rows per strip, all 16 rows of the image fit in a single strip.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 16);
    TIFFSetField(tif, TIFFTAG_MAKE, "Tolvane");
    TIFFSetField(tif, TIFFTAG_MODEL, "Seed");
    TIFFSetField(tif, TIFFTAG_DNGVERSION, version);
    TIFFSetField(tif, TIFFTAG_CFAREPEATPATTERNDIM, repeat);
    TIFFSetField(tif, TIFFTAG_CFAPATTERN, 4, pattern);
    TIFFSetField(tif, TIFFTAG_COLORMATRIX1, 9, matrix);
    TIFFSetField(tif, TIFFTAG_ASSHOTNEUTRAL, 3, neutral);
    // Every 16-bit sample holds the same value, which makes the scene flat across all four filter
    // colours.
    std::vector<std::uint16_t> row(16, 12000);
    for (std::uint32_t y = 0; y < 16; ++y) TIFFWriteScanline(tif, row.data(), y, 0);
    // TIFFClose writes the directory out, so the file is only complete, and worth reading back,
    // after it returns.
    TIFFClose(tif);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    const QImage picture = Picture(24, 16);  // small, so that every replay stays fast
    // The results are combined with &=, so every seed is still tried after one fails, and the exit
    // status shows whether any failed.
    bool ok = true;
    ok &= Keep(root.filePath("webp"), "lossy.webp", Encoded([&](std::FILE* f) { EncodeWebp(picture, f, 60, false); }));
    ok &= Keep(root.filePath("webp"), "lossless.webp", Encoded([&](std::FILE* f) { EncodeWebp(picture, f, 0, true); }));
    ok &= Keep(root.filePath("avif"), "seed.avif", Encoded([&](std::FILE* f) { EncodeAvif(picture, f, 50, 10); }));
    // A build that cannot encode HEIF skips that seed without counting it as a failure.
    if (CanEncodeHeif())
        ok &= Keep(root.filePath("heif"), "seed.heic", Encoded([&](std::FILE* f) { EncodeHeif(picture, f, 50); }));
    ok &= Keep(root.filePath("jxl"), "lossy.jxl", Encoded([&](std::FILE* f) { EncodeJxl(picture, f, 80, false); }));
    ok &= Keep(root.filePath("jxl"), "lossless.jxl", Encoded([&](std::FILE* f) { EncodeJxl(picture, f, 0, true); }));
    const QString scratch = root.filePath("scratch");
    QDir().mkpath(scratch);
    ok &= Keep(root.filePath("raw"), "seed.dng", TinyDng(QDir(scratch).filePath("seed.dng")));
    // Without opj_compress on the PATH, the JPEG 2000 seeds are skipped and `ok` is left
    // unchanged.
    if (!QStandardPaths::findExecutable("opj_compress").isEmpty()) {
        const QString png = QDir(scratch).filePath("seed.png");
        picture.save(png, "PNG");
        // opj_compress picks its output format from the extension, so one run writes a JP2 file
        // and the other a bare codestream.
        for (const char* name : {"seed.jp2", "seed.j2k"}) {
            const QString out = QDir(scratch).filePath(QLatin1String(name));
            // The exit status of opj_compress is ignored; a run that wrote nothing shows up below
            // as a file that cannot be opened.
            QProcess::execute("opj_compress", {"-i", png, "-o", out, "-n", "3"});  // 24x16: few levels
            QFile file(out);
            ok &=
                file.open(QIODevice::ReadOnly) && Keep(root.filePath("jpeg2000"), QLatin1String(name), file.readAll());
        }
    }
    // The process exits with 0 when every attempted seed was written, 1 when any failed, and 2 on
    // a wrong command line.
    return ok ? 0 : 1;
}
