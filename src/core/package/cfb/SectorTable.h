#pragma once
// The file allocation table (FAT) and its index (the DIFAT), read lazily one FAT sector at a
// time, and the allocator of new sectors.
//
// Writing never overwrites a sector the last published state uses. New sectors come from
// sectors that were free in the published state or from the end of the file; a changed FAT
// or DIFAT sector is written to a new place and the old one freed. Only the header, written
// last, publishes the new state, so a crash at any moment leaves the previous state intact.

#include <cstdint>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/package/cfb/Backing.h"

namespace tolvane::cfb {

class SectorTable {
public:
    SectorTable(Backing& backing, std::uint32_t sectorSize);

    // Reads the DIFAT from the header (512 bytes) and the DIFAT chain; FAT sectors are read
    // when first needed.
    void Load(const std::uint8_t* header);
    // An empty table for a new file.
    void InitEmpty();

    std::uint32_t SectorSize() const { return sectorSize_; }
    std::uint64_t SectorOffset(std::uint32_t sector) const { return (std::uint64_t(sector) + 1) * sectorSize_; }
    // Sectors the file holds (a last, partial sector counts) plus those allocated since.
    std::uint32_t SectorLimit() const { return end_; }

    // The FAT entry of `sector`; throws when the sector is out of range.
    std::uint32_t Next(std::uint32_t sector);
    void SetNext(std::uint32_t sector, std::uint32_t value);

    // The sectors of a chain from `start`. With `expectedSectors`, exactly that many are
    // taken (the chain must not end sooner); without it the chain runs to its end. Throws
    // CfbError naming `what` when the chain loops, runs short or leaves the file.
    std::vector<std::uint32_t> Chain(std::uint32_t start, const char* what, std::int64_t expectedSectors = -1);

    // One new sector, safe to write in place until the next Commit.
    std::uint32_t AllocateOne();
    // `count` consecutive new sectors at the end of the file, linked as one chain ending in
    // ENDOFCHAIN; returns the first.
    std::uint32_t AppendChain(std::uint32_t count);
    // Marks every sector of a chain free (its sectors are reused only after the next Commit).
    void FreeChain(std::span<const std::uint32_t> sectors);
    // True for sectors allocated since the last Commit: those may be written in place.
    bool IsFresh(std::uint32_t sector) const { return fresh_.count(sector) != 0; }

    void ReadSector(std::uint32_t sector, std::uint8_t* buffer);
    void WriteSector(std::uint32_t sector, const std::uint8_t* data);

    // Places and writes every changed FAT and DIFAT sector and fills the header's FAT fields
    // (counts, first DIFAT sector, the 109 DIFAT entries). The caller writes the header.
    void Commit(std::uint8_t* header);

private:
    struct Page {
        std::vector<std::uint32_t> entries;
        bool dirty = false;
    };
    Page& GetPage(std::uint32_t page);
    void EnsurePages(std::uint32_t pageCount);
    void Free(std::uint32_t sector);
    std::uint32_t Relocate(std::uint32_t old, std::uint32_t marker);
    void MarkDifatEntryChanged(std::uint32_t page);
    void CheckLimit(std::uint64_t sectors) const;
    void GatherPublishedTables();

    Backing& backing_;
    std::uint32_t sectorSize_;
    std::uint32_t perSector_;                  // 4-byte entries in one sector
    std::uint32_t end_ = 0;                    // next sector appended
    std::vector<std::uint32_t> difat_;         // location of each FAT sector (kFreeSector: not placed yet)
    std::vector<std::uint32_t> difatSectors_;  // the DIFAT chain
    std::unordered_set<std::uint32_t> difatDirty_;
    std::unordered_map<std::uint32_t, Page> pages_;
    std::unordered_set<std::uint32_t> dirtyPages_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> moved_;  // FAT/DIFAT sectors: old, new place
    std::unordered_set<std::uint32_t> fresh_;                     // allocated since the last Commit
    std::vector<std::uint32_t> freed_;                            // freed since the last Commit
    std::vector<std::uint32_t> reusable_;                         // free in the published state
    // FAT and DIFAT sectors of the published state, sorted; gathered when the first change
    // begins (a damaged file may call them free, and they must not be reused).
    std::vector<std::uint32_t> publishedTables_;
    bool publishedTablesKnown_ = false;
};

}  // namespace tolvane::cfb
