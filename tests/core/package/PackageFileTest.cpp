// The package routines: layout as independent readers see it, the password field, the
// count, extraction of hostile names and damaged packages.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>

#include "PackageTestSupport.h"
#include "core/common/Error.h"
#include "core/package/PackageFile.h"
#include "core/package/PackagePassword.h"
#include "core/package/cfb/CompoundFile.h"
#include "support/TestFiles.h"

namespace tolvane::package::test {
namespace {

using tolvane::test::FilesIn;
using tolvane::test::ReadBytes;
using tolvane::test::WriteBytes;

// Replaces a value stream of an existing package (as a foreign writer might have left it).
void RewriteStream(const QString& path, const std::u16string& storage, const std::u16string& stream,
                   const QByteArray& content) {
    // Opens the package read-write on disk rather than through a memory copy, so the rewritten
    // stream lands in the very file the package routines read next.
    auto file =
        cfb::CompoundFile::Open(std::make_unique<cfb::FileBacking>(path.toStdString(), cfb::Access::ReadWrite), true);
    // Find is dereferenced without a check, so the storage must already exist; the stream is
    // written with exactly the bytes of `content`, whatever their length.
    file->WriteStream(*file->Find(cfb::kRootEntry, storage), stream,
                      {reinterpret_cast<const std::uint8_t*>(content.constData()), std::size_t(content.size())});
    // The rewrite is committed before the file object is released, so the readers that follow open
    // the new content.
    file->Commit();
}

// A fresh package with a count of 3 and no password, inspected through outside readers (olefile,
// libgsf, 7-Zip) as well as this code's own reader.
TEST(PackageFile, NewPackageLayoutAsOthersReadIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath("p.orb");
    CreatePackage(path, kNoPasswordSentinel, 3);
    // Storages are listed with "-" and streams with their size: the two value streams are 12 and 4
    // bytes, and the image storages start empty.
    EXPECT_EQ(OlefileListing(path), QStringList({"LargeImage -", "PassWord -", "PassWord/PassWordValue 12",
                                                 "SmallImage -", "TotalFiles -", "TotalFiles/TotalFilesValue 4"}));
    // With no password the field holds the sentinel text padded with NULs to the full 12 bytes.
    EXPECT_EQ(GsfCat(path, "PassWord/PassWordValue"), QByteArray("EmptyLatch\0\0", 12));
    // The count is stored as a 4-byte little-endian integer: 3 becomes 03 00 00 00.
    EXPECT_EQ(GsfCat(path, "TotalFiles/TotalFilesValue"), QByteArray("\3\0\0\0", 4));
    EXPECT_TRUE(SevenZipAccepts(path));
    // The storages were created in the documented order: their directory entries ascend.
    auto file =
        cfb::CompoundFile::Open(std::make_unique<cfb::FileBacking>(path.toStdString(), cfb::Access::Read), false);
    // The four storages are looked up in the order they are created; their directory entry ids
    // must come out in that same ascending order.
    std::vector<cfb::EntryId> ids;
    for (const char16_t* name : {u"PassWord", u"TotalFiles", u"SmallImage", u"LargeImage"})
        ids.push_back(*file->Find(cfb::kRootEntry, name));
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_FALSE(PackageHasPassword(path));
    EXPECT_EQ(ReadFileCount(path), 3);
}

// Each case gives the stored password, the exact 12-byte field expected, whether the package
// counts as locked, entries that must open it and entries that must be refused.
TEST(PackageFile, PasswordFieldRules) {
    struct Case {
        QString stored;
        QByteArray field;  // expected bytes, empty to skip the check
        bool locked;
        QStringList opens;
        QStringList refused;
    };
    // Traced from the cases: entries are compared after trimming whitespace but with case kept ("
    // abc  " opens, "ABC" does not); a 14-character password is cut to its first 12 bytes, and so
    // is the entry, so both the 12- and the 14-character entries open while 11 characters are
    // refused; the stored "  pw  " keeps its spaces in the field yet opens with "pw"; the seven
    // umlauts (2 bytes each, 14 in all) are cut to six, exactly 12 bytes.
    const QList<Case> cases = {
        {kNoPasswordSentinel, QByteArray("EmptyLatch\0\0", 12), false, {}, {}},
        {"abc", QByteArray("abc\0\0\0\0\0\0\0\0\0", 12), true, {"abc", "  abc  ", "\tabc"}, {"ABC", "ab", ""}},
        {"abcdefghijklmn", "abcdefghijkl", true, {"abcdefghijkl", "abcdefghijklmn"}, {"abcdefghijk"}},
        {"  pw  ", QByteArray("  pw  \0\0\0\0\0\0", 12), true, {"pw"}, {"p w"}},
        // UTF-8: at most 12 bytes, never cut inside a character (the euro sign takes 3).
        {QString::fromUtf8("abcdefghijk\u20ac"), QByteArray("abcdefghijk\0", 12), true, {"abcdefghijk"}, {}},
        {QString::fromUtf8("\u00e4\u00f6\u00fc\u00e4\u00f6\u00fc\u00e4"),
         QString::fromUtf8("\u00e4\u00f6\u00fc\u00e4\u00f6\u00fc").toUtf8(),
         true,
         {QString::fromUtf8("\u00e4\u00f6\u00fc\u00e4\u00f6\u00fc")},
         {QString::fromUtf8("\u00c4\u00f6\u00fc\u00e4\u00f6\u00fc")}},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const Case& c : cases) {
        // Every case gets its own package file, so no case reads a field left by an earlier one.
        const QString path = dir.filePath(QString("p%1.orb").arg(n++));
        CreatePackage(path, c.stored, 1);
        SCOPED_TRACE(c.stored.toStdString());
        // The third case builds its field from a C string, which gives exactly the 12 letters, so
        // it is still checked.
        if (!c.field.isEmpty()) {
            EXPECT_EQ(GsfCat(path, "PassWord/PassWordValue"), c.field);
        }
        EXPECT_EQ(PackageHasPassword(path), c.locked);
        for (const QString& entered : c.opens)
            EXPECT_TRUE(PackagePasswordMatches(path, entered)) << entered.toStdString();
        for (const QString& entered : c.refused)
            EXPECT_FALSE(PackagePasswordMatches(path, entered)) << entered.toStdString();
    }
}

// Value streams rewritten shorter than the fields the package routines write.
TEST(PackageFile, ShortValueStreamsAreReadAsFarAsTheyGo) {
    QTemporaryDir dir;
    const QString path = dir.filePath("p.orb");
    CreatePackage(path, kNoPasswordSentinel, 7);
    // "abc" converts through a C string, giving a 3-byte stream with no NUL padding; it still
    // counts as a password and opens with "abc".
    RewriteStream(path, u"PassWord", u"PassWordValue", "abc");
    // The C string ends at the embedded NUL, so this stream holds the single byte 5, and a count
    // stream that short reads as 0.
    RewriteStream(path, u"TotalFiles", u"TotalFilesValue", "\5\0");
    EXPECT_TRUE(PackageHasPassword(path));
    EXPECT_TRUE(PackagePasswordMatches(path, "abc"));
    EXPECT_EQ(ReadFileCount(path), 0);
    // Four 0xFF bytes read as a signed 32-bit integer give -1, not a large unsigned count.
    RewriteStream(path, u"TotalFiles", u"TotalFilesValue", QByteArray("\xff\xff\xff\xff", 4));
    EXPECT_EQ(ReadFileCount(path), -1);  // signed
}

// The long name has 36 characters, more than the 31 a compound-file directory name can hold, and
// "!" is a character the format forbids in names; neither thumbnail nor image is stored, and no
// error is raised.
TEST(PackageFile, NamesThatCannotBeElementsAreSkippedSilently) {
    QTemporaryDir dir;
    const QString path = dir.filePath("p.orb");
    CreatePackage(path, kNoPasswordSentinel, 2);
    const QString longName = dir.filePath(QString(32, 'x') + ".jpg");
    const QString bang = dir.filePath("Hi!.jpg");
    Gm({"convert", "-size", "8x8", "xc:red", longName});
    Gm({"convert", "-size", "8x8", "xc:red", bang});
    for (const QString& image : {longName, bang}) {
        // An 80×80 thumbnail is offered first, so both the SmallImage and the LargeImage paths are
        // exercised with each bad name.
        AddThumbnail(path, QFileInfo(image).fileName(), QImage(80, 80, QImage::Format_BGR888));
        AddImage(path, image);
    }
    // Six entries are only the package's own storages and value streams, so nothing at all was
    // added.
    EXPECT_EQ(OlefileListing(path).size(), 6);
}

// Content that does not decode as the image type its extension names must throw a FileError naming
// that image, and must leave the package as it was.
TEST(PackageFile, UnreadableImageStoresNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath("p.orb");
    CreatePackage(path, kNoPasswordSentinel, 2);
    WriteBytes(dir.filePath("bad.jpg"), "not a jpeg at all");
    WriteBytes(dir.filePath("bad.bmp"), "BM but no bitmap");
    for (const char* name : {"bad.jpg", "bad.bmp"}) {
        try {
            AddImage(path, dir.filePath(name));
            // Reached only if AddImage returned normally, which counts as a failure for that name.
            ADD_FAILURE() << name;
        } catch (const FileError& e) {
            EXPECT_EQ(e.path(), dir.filePath(name));
        }
    }
    // Still the six base entries, so the failed adds left no half-written element behind.
    EXPECT_EQ(OlefileListing(path).size(), 6);
    // A package in a folder that does not exist cannot be created; this also surfaces as a
    // FileError.
    EXPECT_THROW(CreatePackage(dir.filePath("missing/p.orb"), kNoPasswordSentinel, 1), FileError);
}

// Turns skipped elements into "name: reason" lines and sorts them, so the checks do not depend on
// the order in which elements are visited.
QStringList Described(const QList<SkippedElement>& skipped) {
    QStringList lines;
    for (const SkippedElement& element : skipped) lines << element.name + ": " + element.reason;
    lines.sort();
    return lines;
}

// Streams named with separators, ".." or a drive never lead outside the output folder:
// they are skipped and counted, the other images are written.
TEST(PackageFile, HostileNamesAreSkipped) {
    QTemporaryDir dir;
    const QString path = dir.filePath("p.orb");
    CreatePackage(path, kNoPasswordSentinel, 4);
    Gm({"convert", "-size", "8x8", "xc:red", dir.filePath("ok.jpg")});
    const QByteArray jpeg = ReadBytes(dir.filePath("ok.jpg"));
    // Written under harmless names of the same length, then renamed in place.
    const QList<QPair<QString, QString>> names = {{"..xevil.jpg", "../evil.jpg"},
                                                  {"..yevil.jpg", "..\\evil.jpg"},
                                                  {"Cxevil.jpg", "C:evil.jpg"},
                                                  {"ok.jpg", "ok.jpg"}};
    for (const auto& [stored, hostile] : names) {
        Q_UNUSED(hostile);
        // Every element carries the same valid JPEG; only the names differ, so a skip can come
        // only from the name check.
        QFile::copy(dir.filePath("ok.jpg"), dir.filePath(stored));
        AddImage(path, dir.filePath(stored));
    }
    QByteArray bytes = ReadBytes(path);
    for (const auto& [stored, hostile] : names) {
        // Names sit in directory entries as UTF-16LE, so the replacement matches the raw
        // little-endian bytes of each name.
        const QByteArray from(reinterpret_cast<const char*>(stored.utf16()), stored.size() * 2);
        const QByteArray to(reinterpret_cast<const char*>(hostile.utf16()), hostile.size() * 2);
        bytes.replace(from, to);
    }
    WriteBytes(path, bytes);

    // The output is nested one level down, so a ".." that escaped would land in "out" or in the
    // temporary folder itself, both of which are watched.
    const QString out = dir.filePath("out/inner");
    QDir().mkpath(out);
    // Snapshot of the two surrounding folders, compared again after extraction to prove nothing
    // new appeared there.
    const QStringList around = FilesIn(dir.filePath("out")) + FilesIn(dir.path());
    const ExtractResult result = ExtractImages(path, out);
    // Only the plain "ok.jpg" is written; the three hostile names are reported with the same
    // reason.
    EXPECT_EQ(result.written, 1);
    EXPECT_EQ(Described(result.skipped),
              QStringList({"../evil.jpg: not a plain file name", "..\\evil.jpg: not a plain file name",
                           "C:evil.jpg: not a plain file name"}));
    EXPECT_EQ(FilesIn(out), QStringList({"ok.jpg"}));
    EXPECT_EQ(FilesIn(dir.filePath("out")) + FilesIn(dir.path()), around);
}

// An existing output file is overwritten, and elements that are not images are counted and
// reported rather than written.
TEST(PackageFile, ExtractionReplacesFilesAndCountsEveryElement) {
    QTemporaryDir dir;
    const QString path = dir.filePath("p.orb");
    CreatePackage(path, kNoPasswordSentinel, 2);
    Gm({"convert", "-size", "8x8", "xc:red", dir.filePath("a.jpg")});
    WriteBytes(dir.filePath("notes.txt"), "text");
    AddImage(path, dir.filePath("a.jpg"));
    // The text file still becomes an element, but with no content.
    AddImage(path, dir.filePath("notes.txt"));  // stored empty, never extracted
    const QString out = dir.filePath("out");
    QDir().mkdir(out);
    WriteBytes(out + "/a.jpg", "old");
    // The callback receives a running position for each element, skipped ones included, so two
    // elements give 1 and then 2.
    QList<int> positions;
    const ExtractResult result = ExtractImages(path, out, [&](int p) { positions << p; });
    EXPECT_EQ(result.written, 1);
    EXPECT_EQ(Described(result.skipped), QStringList({"notes.txt: not a BMP or JPEG image"}));
    EXPECT_EQ(positions, QList<int>({1, 2}));
    // "old" was replaced by the image's own bytes.
    EXPECT_EQ(ReadBytes(out + "/a.jpg"), ReadBytes(dir.filePath("a.jpg")));
    EXPECT_EQ(FilesIn(out), QStringList({"a.jpg"}));  // no temporary left behind
}

// Damaged packages: a clear error naming the package, nothing written outside the folder.
TEST(PackageFile, DamagedPackagesFailClearly) {
    // One good package is built and then damaged in several ways, each copy on its own.
    QTemporaryDir dir;
    const QString good = dir.filePath("good.orb");
    CreatePackage(good, kNoPasswordSentinel, 2);
    // A large, noisy image at high quality, so its stream has a real sector chain for the FAT and
    // start-sector patches below to corrupt.
    Gm({"convert", "-size", "300x300", "plasma:fractal", "-quality", "95", dir.filePath("big.jpg")});
    AddImage(good, dir.filePath("big.jpg"));
    const QByteArray bytes = ReadBytes(good);
    // The directory entry begins with the element's name in UTF-16LE, so the match offset is the
    // start of big.jpg's entry.
    const qsizetype bigEntry = bytes.indexOf(QByteArray("b\0i\0g\0.\0j\0p\0g\0", 14));
    ASSERT_GT(bigEntry, 0);
    auto get32 = [&](const QByteArray& b, qsizetype at) {
        return cfb::Get32(reinterpret_cast<const std::uint8_t*>(b.constData()) + at);
    };
    // Offset 116 in a compound-file directory entry holds the stream's starting sector.
    const std::uint32_t start = get32(bytes, bigEntry + 116);
    // Header offset 76 holds the first FAT sector's number; with 512-byte sectors, sector n begins
    // at (n + 1) × 512 because the header fills the first 512 bytes.
    const qsizetype fat = (get32(bytes, 76) + 1) * 512;
    // The LargeImage storage's id, read from an undamaged in-memory copy, is needed to build the
    // self-referencing tree below.
    const cfb::EntryId largeImageId =
        *cfb::CompoundFile::Open(
             std::make_unique<cfb::MemoryBacking>(std::vector<std::uint8_t>(bytes.begin(), bytes.end())), false)
             ->Find(cfb::kRootEntry, u"LargeImage");
    auto put32 = [](QByteArray& b, qsizetype at, std::uint32_t v) {
        cfb::Put32(reinterpret_cast<std::uint8_t*>(b.data()) + at, v);
    };

    const QList<QPair<const char*, std::function<void(QByteArray&)>>> cases = {
        {"truncated", [](QByteArray& b) { b.truncate(b.size() / 3); }},
        {"not a compound file", [](QByteArray& b) { b.fill('x'); }},
        {"looping FAT chain", [&](QByteArray& b) { put32(b, fat + 4 * start, start); }},
        {"bad sector number", [&](QByteArray& b) { put32(b, bigEntry + 116, 0x7FFFFFF); }},
        {"missing storage",
         [](QByteArray& b) { b.replace(QByteArray("L\0a\0r\0g\0e\0", 10), QByteArray("X\0a\0r\0g\0e\0", 10)); }},
        // The image storage's tree leads back to the storage itself: damaged, not empty.
        {"image storage holds itself",
         [&](QByteArray& b) {
             // Every copy: earlier states' directory sectors stay in the file, unused.
             const QByteArray name("L\0a\0r\0g\0e\0I\0m\0a\0g\0e\0\0\0", 22);
             // Offset 76 of a directory entry is its child id; pointing it at the storage's own id
             // makes the storage its own tree root.
             for (qsizetype entry = b.indexOf(name); entry >= 0; entry = b.indexOf(name, entry + 1))
                 put32(b, entry + 76, largeImageId);
         }},
    };
    // Each case patches a fresh copy of the good bytes and extracts into its own folder.
    for (const auto& [name, patch] : cases) {
        QByteArray damaged = bytes;
        patch(damaged);
        const QString path = dir.filePath(QString("d-%1.orb").arg(name));
        WriteBytes(path, damaged);
        const QString out = dir.filePath(QString("out-%1").arg(name));
        QDir().mkdir(out);
        try {
            ExtractImages(path, out);
            ADD_FAILURE() << name;
        } catch (const FileError& e) {
            // The error must name the damaged package and carry a reason, whichever check caught
            // the damage.
            EXPECT_EQ(e.path(), path) << name;
            EXPECT_FALSE(e.reason().isEmpty());
        }
        // Even when the damage sits after the first images, the output folder is left empty.
        EXPECT_TRUE(FilesIn(out).isEmpty()) << name;
    }
}

}  // namespace
}  // namespace tolvane::package::test
