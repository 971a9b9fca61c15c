// A crash at any write while a file is changed leaves a file that opens and holds everything
// committed before. Every write of a series of sessions is made to fail in turn (dropped,
// or torn in half), and the bytes left behind are opened and checked.

#include "CfbTestSupport.h"

#include <gtest/gtest.h>
#include <map>

namespace tolvane::cfb::test {
namespace {

// One package-like history: the layout, then a thumbnail and an image per session, the
// images alternating between the mini stream and regular sectors, one of them replaced.
struct Step {
    std::u16string name;
    std::size_t size;
};
const std::vector<Step> kSteps = {{u"a.jpg", 9000}, {u"b.bmp", 700}, {u"c.jpg", 30000}, {u"A.JPG", 100}, {u"d.bmp", 5000}};

// Runs the history on `bytes` with the given failing write; returns the committed content.
std::map<std::u16string, std::vector<std::uint8_t>> RunHistory(const SharedBytes& bytes, int failAt, bool tear,
                                                                 int* totalWrites) {
    std::map<std::u16string, std::vector<std::uint8_t>> committed;
    int writes = 0;
    try {
        {
            auto backing = std::make_unique<SharedBacking>(bytes, failAt, tear);
            SharedBacking* counter = backing.get();
            auto file = CompoundFile::Create(std::move(backing));
            file->CreateStorage(kRootEntry, u"SmallImage");
            file->CreateStorage(kRootEntry, u"LargeImage");
            file->Commit();
            writes = counter->Writes();
        }
        for (std::size_t i = 0; i < kSteps.size(); ++i) {
            auto backing = std::make_unique<SharedBacking>(bytes, failAt - writes, tear);
            SharedBacking* counter = backing.get();
            auto file = CompoundFile::Open(std::move(backing), true);
            file->WriteStream(*file->Find(kRootEntry, u"SmallImage"), kSteps[i].name, Content(19254, int(i)));
            file->Commit();
            file->WriteStream(*file->Find(kRootEntry, u"LargeImage"), kSteps[i].name, Content(kSteps[i].size, 50 + int(i)));
            file->Commit();
            committed[kSteps[i].name == u"A.JPG" ? u"a.jpg" : kSteps[i].name] = Content(kSteps[i].size, 50 + int(i));
            writes += counter->Writes();
        }
    } catch (const CfbError&) {
    }
    if (totalWrites)
        *totalWrites = writes;
    return committed;
}

TEST(CfbCrash, EveryInterruptedWriteLeavesTheLastCommittedState) {
    int total = 0;
    RunHistory(std::make_shared<std::vector<std::uint8_t>>(), -1, false, &total);
    ASSERT_GT(total, 20);
    for (bool tear : {false, true}) {
        for (int failAt = 0; failAt < total; ++failAt) {
            auto bytes = std::make_shared<std::vector<std::uint8_t>>();
            const auto committed = RunHistory(bytes, failAt, tear, nullptr);
            SCOPED_TRACE("write " + std::to_string(failAt) + (tear ? " torn" : " dropped"));
            std::unique_ptr<CompoundFile> file;
            try {
                file = OpenBytes(*bytes);
            } catch (const CfbError&) {
                // Only the very first commit may leave no file at all behind.
                ASSERT_TRUE(committed.empty());
                continue;
            }
            const EntryId large = *file->Find(kRootEntry, u"LargeImage");
            for (const auto& [name, content] : committed) {
                const auto id = file->Find(large, name);
                ASSERT_TRUE(id);
                EXPECT_EQ(file->ReadStream(*id), content);
            }
            EXPECT_NO_THROW(ReadEverything(*bytes));
            // The survivor can be written to again.
            auto again = OpenBytes(*bytes, true);
            again->WriteStream(*again->Find(kRootEntry, u"LargeImage"), u"after", Content(4500, 9));
            again->Commit();
        }
    }
}

}  // namespace
}  // namespace tolvane::cfb::test
