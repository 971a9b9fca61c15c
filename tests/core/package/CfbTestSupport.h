#pragma once
// Helpers for the compound-file tests: deterministic content, memory-backed files, a check
// of the directory's red-black trees, and a walk that reads everything a file holds.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/package/cfb/CompoundFile.h"

namespace tolvane::cfb::test {

std::vector<std::uint8_t> Content(std::size_t size, int seed);

using SharedBytes = std::shared_ptr<std::vector<std::uint8_t>>;

// Bytes that outlive the CompoundFile writing them. With `failAtWrite` >= 0 the write of
// that number (0 first) fails like a crash would stop it: nothing, or with `tear` the first
// half of its bytes, reaches the buffer, and so does no later write. The header (offset 0)
// is never torn: a single 512-byte sector write is atomic on disks.
class SharedBacking : public Backing {
public:
    explicit SharedBacking(SharedBytes bytes, int failAtWrite = -1, bool tear = false)
        : bytes_(std::move(bytes)), failAt_(failAtWrite), tear_(tear) {}
    std::uint64_t Size() const override { return bytes_->size(); }
    std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t size) const override;
    void WriteAt(std::uint64_t offset, const void* data, std::size_t size) override;
    int Writes() const { return writes_; }

private:
    SharedBytes bytes_;
    int failAt_;
    bool tear_;
    int writes_ = 0;
};

std::unique_ptr<CompoundFile> CreateShared(const SharedBytes& bytes, int majorVersion = 3);
std::unique_ptr<CompoundFile> OpenShared(const SharedBytes& bytes, bool writable);

std::unique_ptr<CompoundFile> OpenBytes(const std::vector<std::uint8_t>& bytes, bool writable = false);

// Checks order (CompareNames), colours (no red node with a red child, the root black) and
// equal black height on every path; returns an empty string when all hold.
std::string CheckTree(CompoundFile& file, EntryId storage);

// Opens the bytes and reads every storage and stream; returns the number of streams.
// Throws CfbError when the file is damaged.
std::size_t ReadEverything(const std::vector<std::uint8_t>& bytes);

std::u16string U16(const std::string& ascii);

}  // namespace tolvane::cfb::test
