/*
 * Keeps the sector allocation table. Load reads the FAT locations from the header and the DIFAT
 * chain, GetPage reads each FAT sector once on first use, and Next and Chain follow links through
 * those cached pages. Changes go through SetNext, AllocateOne, AppendChain and FreeChain, which
 * mark pages dirty and record fresh and freed sectors. Commit comes last: it finds new places for
 * every dirty FAT and DIFAT sector until nothing more changes, writes them, and fills the header
 * fields.
 */
#include "core/package/cfb/SectorTable.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/package/cfb/CfbFormat.h"

namespace tolvane::cfb {

namespace {

// Header field offsets used here.
constexpr std::size_t kNumFatSectors = 44;
constexpr std::size_t kFirstDifatSector = 68;
constexpr std::size_t kNumDifatSectors = 72;
constexpr std::size_t kHeaderDifat = 76;

}  // namespace

SectorTable::SectorTable(Backing& backing, std::uint32_t sectorSize)
    : backing_(backing), sectorSize_(sectorSize), perSector_(sectorSize / 4) {}

// Measures the file as it would be with `sectors` sectors plus the header, which takes one
// sector's room before sector 0; for example, 1000 sectors of 512 bytes make 512,512 bytes.
void SectorTable::CheckLimit(std::uint64_t sectors) const {
    // Version 3 files stay below 2 GB (the range-lock area); larger ones need version 4.
    const std::uint64_t bytes = (sectors + 1) * sectorSize_;
    const std::uint64_t limit = sectorSize_ == 512 ? 0x7FFFFF00ull : (std::uint64_t(kMaxRegularSector) * sectorSize_);
    if (bytes > limit) throw CfbError("the file would grow beyond the size its format allows");
}

// Leaves no FAT pages and no DIFAT, so the first SetNext creates pages through EnsurePages and
// Commit gives them places.
void SectorTable::InitEmpty() {
    end_ = 0;
    difat_.clear();
    difatSectors_.clear();
    pages_.clear();
}

void SectorTable::Load(const std::uint8_t* header) {
    const std::uint64_t size = backing_.Size();
    // Counts the sectors after the header, a partial last one included: a 1636-byte file with
    // 512-byte sectors gives 1635 / 512 = 3, which is sectors 0 to 2; a file no larger than one
    // sector holds none.
    end_ =
        size <= sectorSize_ ? 0 : std::uint32_t(std::min<std::uint64_t>((size - 1) / sectorSize_, kMaxRegularSector));
    const std::uint32_t fatCount = Get32(header + kNumFatSectors);
    const std::uint32_t difatCount = Get32(header + kNumDifatSectors);
    if (fatCount > end_ || difatCount > end_) throw CfbError("the header counts more FAT sectors than the file holds");
    difat_.reserve(fatCount);
    for (std::size_t i = 0; i < kHeaderDifatEntries && difat_.size() < fatCount; ++i)
        difat_.push_back(Get32(header + kHeaderDifat + 4 * i));
    std::uint32_t next = Get32(header + kFirstDifatSector);
    std::unordered_set<std::uint32_t> seen;
    std::vector<std::uint8_t> buffer(sectorSize_);
    while (difat_.size() < fatCount) {
        if (next >= end_) throw CfbError("the DIFAT chain leaves the file");
        if (!seen.insert(next).second || difatSectors_.size() >= difatCount)
            throw CfbError("the DIFAT chain loops or is longer than the header says");
        difatSectors_.push_back(next);
        ReadSector(next, buffer.data());
        // The last 4 bytes of a DIFAT sector link to the next one, so a 512-byte sector gives 127
        // locations, not 128.
        for (std::uint32_t i = 0; i + 1 < perSector_ && difat_.size() < fatCount; ++i)
            difat_.push_back(Get32(buffer.data() + 4 * i));
        next = Get32(buffer.data() + sectorSize_ - 4);
    }
    for (std::uint32_t location : difat_)
        if (location >= end_) throw CfbError("a FAT sector lies outside the file");
}

void SectorTable::ReadSector(std::uint32_t sector, std::uint8_t* buffer) {
    if (sector >= end_) throw CfbError("sector number " + std::to_string(sector) + " is out of range");
    const std::size_t got = backing_.ReadAt(SectorOffset(sector), buffer, sectorSize_);
    // A last sector cut short by the writer reads as zeros past the end.
    std::memset(buffer + got, 0, sectorSize_ - got);
}

void SectorTable::WriteSector(std::uint32_t sector, const std::uint8_t* data) {
    backing_.WriteAt(SectorOffset(sector), data, sectorSize_);
}

SectorTable::Page& SectorTable::GetPage(std::uint32_t page) {
    auto found = pages_.find(page);
    if (found != pages_.end()) return found->second;
    Page loaded;
    loaded.entries.assign(perSector_, kFreeSector);
    // A page with no FAT sector placed yet starts as all free entries, without any read.
    if (page < difat_.size() && difat_[page] != kFreeSector) {
        std::vector<std::uint8_t> buffer(sectorSize_);
        ReadSector(difat_[page], buffer.data());
        // fileSectors comes from the backing's size, not end_, so only free entries inside the
        // existing file become candidates for AllocateOne; pages are cached, so each page adds its
        // candidates once.
        const std::uint64_t fileSectors = backing_.Size() <= sectorSize_ ? 0 : (backing_.Size() - 1) / sectorSize_;
        for (std::uint32_t i = 0; i < perSector_; ++i) {
            loaded.entries[i] = Get32(buffer.data() + 4 * i);
            const std::uint64_t sector = std::uint64_t(page) * perSector_ + i;
            if (loaded.entries[i] == kFreeSector && sector < fileSectors) reusable_.push_back(std::uint32_t(sector));
        }
    }
    return pages_.emplace(page, std::move(loaded)).first->second;
}

void SectorTable::EnsurePages(std::uint32_t pageCount) {
    // Pages added here have no place yet (kFreeSector in difat_) and are dirty, so Commit
    // allocates a sector for each.
    while (difat_.size() < pageCount) {
        const std::uint32_t page = std::uint32_t(difat_.size());
        difat_.push_back(kFreeSector);
        Page fresh;
        fresh.entries.assign(perSector_, kFreeSector);
        fresh.dirty = true;
        pages_[page] = std::move(fresh);
        dirtyPages_.insert(page);
    }
}

std::uint32_t SectorTable::Next(std::uint32_t sector) {
    if (sector >= end_) throw CfbError("sector number " + std::to_string(sector) + " is out of range");
    const std::uint32_t page = sector / perSector_;
    if (page >= difat_.size()) return kFreeSector;
    return GetPage(page).entries[sector % perSector_];
}

void SectorTable::GatherPublishedTables() {
    publishedTables_.assign(difat_.begin(), difat_.end());
    publishedTables_.insert(publishedTables_.end(), difatSectors_.begin(), difatSectors_.end());
    std::sort(publishedTables_.begin(), publishedTables_.end());
    publishedTablesKnown_ = true;
}

void SectorTable::SetNext(std::uint32_t sector, std::uint32_t value) {
    if (!publishedTablesKnown_) GatherPublishedTables();  // before anything moves
    const std::uint32_t page = sector / perSector_;
    EnsurePages(page + 1);
    Page& target = GetPage(page);
    target.entries[sector % perSector_] = value;
    if (!target.dirty) {
        target.dirty = true;
        dirtyPages_.insert(page);
    }
}

std::vector<std::uint32_t> SectorTable::Chain(std::uint32_t start, const char* what, std::int64_t expectedSectors) {
    std::vector<std::uint32_t> chain;
    // A zero count returns an empty chain without checking `start`; a count above end_ cannot fit
    // in the file and is refused before anything is reserved.
    if (expectedSectors == 0) return chain;
    if (expectedSectors > std::int64_t(end_)) throw CfbError(std::string("the ") + what + " is larger than the file");
    std::unordered_set<std::uint32_t> seen;
    if (expectedSectors > 0) {
        chain.reserve(std::size_t(expectedSectors));
        seen.reserve(std::size_t(expectedSectors));
    }
    std::uint32_t sector = start;
    // With a count, the loop stops after that many sectors even if the chain goes on: start 5 with
    // FAT[5] = 9 and a count of 1 gives {5}, and sector 9 is not checked.
    while (expectedSectors < 0 ? sector != kEndOfChain : std::int64_t(chain.size()) < expectedSectors) {
        if (sector == kEndOfChain) throw CfbError(std::string("the sector chain of the ") + what + " ends too soon");
        if (sector >= end_) throw CfbError(std::string("the sector chain of the ") + what + " leaves the file");
        if (!seen.insert(sector).second) throw CfbError(std::string("the sector chain of the ") + what + " loops");
        chain.push_back(sector);
        sector = Next(sector);
    }
    return chain;
}

std::uint32_t SectorTable::AllocateOne() {
    if (!publishedTablesKnown_) GatherPublishedTables();
    while (!reusable_.empty()) {
        const std::uint32_t sector = reusable_.back();
        reusable_.pop_back();
        // A candidate is skipped if the FAT no longer calls it free, if it was already handed out
        // in this round, or if it holds a published FAT or DIFAT sector; skipped candidates are
        // dropped.
        if (sector < end_ && Next(sector) == kFreeSector && !fresh_.count(sector) &&
            !std::binary_search(publishedTables_.begin(), publishedTables_.end(), sector)) {
            fresh_.insert(sector);
            SetNext(sector, kEndOfChain);
            return sector;
        }
    }
    CheckLimit(std::uint64_t(end_) + 1);
    const std::uint32_t sector = end_++;
    fresh_.insert(sector);
    SetNext(sector, kEndOfChain);
    return sector;
}

std::uint32_t SectorTable::AppendChain(std::uint32_t count) {
    CheckLimit(std::uint64_t(end_) + count);
    // The reusable list is not used here, so the run stays consecutive: with end_ 10 and count 3
    // it links 10 to 11 to 12 to ENDOFCHAIN and leaves end_ at 13.
    const std::uint32_t first = end_;
    end_ += count;
    for (std::uint32_t i = 0; i < count; ++i) {
        fresh_.insert(first + i);
        SetNext(first + i, i + 1 < count ? first + i + 1 : kEndOfChain);
    }
    return first;
}

void SectorTable::Free(std::uint32_t sector) {
    SetNext(sector, kFreeSector);
    // Freed sectors go to freed_, not reusable_, because the published state may still use them
    // until the next Commit.
    freed_.push_back(sector);
}

void SectorTable::FreeChain(std::span<const std::uint32_t> sectors) {
    for (std::uint32_t sector : sectors) Free(sector);
}

void SectorTable::MarkDifatEntryChanged(std::uint32_t page) {
    // The first kHeaderDifatEntries locations live in the header, which Commit always rewrites;
    // later pages map to a DIFAT sector holding perSector_ - 1 each: with 109 header entries and
    // 512-byte sectors, page 109 is in DIFAT sector 0 and page 236 in sector 1.
    if (page >= kHeaderDifatEntries) difatDirty_.insert((page - std::uint32_t(kHeaderDifatEntries)) / (perSector_ - 1));
}

// Gives a FAT or DIFAT sector a new place (or its first one), frees the old place and
// returns the new one. It takes the old place by value: allocating may grow the very table
// the caller keeps the place in, so a reference into it would dangle.
std::uint32_t SectorTable::Relocate(std::uint32_t old, std::uint32_t marker) {
    const std::uint32_t sector = AllocateOne();
    // The new place's FAT entry is overwritten with `marker` (kFatSector or kDifatSector, as
    // Commit passes it); moved_ lets Commit update publishedTables_ afterwards.
    SetNext(sector, marker);
    if (old != kFreeSector) Free(old);
    moved_.emplace_back(old, sector);
    return sector;
}

void SectorTable::Commit(std::uint8_t* header) {
    // Placing a sector changes FAT entries, which may dirty more FAT sectors or need more
    // DIFAT sectors; repeat until every changed sector has a fresh place. Each sector moves
    // at most once, so this ends.
    for (;;) {
        bool changed = false;
        std::vector<std::uint32_t> toPlace;
        for (std::uint32_t page : dirtyPages_)
            if (difat_[page] == kFreeSector || !fresh_.count(difat_[page])) toPlace.push_back(page);
        std::sort(toPlace.begin(), toPlace.end());
        for (std::uint32_t page : toPlace) {
            difat_[page] = Relocate(difat_[page], kFatSector);
            MarkDifatEntryChanged(page);
            changed = true;
        }
        const std::size_t extra = difat_.size() > kHeaderDifatEntries ? difat_.size() - kHeaderDifatEntries : 0;
        // Rounds up the DIFAT sectors needed for the locations beyond the header: at 127 per
        // sector, 1 extra location needs 1 sector, 127 need 1, and 128 need 2.
        const std::size_t needed = (extra + perSector_ - 2) / (perSector_ - 1);
        while (difatSectors_.size() < needed) {
            // The previous last DIFAT sector must be rewritten, since its link changes from
            // ENDOFCHAIN to the new sector.
            if (!difatSectors_.empty()) difatDirty_.insert(std::uint32_t(difatSectors_.size() - 1));
            difatSectors_.push_back(kFreeSector);
            difatDirty_.insert(std::uint32_t(difatSectors_.size() - 1));
            changed = true;
        }
        // Going from last to first lets the same pass reach sector k - 1 after relocating sector k
        // has marked it dirty.
        for (std::size_t k = difatSectors_.size(); k-- > 0;) {
            if (!difatDirty_.count(std::uint32_t(k)) ||
                (difatSectors_[k] != kFreeSector && fresh_.count(difatSectors_[k])))
                continue;
            difatSectors_[k] = Relocate(difatSectors_[k], kDifatSector);
            if (k > 0) difatDirty_.insert(std::uint32_t(k - 1));  // its link to this sector changed
            changed = true;
        }
        if (!changed) break;
    }

    std::vector<std::uint8_t> buffer(sectorSize_);
    for (std::uint32_t page : dirtyPages_) {
        Page& content = pages_[page];
        PutAll32(buffer.data(), content.entries.data(), perSector_);
        WriteSector(difat_[page], buffer.data());
        content.dirty = false;
    }
    dirtyPages_.clear();
    for (std::uint32_t k : difatDirty_) {
        if (k >= difatSectors_.size()) continue;
        // DIFAT sector k holds the locations starting at kHeaderDifatEntries + k * (perSector_ -
        // 1), so with 512-byte sectors k = 1 starts at 236; its unused slots are written free and
        // its last 4 bytes link onward.
        const std::size_t first = kHeaderDifatEntries + std::size_t(k) * (perSector_ - 1);
        const std::size_t used =
            first < difat_.size() ? std::min<std::size_t>(perSector_ - 1, difat_.size() - first) : 0;
        PutAll32(buffer.data(), difat_.data() + first, used);
        for (std::size_t i = used; i + 1 < perSector_; ++i) Put32(buffer.data() + 4 * i, kFreeSector);
        Put32(buffer.data() + sectorSize_ - 4, k + 1 < difatSectors_.size() ? difatSectors_[k + 1] : kEndOfChain);
        WriteSector(difatSectors_[k], buffer.data());
    }
    difatDirty_.clear();

    Put32(header + kNumFatSectors, std::uint32_t(difat_.size()));
    Put32(header + kFirstDifatSector, difatSectors_.empty() ? kEndOfChain : difatSectors_.front());
    Put32(header + kNumDifatSectors, std::uint32_t(difatSectors_.size()));
    const std::size_t inHeader = std::min(kHeaderDifatEntries, difat_.size());
    PutAll32(header + kHeaderDifat, difat_.data(), inHeader);
    for (std::size_t i = inHeader; i < kHeaderDifatEntries; ++i) Put32(header + kHeaderDifat + 4 * i, kFreeSector);

    // What was written is now part of the state the header is about to publish; what was
    // freed may be reused by the next change.
    fresh_.clear();
    reusable_.insert(reusable_.end(), freed_.begin(), freed_.end());
    freed_.clear();
    if (publishedTablesKnown_)
        for (const auto& [old, now] : moved_) {
            // Each relocated table leaves the sorted list and its new place joins it, keeping the
            // list sorted for binary_search; an old value of kFreeSector (a first placement) is
            // not found, so nothing is erased.
            const auto at = std::lower_bound(publishedTables_.begin(), publishedTables_.end(), old);
            if (at != publishedTables_.end() && *at == old) publishedTables_.erase(at);
            publishedTables_.insert(std::upper_bound(publishedTables_.begin(), publishedTables_.end(), now), now);
        }
    moved_.clear();
}

}  // namespace tolvane::cfb
