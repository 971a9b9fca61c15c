// Stream content: large streams in chains of regular sectors, small ones (below the cutoff)
// in 64-byte mini sectors inside the mini stream, which the root entry holds.

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "core/package/cfb/CompoundFile.h"
#include "core/package/cfb/Names.h"

namespace tolvane::cfb {

namespace {

// Rounds up: CeilDiv(1000, 512) is 2, and CeilDiv(1024, 512) is also 2.
std::uint64_t CeilDiv(std::uint64_t a, std::uint64_t b) { return (a + b - 1) / b; }

}  // namespace

// Runs once, on first need: it reads every MiniFAT sector into miniFat_, one 32-bit next index per
// mini sector (128 per sector with 512-byte sectors). It then follows the root entry's chain of
// regular sectors that holds the mini stream, asking for as many sectors as the root size needs.
void CompoundFile::LoadMini() {
    if (miniLoaded_) return;
    const std::uint32_t perSector = sectorSize_ / 4;
    // Without a MiniFAT head, miniFatChain_ is left as it is, so on a new file miniFat_ ends up
    // empty.
    if (miniFatHead_ != kFreeSector) miniFatChain_ = table_.Chain(miniFatHead_, "MiniFAT");
    miniFat_.assign(miniFatChain_.size() * perSector, kFreeSector);
    std::vector<std::uint8_t> buffer(sectorSize_);
    for (std::size_t k = 0; k < miniFatChain_.size(); ++k) {
        table_.ReadSector(miniFatChain_[k], buffer.data());
        for (std::uint32_t i = 0; i < perSector; ++i) miniFat_[k * perSector + i] = Get32(buffer.data() + 4 * i);
    }
    const DirEntry& root = entries_[kRootEntry];
    // A root size that no chain in this file could hold is rejected first, so the expected length
    // passed to Chain below stays bounded.
    if (root.size > std::uint64_t(table_.SectorLimit()) * sectorSize_)
        throw CfbError("the mini stream is larger than the file");
    // A 4000-byte mini stream in 512-byte sectors calls for CeilDiv(4000, 512) = 8 sectors.
    miniChain_ = table_.Chain(root.start, "mini stream", std::int64_t(CeilDiv(root.size, sectorSize_)));
    miniLoaded_ = true;
}

// The index is a position in miniChain_, not a file sector. A sector is read from the file only
// the first time; after that, edits go into this cached copy until CommitMini writes it back.
std::vector<std::uint8_t>& CompoundFile::MiniBuffer(std::size_t chainIndex) {
    auto found = miniDirty_.find(chainIndex);
    if (found != miniDirty_.end()) return found->second;
    std::vector<std::uint8_t> buffer(sectorSize_);
    table_.ReadSector(miniChain_[chainIndex], buffer.data());
    return miniDirty_.emplace(chainIndex, std::move(buffer)).first->second;
}

// Small streams are gathered mini sector by mini sector through miniFat_, taking unwritten edits
// from miniDirty_ before file contents. Large streams are read from their regular sector chain.
std::vector<std::uint8_t> CompoundFile::ReadStream(EntryId id) {
    const DirEntry& entry = Entry(id);
    if (entry.type != ObjectType::Stream) throw CfbError("directory entry " + std::to_string(id) + " is not a stream");
    const std::uint64_t size = entry.size;
    std::vector<std::uint8_t> data;
    if (size == 0) return data;
    if (size < kMiniStreamCutoff) {
        LoadMini();
        const std::uint64_t miniSize = entries_[kRootEntry].size;
        if (size > miniSize) throw CfbError("a small stream is larger than the mini stream");
        data.resize(std::size_t(size));
        std::unordered_set<std::uint32_t> seen;
        std::uint32_t mini = entry.start;
        for (std::uint64_t done = 0; done < size; done += kMiniSectorSize) {
            // Each mini sector must lie wholly inside the mini stream: mini 10 covers bytes 640 to
            // 703, so the root size must be at least 704.
            if (mini >= miniFat_.size() || (std::uint64_t(mini) + 1) * kMiniSectorSize > miniSize)
                throw CfbError("the mini sector chain of a stream leaves the mini stream");
            // A revisited index means the MiniFAT links form a cycle, which would otherwise only
            // stop when the size ran out.
            if (!seen.insert(mini).second) throw CfbError("the mini sector chain of a stream loops");
            const std::uint64_t offset = std::uint64_t(mini) * kMiniSectorSize;
            const std::size_t chunk = std::size_t(std::min<std::uint64_t>(kMiniSectorSize, size - done));
            // The byte offset picks the mini stream's regular sector: with 512-byte sectors, mini
            // 10 at offset 640 is in chain entry 1, at byte 128.
            const std::size_t k = std::size_t(offset / sectorSize_);
            auto dirty = miniDirty_.find(k);
            if (dirty != miniDirty_.end()) {
                std::memcpy(data.data() + done, dirty->second.data() + offset % sectorSize_, chunk);
            } else {
                std::uint8_t block[kMiniSectorSize] = {};
                // The last chunk of a stream may be shorter than 64 bytes, so only `chunk` bytes
                // are read.
                backing_->ReadAt(table_.SectorOffset(miniChain_[k]) + offset % sectorSize_, block, chunk);
                std::memcpy(data.data() + done, block, chunk);
            }
            mini = miniFat_[mini];
        }
        return data;
    }
    if (size > std::uint64_t(table_.SectorLimit()) * sectorSize_) throw CfbError("a stream is larger than the file");
    const std::vector<std::uint32_t> chain =
        table_.Chain(entry.start, "stream", std::int64_t(CeilDiv(size, sectorSize_)));
    data.assign(std::size_t(size), 0);
    // Consecutive sectors are read with one call.
    for (std::size_t i = 0; i < chain.size();) {
        std::size_t run = 1;
        while (i + run < chain.size() && chain[i + run] == chain[i] + run) ++run;
        const std::uint64_t begin = std::uint64_t(i) * sectorSize_;
        // The last run stops at the stream's size: 1300 bytes in 512-byte sectors, read as one run
        // of three, read min(1536, 1300) = 1300 bytes.
        const std::size_t length = std::size_t(std::min<std::uint64_t>(run * sectorSize_, size - begin));
        backing_->ReadAt(table_.SectorOffset(chain[i]), data.data() + begin, length);
        i += run;
    }
    return data;
}

// Leaves the entry empty, with start at end of chain and size 0. Mini sectors are marked free one
// by one, stopping after the count the size calls for or at an index past the table, and their
// MiniFAT sectors are marked for CommitMini; the mini stream does not shrink. Large streams hand
// their chain to FreeChain.
void CompoundFile::FreeStreamData(DirEntry& entry) {
    if (entry.size == 0) {
        // nothing stored
    } else if (entry.size < kMiniStreamCutoff) {
        LoadMini();
        const std::uint32_t perSector = sectorSize_ / 4;
        std::uint32_t mini = entry.start;
        for (std::uint64_t n = CeilDiv(entry.size, kMiniSectorSize); n > 0 && mini < miniFat_.size(); --n) {
            const std::uint32_t next = miniFat_[mini];
            miniFat_[mini] = kFreeSector;
            // Which MiniFAT sector holds this index: with 128 entries per sector, mini 300 is in
            // sector 2.
            dirtyMiniFatSectors_.insert(mini / perSector);
            mini = next;
        }
    } else {
        const auto chain = table_.Chain(entry.start, "stream", std::int64_t(CeilDiv(entry.size, sectorSize_)));
        table_.FreeChain(chain);
    }
    entry.start = kEndOfChain;
    entry.size = 0;
}

// The data is written with one call from the first sector's offset, so the appended sectors are
// taken to follow one another in the file.
void CompoundFile::WriteRegular(DirEntry& entry, std::span<const std::uint8_t> data) {
    const std::uint32_t count = std::uint32_t(CeilDiv(data.size(), sectorSize_));
    const std::uint32_t first = table_.AppendChain(count);
    backing_->WriteAt(table_.SectorOffset(first), data.data(), data.size());
    // The last sector is zero-filled after the data: 1300 bytes in 512-byte sectors leave a tail
    // of 276, followed by 236 zeros.
    if (const std::size_t tail = data.size() % sectorSize_) {
        const std::vector<std::uint8_t> padding(sectorSize_ - tail, 0);
        backing_->WriteAt(table_.SectorOffset(first) + data.size(), padding.data(), padding.size());
    }
    entry.start = first;
    entry.size = data.size();
}

// Data is always appended after the current end of the mini stream; freed mini sectors are not
// reused. The MiniFAT and the mini stream's chain grow as needed, and the bytes go into cached
// sectors that CommitMini writes.
void CompoundFile::WriteMini(DirEntry& entry, std::span<const std::uint8_t> data) {
    LoadMini();
    const std::uint32_t perSector = sectorSize_ / 4;
    DirEntry& root = Mutable(kRootEntry);
    // If the root size is 4000, the first new mini sector is 63; a 100-byte stream then needs 2,
    // namely 63 and 64.
    const std::uint64_t firstMini = CeilDiv(root.size, kMiniSectorSize);
    const std::uint64_t count = CeilDiv(data.size(), kMiniSectorSize);
    // Keeping the last index below kMaxRegularSector also lets it fit the 32-bit start stored at
    // the end.
    if (firstMini + count >= kMaxRegularSector) throw CfbError("the mini stream is full");
    while (miniFat_.size() < firstMini + count) {
        const std::uint32_t sector = table_.AllocateOne();
        if (miniFatChain_.empty())
            miniFatHead_ = sector;
        else
            table_.SetNext(miniFatChain_.back(), sector);
        // A new MiniFAT sector is marked dirty so that its free entries are written, although
        // nothing was read into them.
        dirtyMiniFatSectors_.insert(miniFatChain_.size());
        miniFatChain_.push_back(sector);
        miniFat_.resize(miniFat_.size() + perSector, kFreeSector);
    }
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t mini = firstMini + i;
        // Links the new sectors in order and ends the last one: 63 to 64, then kEndOfChain.
        miniFat_[mini] = i + 1 < count ? std::uint32_t(mini + 1) : kEndOfChain;
        dirtyMiniFatSectors_.insert(std::size_t(mini / perSector));
    }
    // The root grows by whole mini sectors: (63 + 2) * 64 = 4160.
    const std::uint64_t newSize = (firstMini + count) * kMiniSectorSize;
    while (miniChain_.size() < CeilDiv(newSize, sectorSize_)) {
        const std::uint32_t sector = table_.AllocateOne();
        if (miniChain_.empty())
            root.start = sector;
        else
            table_.SetNext(miniChain_.back(), sector);
        // A newly allocated sector starts out as zeros in the cache, so MiniBuffer never reads it
        // from the file.
        miniDirty_[miniChain_.size()] = std::vector<std::uint8_t>(sectorSize_, 0);
        miniChain_.push_back(sector);
    }
    const std::uint64_t begin = firstMini * kMiniSectorSize;
    for (std::uint64_t offset = begin; offset < newSize;) {
        std::vector<std::uint8_t>& buffer = MiniBuffer(std::size_t(offset / sectorSize_));
        const std::size_t inSector = std::size_t(offset % sectorSize_);
        const std::size_t chunk = std::size_t(std::min<std::uint64_t>(sectorSize_ - inSector, newSize - offset));
        const std::uint64_t dataOffset = offset - begin;
        const std::size_t available =
            dataOffset < data.size() ? std::size_t(std::min<std::uint64_t>(chunk, data.size() - dataOffset)) : 0;
        // Each range is zeroed before copying, so padding is zero: for 100 bytes, the last 28
        // bytes of mini sector 64 stay zero.
        std::memset(buffer.data() + inSector, 0, chunk);
        if (available) std::memcpy(buffer.data() + inSector, data.data() + dataOffset, available);
        offset += chunk;
    }
    root.size = newSize;
    entry.start = std::uint32_t(firstMini);
    entry.size = data.size();
}

// Writes the cached mini stream sectors first, then every dirty MiniFAT sector, and clears each
// record afterwards.
void CompoundFile::CommitMini() {
    if (!miniLoaded_) return;
    for (auto& [index, buffer] : miniDirty_) {
        std::uint32_t head = entries_[kRootEntry].start;
        const std::uint32_t sector = WritableChainSector(miniChain_, index, head);
        // The root's start is passed as a copy and stored back only when WritableChainSector
        // changed it.
        if (head != entries_[kRootEntry].start) Mutable(kRootEntry).start = head;
        table_.WriteSector(sector, buffer.data());
    }
    miniDirty_.clear();
    const std::uint32_t perSector = sectorSize_ / 4;
    std::vector<std::uint8_t> buffer(sectorSize_);
    for (std::size_t index : dirtyMiniFatSectors_) {
        const std::uint32_t sector = WritableChainSector(miniFatChain_, index, miniFatHead_);
        // Each dirty MiniFAT sector is rebuilt in full from miniFat_, from entries index *
        // perSector onward.
        for (std::uint32_t i = 0; i < perSector; ++i) Put32(buffer.data() + 4 * i, miniFat_[index * perSector + i]);
        table_.WriteSector(sector, buffer.data());
    }
    dirtyMiniFatSectors_.clear();
}

// An existing storage of that name is returned instead of a second one being made; a stream of
// that name is an error.
EntryId CompoundFile::CreateStorage(EntryId parent, std::u16string_view name) {
    CheckWritable();
    CheckStorage(parent);
    if (!IsValidName(name)) throw CfbError("the name is not allowed for an element");
    if (const auto existing = Find(parent, name)) {
        if (entries_[*existing].type != ObjectType::Storage) throw CfbError("a stream of that name exists");
        return *existing;
    }
    const EntryId id = AllocateEntry();
    DirEntry& entry = Mutable(id);
    entry = DirEntry{};
    entry.name = std::u16string(name);
    entry.type = ObjectType::Storage;
    entry.start = 0;
    InsertChild(parent, id);
    return id;
}

// An existing stream of that name has its old data freed and is reused; otherwise a new entry is
// made. Empty data leaves the entry with nothing stored.
EntryId CompoundFile::WriteStream(EntryId storage, std::u16string_view name, std::span<const std::uint8_t> data) {
    CheckWritable();
    CheckStorage(storage);
    if (!IsValidName(name)) throw CfbError("the name is not allowed for an element");
    EntryId id;
    if (const auto existing = Find(storage, name)) {
        id = *existing;
        if (entries_[id].type != ObjectType::Stream) throw CfbError("a storage of that name exists");
        FreeStreamData(Mutable(id));
        Mutable(id).name = std::u16string(name);
    } else {
        id = AllocateEntry();
        DirEntry& entry = Mutable(id);
        entry = DirEntry{};
        entry.name = std::u16string(name);
        entry.type = ObjectType::Stream;
        InsertChild(storage, id);
    }
    if (data.empty()) return id;
    if (data.size() < kMiniStreamCutoff)
        WriteMini(Mutable(id), data);
    else
        WriteRegular(Mutable(id), data);
    return id;
}

}  // namespace tolvane::cfb
