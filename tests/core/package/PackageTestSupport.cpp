/*
 * Builds and inspects test packages by running outside tools through tolvane::test::RunProgram: gm
 * draws images, python3 with olefile lists a package's storages and streams, 7z checks that the
 * package opens as a Compound file, and gsf reads one stream's bytes. A tool that exits with a
 * non-zero status becomes a gtest failure, and its captured stderr (or stdout, for 7z) is printed
 * with it.
 */
#include "PackageTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "support/TestFiles.h"

namespace tolvane::package::test {

void Gm(const QStringList& arguments) {
    QByteArray err;
    ASSERT_EQ(tolvane::test::RunProgram("gm", arguments, nullptr, &err), 0) << err.constData();
}

QStringList MakeImageFolder(const QString& folder) {
    QDir().mkpath(folder);
    const QString f = folder + "/";
    Gm({"convert", "-size", "40x30", "pattern:checkerboard", "-monochrome", f + "one.bmp"});
    Gm({"convert", "-size", "33x20", "plasma:fractal", "-colors", "16", f + "four.bmp"});
    Gm({"convert", "-size", "35x21", "plasma:fractal", "-colors", "200", f + "Eight.BMP"});
    Gm({"convert", "-size", "200x100", "plasma:fractal", "-type", "TrueColor", f + "wide.bmp"});
    Gm({"convert", "-size", "100x200", "gradient:red-blue", "-quality", "90", f + "tall.jpg"});
    Gm({"convert", "-size", "64x64", "plasma:fractal", f + "Square.JPEG"});
    Gm({"convert", "-size", "8x8", "xc:white", f + "not-taken.png"});
    // A folder named like a JPEG, and not-taken.png, let callers check that only image files with
    // the listed extensions are taken.
    QDir().mkpath(f + "folder.jpg");
    // The returned list leaves out not-taken.png and folder.jpg and keeps the mixed-case names as
    // written.
    return {"one.bmp", "four.bmp", "Eight.BMP", "wide.bmp", "tall.jpg", "Square.JPEG"};
}

QStringList OlefileListing(const QString& path) {
    const char* script =
        "import olefile,sys\n"
        "o=olefile.OleFileIO(sys.argv[1],raise_defects=olefile.DEFECT_INCORRECT)\n"
        "for e in o.listdir(streams=True,storages=True):\n"
        "  n='/'.join(e)\n"
        "  print(n, o.get_size(n) if o.get_type(n)==olefile.STGTY_STREAM else '-')\n";
    QByteArray out, err;
    EXPECT_EQ(tolvane::test::RunProgram("/usr/bin/python3", {"-c", script, path}, &out, &err), 0) << err.constData();
    QStringList lines = QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts);
    // Sorted so that comparisons do not depend on olefile's listing order; SkipEmptyParts drops
    // the empty piece after the final newline.
    lines.sort();
    return lines;
}

bool SevenZipAccepts(const QString& path, bool allowTrailingData) {
    QByteArray out;
    const int status = tolvane::test::RunProgram("7z", {"l", "-slt", "-tCompound", path}, &out);
    QByteArray checked = out;
    // Only this exact warning text is removed, so any other ERROR or WARNING in 7z's listing still
    // makes the result false.
    if (allowTrailingData) checked.replace("WARNINGS:\nThere are data after the end of archive", "");
    const bool clean = !checked.contains("ERROR") && !checked.contains("WARNING");
    EXPECT_EQ(status, 0) << out.constData();
    EXPECT_TRUE(clean) << out.constData();
    return status == 0 && clean;
}

QByteArray GsfCat(const QString& path, const QString& element) {
    QByteArray out, err;
    EXPECT_EQ(tolvane::test::RunProgram("gsf", {"cat", path, element}, &out, &err), 0) << err.constData();
    return out;
}

QImage GmPixels(const QString& path) { return tolvane::test::DecodeWithGm(path); }

}  // namespace tolvane::package::test
