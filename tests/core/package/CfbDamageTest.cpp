// Damaged and hostile compound files: each is a clear CfbError, never a crash or a hang.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "CfbTestSupport.h"

namespace tolvane::cfb::test {
namespace {

// Builds one good compound file holding a storage and three streams, finds where some directory
// entries lie in its bytes, then damages copies of those bytes one way at a time by overwriting
// raw header, FAT, mini FAT and directory fields. Every damaged copy must make ReadEverything
// throw CfbError. A second test opens, for writing, a file whose stream chain loops, and checks
// that replacing that stream throws and leaves the shared bytes unchanged. The offsets follow the
// compound file header and directory entry layout: in an entry, 116 holds the starting sector, 120
// the size, and 68, 72 and 76 the left, right and child links.
struct Base {
    std::vector<std::uint8_t> bytes;
    std::size_t bigEntry = 0;    // file offset of the directory entry of stream "big"
    std::size_t smallEntry = 0;  // of stream "small"
    std::size_t storageEntry = 0;
};

// Looks for a slot whose name field starts with the name in UTF-16LE, stepping by the entry size
// from offset 512, just past the header; 0 means not found, which is why the test asserts the
// offsets are nonzero.
std::size_t FindEntry(const std::vector<std::uint8_t>& bytes, const std::u16string& name) {
    std::vector<std::uint8_t> pattern;
    for (char16_t c : name) {
        pattern.push_back(std::uint8_t(c));
        pattern.push_back(std::uint8_t(c >> 8));
    }
    // The terminating zero stops "big" from also matching an entry whose name merely begins with
    // "big".
    pattern.push_back(0);
    pattern.push_back(0);
    for (std::size_t i = 512; i + pattern.size() <= bytes.size(); i += kDirEntrySize)
        if (std::memcmp(bytes.data() + i, pattern.data(), pattern.size()) == 0) return i;
    return 0;
}

// The bytes come from a commit through a shared buffer and are copied out; 6000 and 5000 bytes go
// to regular sectors and 300 bytes to the mini stream, so both kinds of chain have something to
// damage.
Base MakeBase() {
    auto shared = std::make_shared<std::vector<std::uint8_t>>();
    auto file = CreateShared(shared);
    const EntryId storage = file->CreateStorage(kRootEntry, u"Store");
    file->WriteStream(storage, u"big", Content(6000, 1));
    file->WriteStream(storage, u"small", Content(300, 2));
    file->WriteStream(storage, u"other", Content(5000, 3));
    file->Commit();
    Base base{*shared};
    base.bigEntry = FindEntry(base.bytes, u"big");
    base.smallEntry = FindEntry(base.bytes, u"small");
    base.storageEntry = FindEntry(base.bytes, u"Store");
    return base;
}

// Header offset 76 holds the first DIFAT entry, naming the first FAT sector; sector n starts at (n
// + 1) * 512, since the header fills the first 512 bytes. This assumes 512-byte sectors.
std::uint32_t FatSectorOffset(const std::vector<std::uint8_t>& bytes) { return (Get32(bytes.data() + 76) + 1) * 512; }

TEST(CfbDamage, EveryDamageIsAClearError) {
    const Base base = MakeBase();
    // The undamaged base must read cleanly with all three streams, or the later throws would prove
    // nothing.
    ASSERT_EQ(ReadEverything(base.bytes), 3u);
    ASSERT_NE(base.bigEntry, 0u);
    ASSERT_NE(base.smallEntry, 0u);
    // Big's first sector number picks its 4-byte slot in the FAT for the chain cases.
    const std::uint32_t bigStart = Get32(base.bytes.data() + base.bigEntry + 116);

    using Patch = std::function<void(std::vector<std::uint8_t>&)>;
    // Header cases clip the file or overwrite single fields. The chain cases point the first link
    // of big at itself, a loop, or end it after one sector, although 6000 bytes need 12 sectors of
    // 512.
    const std::vector<std::pair<const char*, Patch>> cases = {
        {"empty file", [](auto& b) { b.clear(); }},
        {"cut inside the header", [](auto& b) { b.resize(300); }},
        {"header only", [](auto& b) { b.resize(512); }},
        {"cut in half", [](auto& b) { b.resize(b.size() / 2); }},
        {"bad signature", [](auto& b) { b[0] = 0; }},
        {"unknown version", [](auto& b) { Put16(b.data() + 26, 5); }},
        {"more FAT sectors than the file holds", [](auto& b) { Put32(b.data() + 44, 0x7FFFFFFF); }},
        {"FAT sector out of range", [](auto& b) { Put32(b.data() + 76, 0x00FFFFFF); }},
        {"directory start out of range", [](auto& b) { Put32(b.data() + 48, 0xFFFFFFF0); }},
        {"stream start out of range", [&](auto& b) { Put32(b.data() + base.bigEntry + 116, 0x00FFFFFF); }},
        {"stream chain loops", [&](auto& b) { Put32(b.data() + FatSectorOffset(b) + 4 * bigStart, bigStart); }},
        {"stream chain ends too soon",
         [&](auto& b) { Put32(b.data() + FatSectorOffset(b) + 4 * bigStart, kEndOfChain); }},
        {"stream larger than the file", [&](auto& b) { Put32(b.data() + base.bigEntry + 120, 0xFFFFFF00); }},
        {"small stream beyond the mini stream", [&](auto& b) { Put32(b.data() + base.smallEntry + 116, 5000); }},
        {"small stream chain loops",
         [&](auto& b) {
             // Header offset 60 names the first mini FAT sector; linking the small stream's first
             // mini sector to itself loops its chain.
             const std::uint32_t miniFat = (Get32(b.data() + 60) + 1) * 512;
             const std::uint32_t first = Get32(b.data() + base.smallEntry + 116);
             Put32(b.data() + miniFat + 4 * first, first);
         }},
        {"directory tree cycle",
         [&](auto& b) {
             // "big" hangs below the storage's tree root; point it back up.
             Put32(b.data() + base.bigEntry + 68, Get32(b.data() + base.storageEntry + 76));
         }},
        {"sibling points past the directory", [&](auto& b) { Put32(b.data() + base.bigEntry + 72, 100000); }},
        {"sibling points at the root", [&](auto& b) { Put32(b.data() + base.bigEntry + 68, 0); }},
        {"root entry missing", [](auto& b) { b[512 * (Get32(b.data() + 48) + 1) + 66] = 0; }},
    };
    // Each case starts from a fresh copy, so no two damages add up.
    for (const auto& [name, patch] : cases) {
        std::vector<std::uint8_t> bytes = base.bytes;
        patch(bytes);
        EXPECT_THROW(ReadEverything(bytes), CfbError) << name;
    }
}

// Writing into a damaged file fails the same clear way and leaves the bytes as they were.
TEST(CfbDamage, WritingIntoADamagedFileChangesNothing) {
    const Base base = MakeBase();
    const std::uint32_t bigStart = Get32(base.bytes.data() + base.bigEntry + 116);
    auto shared = std::make_shared<std::vector<std::uint8_t>>(base.bytes);
    // The same looping chain as in "stream chain loops", here on the very stream that is then
    // replaced.
    Put32(shared->data() + FatSectorOffset(*shared) + 4 * bigStart, bigStart);
    // A snapshot to compare against after the failed write.
    const std::vector<std::uint8_t> before = *shared;
    auto file = OpenShared(shared, true);
    const EntryId storage = *file->Find(kRootEntry, u"Store");
    EXPECT_THROW(file->WriteStream(storage, u"big", Content(10, 1)), CfbError);
    EXPECT_EQ(*shared, before);
}

}  // namespace
}  // namespace tolvane::cfb::test
