// A crash or a power loss at any write while a file is changed leaves a file that opens and
// holds everything committed before. Every write of a series of sessions is made to fail in turn (dropped,
// or torn in half), and the bytes left behind are opened and checked.

#include <gtest/gtest.h>

#include <map>

#include "CfbTestSupport.h"

namespace tolvane::cfb::test {
namespace {

// One package-like history: the layout, then a thumbnail and an image per session, the
// images alternating between the mini stream and regular sectors, one of them replaced.
struct Step {
    std::u16string name;
    std::size_t size;
};
const std::vector<Step> kSteps = {
    {u"a.jpg", 9000}, {u"b.bmp", 700}, {u"c.jpg", 30000}, {u"A.JPG", 100}, {u"d.bmp", 5000}};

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
            file->WriteStream(*file->Find(kRootEntry, u"LargeImage"), kSteps[i].name,
                              Content(kSteps[i].size, 50 + int(i)));
            file->Commit();
            committed[kSteps[i].name == u"A.JPG" ? u"a.jpg" : kSteps[i].name] = Content(kSteps[i].size, 50 + int(i));
            writes += counter->Writes();
        }
    } catch (const CfbError&) {
    }
    if (totalWrites) *totalWrites = writes;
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

// A disk that keeps written bytes in its cache until a Sync and, when the power fails, may
// have stored any of them, in any order. After every write the worst image is taken: what
// the last Sync made durable, plus only the header writes since.
class PowerLossBacking : public Backing {
public:
    std::uint64_t Size() const override { return current_.Size(); }
    std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t size) const override {
        return current_.ReadAt(offset, buffer, size);
    }
    void WriteAt(std::uint64_t offset, const void* data, std::size_t size) override {
        current_.WriteAt(offset, data, size);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        pending_.emplace_back(offset, std::vector<std::uint8_t>(bytes, bytes + size));
        MemoryBacking worst(durable_.Bytes());
        for (const auto& [at, written] : pending_)
            if (at == 0) worst.WriteAt(at, written.data(), written.size());
        images.emplace_back(worst.Bytes(), commitsReturned);
    }
    void Sync() override {
        for (const auto& [at, written] : pending_) durable_.WriteAt(at, written.data(), written.size());
        pending_.clear();
    }

    int commitsReturned = 0;
    std::vector<std::pair<std::vector<std::uint8_t>, int>> images;  // with the commits done before

private:
    MemoryBacking current_;
    MemoryBacking durable_;
    std::vector<std::pair<std::uint64_t, std::vector<std::uint8_t>>> pending_;
};

TEST(CfbCrash, PowerLossAtAnyWriteLeavesTheLastCommittedState) {
    auto owned = std::make_unique<PowerLossBacking>();
    PowerLossBacking& disk = *owned;
    auto file = CompoundFile::Create(std::move(owned));
    const EntryId large = file->CreateStorage(kRootEntry, u"LargeImage");
    file->Commit();
    ++disk.commitsReturned;
    const std::vector<std::size_t> sizes = {9000, 700, 30000, 100, 5000};
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        file->WriteStream(large, U16("image" + std::to_string(i)), Content(sizes[i], int(i)));
        file->Commit();
        ++disk.commitsReturned;
    }
    ASSERT_GT(disk.images.size(), 20u);
    for (std::size_t w = 0; w < disk.images.size(); ++w) {
        const auto& [image, commits] = disk.images[w];
        SCOPED_TRACE("power lost after write " + std::to_string(w));
        if (commits == 0) continue;  // nothing was promised yet
        std::unique_ptr<CompoundFile> survivor;
        ASSERT_NO_THROW(survivor = OpenBytes(image));
        const EntryId storage = *survivor->Find(kRootEntry, u"LargeImage");
        for (int i = 0; i + 1 < commits; ++i) {
            const auto id = survivor->Find(storage, U16("image" + std::to_string(i)));
            ASSERT_TRUE(id);
            EXPECT_EQ(survivor->ReadStream(*id), Content(sizes[std::size_t(i)], i));
        }
        EXPECT_NO_THROW(ReadEverything(image));
    }
}

}  // namespace
}  // namespace tolvane::cfb::test
