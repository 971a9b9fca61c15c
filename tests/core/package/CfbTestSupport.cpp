/*
 * Helpers for the compound file tests: a repeatable byte generator, a SharedBacking that writes
 * into a vector the test still holds and can be told to fail from a given write on, shortcuts over
 * Create and Open, and two checkers over an opened file. CheckTree verifies a storage's red-black
 * directory tree by walking it with name bounds, and ReadEverything opens bytes, visits every
 * storage and reads every stream, letting any CfbError reach the caller.
 */
#include "CfbTestSupport.h"

#include <algorithm>
#include <functional>

#include "core/package/cfb/Names.h"

namespace tolvane::cfb::test {

// A linear congruential generator started from the seed mixed into a fixed value; each byte is the
// state's top 8 bits, since the low bits of such a generator repeat quickly. Different seeds give
// different bytes.
std::vector<std::uint8_t> Content(std::size_t size, int seed) {
    std::vector<std::uint8_t> data(size);
    std::uint32_t state = 2166136261u ^ std::uint32_t(seed);
    for (auto& byte : data) {
        state = state * 1664525u + 1013904223u;
        byte = std::uint8_t(state >> 24);
    }
    return data;
}

std::size_t SharedBacking::ReadAt(std::uint64_t offset, void* buffer, std::size_t size) const {
    // A read at or past the end returns 0, and a read across the end returns only the bytes that
    // remain.
    if (offset >= bytes_->size()) return 0;
    const std::size_t n = std::size_t(std::min<std::uint64_t>(size, bytes_->size() - offset));
    std::copy_n(bytes_->data() + offset, n, static_cast<std::uint8_t*>(buffer));
    return n;
}

void SharedBacking::WriteAt(std::uint64_t offset, const void* data, std::size_t size) {
    // Every write is counted, failing or not, so failAt_ indexes the writes of this backing.
    const int index = writes_++;
    std::size_t keep = size;
    // From failAt_ on nothing is stored, except that the failing write itself, when tearing and
    // not at offset 0, keeps its first half: with failAt_ 3 and tear, write 3 of 512 bytes at 1024
    // keeps 256 bytes, and writes 4 and later keep none.
    if (failAt_ >= 0 && index >= failAt_) keep = (index == failAt_ && tear_ && offset != 0) ? size / 2 : 0;
    if (keep) {
        if (offset + keep > bytes_->size()) bytes_->resize(offset + keep);
        std::copy_n(static_cast<const std::uint8_t*>(data), keep, bytes_->data() + offset);
    }
    // Any write stored short throws, like a crash in the middle of writing.
    if (keep != size) throw CfbError("simulated crash");
}

std::unique_ptr<CompoundFile> CreateShared(const SharedBytes& bytes, int majorVersion) {
    return CompoundFile::Create(std::make_unique<SharedBacking>(bytes), majorVersion);
}

std::unique_ptr<CompoundFile> OpenShared(const SharedBytes& bytes, bool writable) {
    return CompoundFile::Open(std::make_unique<SharedBacking>(bytes), writable);
}

std::unique_ptr<CompoundFile> OpenBytes(const std::vector<std::uint8_t>& bytes, bool writable) {
    return CompoundFile::Open(std::make_unique<MemoryBacking>(bytes), writable);
}

std::string CheckTree(CompoundFile& file, EntryId storage) {
    std::string problem;
    std::function<int(EntryId, const std::u16string*, const std::u16string*)> walk =
        [&](EntryId id, const std::u16string* low, const std::u16string* high) -> int {
        // An empty subtree counts as black height 1.
        if (id == kNoStream) return 1;
        const DirEntry& entry = file.Entry(id);
        // low and high are the names of the ancestors the node must lie between, so order is
        // checked against the whole path, not just the parent.
        if ((low && CompareNames(entry.name, *low) <= 0) || (high && CompareNames(entry.name, *high) >= 0))
            problem = "order";
        if (entry.color == Color::Red)
            for (EntryId childId : {entry.left, entry.right})
                if (childId != kNoStream && file.Entry(childId).color == Color::Red)
                    problem = "red node with a red child";
        const int left = walk(entry.left, low, &entry.name);
        const int right = walk(entry.right, &entry.name, high);
        if (left != right) problem = "black heights differ";
        // When both sides agree this is the subtree's black height; otherwise the problem has
        // already been recorded.
        return left + (entry.color == Color::Black ? 1 : 0);
    };
    // A storage's child field holds the root of its tree.
    const EntryId root = file.Entry(storage).child;
    if (root != kNoStream && file.Entry(root).color != Color::Black) problem = "red root";
    walk(root, nullptr, nullptr);
    // Only the last problem found is kept; an empty string means none was found.
    return problem;
}

std::size_t ReadEverything(const std::vector<std::uint8_t>& bytes) {
    auto file = OpenBytes(bytes);
    std::size_t streams = 0;
    std::vector<EntryId> storages{kRootEntry};
    // Stops a directory in which a storage appears again beneath itself from looping forever.
    std::vector<EntryId> seen;
    while (!storages.empty()) {
        const EntryId storage = storages.back();
        storages.pop_back();
        for (EntryId id : file->Children(storage)) {
            if (file->Entry(id).type == ObjectType::Storage) {
                if (std::find(seen.begin(), seen.end(), id) != seen.end()) throw CfbError("a storage holds itself");
                seen.push_back(id);
                storages.push_back(id);
            } else {
                file->ReadStream(id);
                ++streams;
            }
        }
    }
    return streams;
}

std::u16string U16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

}  // namespace tolvane::cfb::test
