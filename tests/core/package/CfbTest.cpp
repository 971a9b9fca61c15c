// Compound files: names, round trips across the mini stream cutoff, replacing streams in
// later sessions, directory trees, growth, and what independent readers make of our files.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <random>

#include "CfbTestSupport.h"
#include "core/package/cfb/Names.h"
#include "support/TestFiles.h"

namespace tolvane::cfb::test {
namespace {

// Exercises the compound file layer through in-memory bytes: name rules and order, round trips in
// both major versions at sizes around the 64-byte and 4096-byte boundaries, streams replaced and
// added over later write sessions, directory trees of 600 entries, reuse of freed space over 300
// sessions, and agreement with 7-Zip, olefile and libgsf. Most tests write through CreateShared or
// OpenShared into a shared byte vector, commit, and reopen the bytes with OpenBytes, so only what
// reached storage is seen. CompareNames orders by length first, then by case-folded characters,
// accented ones included, so lookups here often use another spelling of a name.
TEST(CfbNames, ValidityAndOrder) {
    EXPECT_TRUE(IsValidName(u"Beach.JPG"));
    EXPECT_TRUE(IsValidName(std::u16string(31, u'a')));
    // Empty names, 32 characters, and each of the characters /, \, : and ! are refused, while 31
    // characters is still accepted.
    for (const std::u16string& bad : {std::u16string(), std::u16string(32, u'a'), std::u16string(u"a/b"),
                                      std::u16string(u"a\\b"), std::u16string(u"a:b"), std::u16string(u"Hi!.bmp")})
        EXPECT_FALSE(IsValidName(bad)) << std::string(bad.begin(), bad.end());
    EXPECT_LT(CompareNames(u"Z", u"aa"), 0);  // length first
    EXPECT_EQ(CompareNames(u"photo.JPG", u"PHOTO.jpg"), 0);
    EXPECT_EQ(CompareNames(u"\u00e9t\u00e9", u"\u00c9T\u00c9"), 0);
    EXPECT_LT(CompareNames(u"abc", u"abd"), 0);
}

class CfbVersions : public testing::TestWithParam<int> {};

// Each size is its own stream with its own seed, so a stream read from the wrong sectors shows
// different bytes.
TEST_P(CfbVersions, StreamsOfEverySizeRoundTrip) {
    // 0 is an empty stream, 63, 64 and 65 sit around one 64-byte mini sector, 4095, 4096 and 4097
    // around the 4096-byte boundary between the mini stream and regular sectors, and 100000 needs
    // a long regular chain.
    const std::vector<std::size_t> sizes = {0, 1, 63, 64, 65, 4095, 4096, 4097, 100000};
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    {
        auto file = CreateShared(bytes, GetParam());
        const EntryId storage = file->CreateStorage(kRootEntry, u"Data");
        for (std::size_t i = 0; i < sizes.size(); ++i)
            file->WriteStream(storage, U16("s" + std::to_string(sizes[i])), Content(sizes[i], int(i)));
        file->Commit();
    }
    auto reopened = OpenBytes(*bytes);
    EXPECT_EQ(reopened->MajorVersion(), GetParam());
    // Looked up as DATA although created as Data.
    const auto data = reopened->Find(kRootEntry, u"DATA");
    ASSERT_TRUE(data);
    EXPECT_EQ(reopened->Children(*data).size(), sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const auto id = reopened->Find(*data, U16("s" + std::to_string(sizes[i])));
        ASSERT_TRUE(id);
        EXPECT_EQ(reopened->ReadStream(*id), Content(sizes[i], int(i))) << sizes[i];
    }
}

// Major versions 3 and 4 differ in sector size, 512 and 4096 bytes.
INSTANTIATE_TEST_SUITE_P(, CfbVersions, testing::Values(3, 4));

TEST(Cfb, LaterSessionsReplaceAndAddStreams) {
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    {
        auto file = CreateShared(bytes);
        const EntryId storage = file->CreateStorage(kRootEntry, u"S");
        file->WriteStream(storage, u"a.bmp", Content(100, 1));
        file->WriteStream(storage, u"b.bmp", Content(9000, 2));
        file->Commit();
    }
    // Each session replaces a stream across the cutoff both ways and adds one.
    const std::vector<std::pair<std::size_t, std::size_t>> rounds = {{5000, 10}, {20, 70000}, {0, 4096}};
    for (std::size_t round = 0; round < rounds.size(); ++round) {
        auto file = OpenShared(bytes, true);
        const EntryId storage = *file->Find(kRootEntry, u"S");
        // A.BMP replaces a.bmp, since names equal under CompareNames are one entry.
        file->WriteStream(storage, u"A.BMP", Content(rounds[round].first, 10 + int(round)));
        file->WriteStream(storage, u"b.bmp", Content(rounds[round].second, 20 + int(round)));
        // Round 0 adds an empty new0, round 1 adds 3000 bytes and round 2 adds 6000.
        file->WriteStream(storage, U16("new" + std::to_string(round)), Content(3000 * round, 30 + int(round)));
        file->Commit();
    }
    auto file = OpenBytes(*bytes);
    const EntryId storage = *file->Find(kRootEntry, u"s");
    // Five children: a.bmp, b.bmp and new0 to new2.
    EXPECT_EQ(file->Children(storage).size(), 5u);
    const EntryId a = *file->Find(storage, u"a.bmp");
    EXPECT_EQ(file->Entry(a).name, u"A.BMP");  // the later spelling replaces the earlier
    // Round 2 wrote a with 0 bytes and seed 10 + 2 = 12, and b with 4096 bytes and seed 22.
    EXPECT_EQ(file->ReadStream(a), Content(0, 12));
    EXPECT_EQ(file->ReadStream(*file->Find(storage, u"b.bmp")), Content(4096, 22));
    EXPECT_EQ(file->ReadStream(*file->Find(storage, u"new1")), Content(3000, 31));
    // A fresh open must also read all five streams without error.
    EXPECT_EQ(ReadEverything(*bytes), 5u);
}

TEST(Cfb, RefusesBadNamesAndKindClashes) {
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    auto file = CreateShared(bytes);
    const EntryId storage = file->CreateStorage(kRootEntry, u"S");
    // Creating a storage with a name equal to an existing one apart from case returns that storage
    // instead of a second one.
    EXPECT_EQ(file->CreateStorage(kRootEntry, u"s"), storage);
    EXPECT_THROW(file->WriteStream(storage, u"Wow!.jpg", Content(1, 1)), CfbError);
    EXPECT_THROW(file->WriteStream(storage, std::u16string(32, u'x'), Content(1, 1)), CfbError);
    // A stream may not take the name of an existing storage.
    EXPECT_THROW(file->WriteStream(kRootEntry, u"S", Content(1, 1)), CfbError);
}

TEST(Cfb, DirectoryTreesStayBalancedAndSorted) {
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    std::vector<std::string> names;
    // 7919 shares no factor with 1000, so i * 7919 % 1000 differs for each i below 1000, giving
    // 600 distinct names; the suffix alternates case to mix case into the ordering.
    for (int i = 0; i < 600; ++i) names.push_back("img" + std::to_string(i * 7919 % 1000) + (i % 3 ? ".jpg" : ".BMP"));
    // A fixed seed gives the same insertion order on every run.
    std::mt19937 random(7);
    std::shuffle(names.begin(), names.end(), random);
    {
        auto file = CreateShared(bytes);
        file->CreateStorage(kRootEntry, u"Big");
        file->Commit();
    }
    // Four sessions of 150 insertions each, so each one extends a tree built and stored by earlier
    // sessions.
    for (std::size_t start = 0; start < names.size(); start += 150) {
        auto file = OpenShared(bytes, true);
        const EntryId storage = *file->Find(kRootEntry, u"Big");
        for (std::size_t i = start; i < start + 150; ++i)
            file->WriteStream(storage, U16(names[i]), Content(i % 5, int(i)));
        file->Commit();
    }
    auto file = OpenBytes(*bytes);
    const EntryId storage = *file->Find(kRootEntry, u"Big");
    // CheckTree returns an empty string when order, the red rule and equal black heights all hold.
    EXPECT_EQ(CheckTree(*file, storage), "");
    EXPECT_EQ(CheckTree(*file, kRootEntry), "");
    EXPECT_EQ(file->Children(storage).size(), names.size());
    // Every 37th name samples streams from all four sessions; their sizes are 0 to 4 bytes.
    for (std::size_t i = 0; i < names.size(); i += 37)
        EXPECT_EQ(file->ReadStream(*file->Find(storage, U16(names[i]))), Content(i % 5, int(i)));
}

// Adding one stream per session must not leave the old copies of the tables behind for
// good: space freed by one session is used again by the next.
TEST(Cfb, ManySmallSessionsKeepTheFileCompact) {
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    {
        auto file = CreateShared(bytes);
        file->CreateStorage(kRootEntry, u"S");
        file->Commit();
    }
    const std::size_t streamSize = 20000, count = 300;
    for (std::size_t i = 0; i < count; ++i) {
        auto file = OpenShared(bytes, true);
        file->WriteStream(*file->Find(kRootEntry, u"S"), U16("n" + std::to_string(i)), Content(streamSize, int(i)));
        file->Commit();
    }
    // 300 streams of 20000 bytes make 6,000,000 bytes of data, so tables and leftover space may
    // take at most another 600,000.
    EXPECT_LT(double(bytes->size()), 1.1 * double(streamSize * count));
    EXPECT_EQ(ReadEverything(*bytes), count);
}

// Independent readers: 7-Zip (strict), olefile and libgsf list the same elements and
// return the same bytes, for a file built over several sessions and large enough to need
// DIFAT sectors beyond the header's 109 entries.
class CfbIndependentReaders : public testing::TestWithParam<int> {};

TEST_P(CfbIndependentReaders, AgreeWithUs) {
    QTemporaryDir dir;
    const QString path = dir.filePath("test.cfb");
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    std::map<std::string, std::vector<std::uint8_t>> expected;
    {
        auto file = CreateShared(bytes, GetParam());
        for (const char16_t* name : {u"PassWord", u"TotalFiles", u"SmallImage", u"LargeImage"})
            file->CreateStorage(kRootEntry, name);
        file->WriteStream(*file->Find(kRootEntry, u"PassWord"), u"PassWordValue", Content(12, 1));
        expected["PassWord/PassWordValue"] = Content(12, 1);
        file->Commit();
    }
    // In version 3, 16 of the 24 sessions write 500000 bytes, 8,000,000 in all, about 15,625
    // sectors of 512 bytes; at 128 entries per FAT sector that needs at least 123 FAT sectors,
    // more than the header's 109 DIFAT entries.
    const std::size_t big = GetParam() == 3 ? 500000 : 40000;
    for (int session = 0; session < 24; ++session) {
        auto file = OpenShared(bytes, true);
        const EntryId small = *file->Find(kRootEntry, u"SmallImage");
        const EntryId large = *file->Find(kRootEntry, u"LargeImage");
        const std::string name = "pic" + std::to_string(session) + ".jpg";
        // 19254 bytes is above 4096, so SmallImage streams also take regular sectors.
        file->WriteStream(small, U16(name), Content(19254, session));
        // Sessions 0, 3, 6 and so on write 700 bytes, which go to the mini stream.
        file->WriteStream(large, U16(name), Content(session % 3 ? big : 700, 100 + session));
        expected["SmallImage/" + name] = Content(19254, session);
        expected["LargeImage/" + name] = Content(session % 3 ? big : 700, 100 + session);
        file->Commit();
    }
    tolvane::test::WriteBytes(path, QByteArray(reinterpret_cast<const char*>(bytes->data()), qsizetype(bytes->size())));

    QByteArray out, err;
    ASSERT_EQ(tolvane::test::RunProgram("7z", {"l", "-slt", "-tCompound", path}, &out, &err), 0) << err.constData();
    // Problems that 7-Zip reports inside the listing fail the test as well as a nonzero exit code
    // does.
    EXPECT_FALSE(out.contains("ERROR")) << out.constData();
    EXPECT_FALSE(out.contains("WARNING")) << out.constData();
    EXPECT_FALSE(out.contains("Unexpected")) << out.constData();

    // DEFECT_INCORRECT makes olefile raise on incorrect structures; the script prints each path
    // with its stream size or the word storage.
    const char* script =
        "import olefile,sys\n"
        "o=olefile.OleFileIO(sys.argv[1],raise_defects=olefile.DEFECT_INCORRECT)\n"
        "for e in o.listdir(streams=True,storages=True):\n"
        "  n='/'.join(e)\n"
        "  print(n, o.get_size(n) if o.get_type(n)==olefile.STGTY_STREAM else 'storage')\n";
    ASSERT_EQ(tolvane::test::RunProgram("/usr/bin/python3", {"-c", script, path}, &out, &err), 0) << err.constData();
    std::string expectedListing = "LargeImage storage\nPassWord storage\nSmallImage storage\nTotalFiles storage\n";
    for (const auto& [name, data] : expected) expectedListing += name + " " + std::to_string(data.size()) + "\n";
    // Both listings are sorted, so only their contents, not olefile's order, are compared.
    QStringList lines = QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts);
    lines.sort();
    QStringList wanted = QString::fromStdString(expectedListing).split('\n', Qt::SkipEmptyParts);
    wanted.sort();
    EXPECT_EQ(lines, wanted);

    // The picks cover a large regular stream (pic1), a 700-byte mini stream (pic3), a 19254-byte
    // SmallImage stream, and the 12-byte stream from the first session.
    for (const std::string name :
         {"LargeImage/pic1.jpg", "LargeImage/pic3.jpg", "SmallImage/pic7.jpg", "PassWord/PassWordValue"}) {
        ASSERT_EQ(tolvane::test::RunProgram("gsf", {"cat", path, QString::fromStdString(name)}, &out, &err), 0)
            << err.constData();
        // gsf cat writes the stream's bytes to standard output, which are compared byte for byte.
        EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.end()), expected[name]) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(, CfbIndependentReaders, testing::Values(3, 4));

}  // namespace
}  // namespace tolvane::cfb::test
