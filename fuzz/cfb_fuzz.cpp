// Compound files from hostile bytes: open, walk every storage, read every stream, then add
// and replace streams and commit, and read the result again. Any fault must be a CfbError.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/package/cfb/CompoundFile.h"

namespace {

using namespace tolvane::cfb;

// Walks depth first from the root, using `pending` as a stack. Each storage is queued only once,
// through the `seen` list, so a directory whose entries point back at each other still terminates.
// The walk also stops once 64 storages have been seen, which bounds the time spent on huge trees.
// Every stream met along the way is read.
void ReadAll(CompoundFile& file) {
    std::vector<EntryId> pending{kRootEntry};
    std::vector<EntryId> seen;
    while (!pending.empty() && seen.size() < 64) {
        const EntryId storage = pending.back();
        pending.pop_back();
        for (EntryId id : file.Children(storage)) {
            if (file.Entry(id).type == ObjectType::Storage) {
                bool known = false;
                for (EntryId s : seen) known = known || s == id;
                if (!known) {
                    seen.push_back(id);
                    pending.push_back(id);
                }
            } else {
                file.ReadStream(id);
            }
        }
    }
}

}  // namespace

// The first pass only reads. The second opens the same bytes with true, then adds a storage and
// two streams, commits, writes "A.JPG" (which differs from "a.jpg" only in case) and commits
// again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    try {
        auto file = CompoundFile::Open(std::make_unique<MemoryBacking>(bytes), false);
        ReadAll(*file);
    } catch (const CfbError&) {
    }
    try {
        auto backing = std::make_unique<MemoryBacking>(bytes);
        // The raw pointer is kept before ownership moves into `file`, so the committed bytes can
        // still be reached while `file` lives.
        MemoryBacking* memory = backing.get();
        auto file = CompoundFile::Open(std::move(backing), true);
        const EntryId storage = file->CreateStorage(kRootEntry, u"LargeImage");
        const std::vector<std::uint8_t> small(100, 1), large(5000, 2);
        file->WriteStream(storage, u"a.jpg", small);
        file->WriteStream(storage, u"b.bmp", large);
        file->Commit();
        file->WriteStream(storage, u"A.JPG", large);
        file->Commit();
        // The committed bytes are opened again with false and walked, the same way the first pass
        // walks the input.
        auto reopened = CompoundFile::Open(std::make_unique<MemoryBacking>(memory->Bytes()), false);
        ReadAll(*reopened);
    } catch (const CfbError&) {
    }
    return 0;
}
