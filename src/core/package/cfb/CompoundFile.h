#pragma once
// A compound file (Compound File Binary format): a root storage holding storages and
// streams, kept in sectors chained through a FAT, small streams in a mini stream.
//
// Creating writes version 3 (512-byte sectors); opening reads version 3 and 4. Nothing read
// from the file is trusted: every chain and tree walk is bounded and checked for loops,
// every sector number and size is checked against the file, and any fault is a CfbError.
//
// Changes are made copy-on-write and published by Commit(), which writes every other sector
// and waits for the disk (Backing::Sync) before it writes the header, then waits again: a
// crash or a power loss before or during a commit leaves the previously committed state
// readable, one after it the new state. This rests on the disk writing the 512-byte header
// whole, as disks write a sector.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/package/cfb/Backing.h"
#include "core/package/cfb/CfbFormat.h"
#include "core/package/cfb/SectorTable.h"

namespace tolvane::cfb {

using EntryId = std::uint32_t;
inline constexpr EntryId kRootEntry = 0;

struct DirEntry {
    std::u16string name;
    ObjectType type = ObjectType::Unallocated;
    Color color = Color::Black;
    std::uint32_t left = kNoStream;
    std::uint32_t right = kNoStream;
    std::uint32_t child = kNoStream;
    std::array<std::uint8_t, 36> opaque{};  // class id, state bits and times, kept as read
    std::uint32_t start = kEndOfChain;
    std::uint64_t size = 0;
};

class CompoundFile {
public:
    // A new, empty file (root storage only) on an empty backing; Commit() writes it.
    // Version 3 has 512-byte sectors, version 4 4096-byte ones.
    static std::unique_ptr<CompoundFile> Create(std::unique_ptr<Backing> backing, int majorVersion = 3);
    // Reads the header, the DIFAT and the directory; everything else is read when needed.
    static std::unique_ptr<CompoundFile> Open(std::unique_ptr<Backing> backing, bool writable);

    ~CompoundFile();
    CompoundFile(const CompoundFile&) = delete;
    CompoundFile& operator=(const CompoundFile&) = delete;

    int MajorVersion() const { return major_; }

    // The element of that name (compared without case) directly inside `storage`.
    std::optional<EntryId> Find(EntryId storage, std::u16string_view name);
    // The elements directly inside `storage`, in the directory's sort order.
    std::vector<EntryId> Children(EntryId storage);
    const DirEntry& Entry(EntryId id) const;

    // The storage of that name inside `parent`, created when missing.
    EntryId CreateStorage(EntryId parent, std::u16string_view name);
    // Creates the stream, or replaces the content (and name spelling) of an existing one.
    EntryId WriteStream(EntryId storage, std::u16string_view name, std::span<const std::uint8_t> data);
    std::vector<std::uint8_t> ReadStream(EntryId stream);

    // Publishes every change made since the last commit. After a failed commit the object
    // refuses further changes; the file keeps its last committed state.
    void Commit();

private:
    CompoundFile(std::unique_ptr<Backing> backing, std::uint32_t sectorSize, bool writable);

    // Directory (Directory.cpp).
    void LoadDirectory(std::uint32_t firstSector);
    void ParseEntry(const std::uint8_t* raw, DirEntry& entry) const;
    void SerializeEntry(const DirEntry& entry, std::uint8_t* raw) const;
    DirEntry& Mutable(EntryId id);
    void CheckStorage(EntryId id) const;
    void CheckSibling(EntryId id) const;
    void CheckEachElementHasOnePlace() const;
    EntryId AllocateEntry();
    void InsertChild(EntryId storage, EntryId entry);
    void CommitDirectory();

    // Streams and the mini stream (Streams.cpp).
    void LoadMini();
    void FreeStreamData(DirEntry& entry);
    void WriteRegular(DirEntry& entry, std::span<const std::uint8_t> data);
    void WriteMini(DirEntry& entry, std::span<const std::uint8_t> data);
    std::vector<std::uint8_t>& MiniBuffer(std::size_t chainIndex);
    void CommitMini();

    // The sector of a metadata chain at `index`, moved to a fresh place first when the
    // published state uses it; `head` is the chain's first-sector field.
    std::uint32_t WritableChainSector(std::vector<std::uint32_t>& chain, std::size_t index, std::uint32_t& head);
    void CheckWritable() const;

    std::unique_ptr<Backing> backing_;
    SectorTable table_;
    std::uint32_t sectorSize_;
    int major_ = 3;
    bool writable_ = false;
    bool broken_ = false;
    std::array<std::uint8_t, kHeaderSize> header_{};

    std::vector<DirEntry> entries_;
    std::vector<std::uint32_t> dirChain_;
    std::uint32_t dirHead_ = kEndOfChain;
    std::set<std::size_t> dirtyDirSectors_;
    std::size_t freeEntryHint_ = 1;
    std::set<EntryId> sortedStorages_;  // storages whose trees were checked to be in our order

    bool miniLoaded_ = false;
    std::vector<std::uint32_t> miniFat_;
    std::vector<std::uint32_t> miniFatChain_;
    std::uint32_t miniFatHead_ = kEndOfChain;
    std::set<std::size_t> dirtyMiniFatSectors_;
    std::vector<std::uint32_t> miniChain_;                        // regular sectors of the mini stream
    std::map<std::size_t, std::vector<std::uint8_t>> miniDirty_;  // changed mini stream sectors
};

}  // namespace tolvane::cfb
