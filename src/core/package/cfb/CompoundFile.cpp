/*
 * Creates and opens compound files and publishes their changes. Create fills an in-memory header
 * and a one-sector directory holding only the root; Open validates the header, loads the sector
 * table, then the directory, and checks it. Metadata chain sectors are made writable
 * copy-on-write, and Commit writes the changed sectors, syncs, then writes the header last; a
 * throw during Commit leaves the object broken.
 */
#include "core/package/cfb/CompoundFile.h"

#include <cstring>

namespace tolvane::cfb {

namespace {

constexpr std::uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
// Byte offsets of header fields.
constexpr std::size_t kMinorVersion = 24;
constexpr std::size_t kMajorVersion = 26;
constexpr std::size_t kByteOrder = 28;
constexpr std::size_t kSectorShift = 30;
constexpr std::size_t kMiniSectorShift = 32;
constexpr std::size_t kNumDirSectors = 40;
constexpr std::size_t kFirstDirSector = 48;
constexpr std::size_t kMiniCutoff = 56;
constexpr std::size_t kFirstMiniFatSector = 60;
constexpr std::size_t kNumMiniFatSectors = 64;

}  // namespace

CompoundFile::CompoundFile(std::unique_ptr<Backing> backing, std::uint32_t sectorSize, bool writable)
    : backing_(std::move(backing)), table_(*backing_, sectorSize), sectorSize_(sectorSize), writable_(writable) {}

CompoundFile::~CompoundFile() = default;

std::unique_ptr<CompoundFile> CompoundFile::Create(std::unique_ptr<Backing> backing, int majorVersion) {
    if (majorVersion != 3 && majorVersion != 4)
        throw CfbError("unsupported compound file version " + std::to_string(majorVersion));
    // The shift written below matches: 1 << 9 = 512, 1 << 12 = 4096; mini sectors are 1 << 6 = 64
    // bytes.
    const std::uint32_t sectorSize = majorVersion == 3 ? 512 : 4096;
    std::unique_ptr<CompoundFile> file(new CompoundFile(std::move(backing), sectorSize, true));
    file->major_ = majorVersion;
    std::uint8_t* h = file->header_.data();
    std::memcpy(h, kSignature, sizeof kSignature);
    Put16(h + kMinorVersion, 0x003E);
    Put16(h + kMajorVersion, std::uint16_t(majorVersion));
    Put16(h + kByteOrder, 0xFFFE);
    Put16(h + kSectorShift, majorVersion == 3 ? 9 : 12);
    Put16(h + kMiniSectorShift, 6);
    Put32(h + kMiniCutoff, kMiniStreamCutoff);
    file->table_.InitEmpty();

    DirEntry root;
    root.name = u"Root Entry";
    root.type = ObjectType::Root;
    root.color = Color::Black;
    // One directory sector holds 512 / 128 = 4 entries in version 3; all but the root start
    // unallocated, and sector 0 is marked dirty so Commit writes it.
    file->entries_.assign(sectorSize / kDirEntrySize, DirEntry{});
    file->entries_[0] = root;
    file->dirHead_ = file->table_.AllocateOne();
    file->dirChain_ = {file->dirHead_};
    file->dirtyDirSectors_.insert(0);
    // A new file has no mini stream to read.
    file->miniLoaded_ = true;
    return file;
}

std::unique_ptr<CompoundFile> CompoundFile::Open(std::unique_ptr<Backing> backing, bool writable) {
    std::array<std::uint8_t, kHeaderSize> header{};
    if (backing->ReadAt(0, header.data(), header.size()) < header.size() ||
        std::memcmp(header.data(), kSignature, sizeof kSignature) != 0)
        throw CfbError("not a compound file");
    if (Get16(header.data() + kByteOrder) != 0xFFFE) throw CfbError("the header has an unknown byte order");
    const std::uint16_t major = Get16(header.data() + kMajorVersion);
    const std::uint16_t shift = Get16(header.data() + kSectorShift);
    if (!((major == 3 && shift == 9) || (major == 4 && shift == 12)))
        throw CfbError("unsupported compound file version " + std::to_string(major));
    if (Get16(header.data() + kMiniSectorShift) != 6 || Get32(header.data() + kMiniCutoff) != kMiniStreamCutoff)
        throw CfbError("unsupported mini stream layout");
    const std::uint32_t sectorSize = 1u << shift;
    // At least one byte past the first sector: 513 bytes for version 3, 4097 for version 4, whose
    // header fills a whole sector.
    if (backing->Size() < std::uint64_t(sectorSize) + 1) throw CfbError("the file ends after its header");

    std::unique_ptr<CompoundFile> file(new CompoundFile(std::move(backing), sectorSize, writable));
    file->major_ = major;
    file->header_ = header;
    // Loaded before the directory, whose chain is followed through it.
    file->table_.Load(header.data());
    file->LoadDirectory(Get32(header.data() + kFirstDirSector));
    file->CheckEachElementHasOnePlace();
    file->miniFatHead_ = Get32(header.data() + kFirstMiniFatSector);
    return file;
}

const DirEntry& CompoundFile::Entry(EntryId id) const {
    if (id >= entries_.size()) throw CfbError("directory entry " + std::to_string(id) + " does not exist");
    return entries_[id];
}

void CompoundFile::CheckWritable() const {
    if (!writable_) throw CfbError("the file is open for reading only");
    if (broken_) throw CfbError("an earlier write to the file failed");
}

std::uint32_t CompoundFile::WritableChainSector(std::vector<std::uint32_t>& chain, std::size_t index,
                                                std::uint32_t& head) {
    const std::uint32_t old = chain[index];
    // Otherwise, for chain {5, 9} at index 1, a new sector such as 12 takes 9's successor, 5 is
    // relinked to 12 and 9 is freed, giving {5, 12}.
    if (table_.IsFresh(old)) return old;
    const std::uint32_t fresh = table_.AllocateOne();
    table_.SetNext(fresh, table_.Next(old));
    if (index == 0)
        head = fresh;
    else
        table_.SetNext(chain[index - 1], fresh);
    const std::uint32_t freed[] = {old};
    table_.FreeChain(freed);
    chain[index] = fresh;
    return fresh;
}

void CompoundFile::Commit() {
    CheckWritable();
    try {
        CommitMini();
        CommitDirectory();
        std::uint8_t* h = header_.data();
        Put32(h + kFirstDirSector, dirHead_);
        // Version 3 stores zero here; version 4 the directory chain length.
        Put32(h + kNumDirSectors, major_ == 3 ? 0 : std::uint32_t(dirChain_.size()));
        // Otherwise the header keeps the mini FAT fields read at Open.
        if (miniLoaded_) {
            Put32(h + kFirstMiniFatSector, miniFatHead_);
            Put32(h + kNumMiniFatSectors, std::uint32_t(miniFatChain_.size()));
        }
        table_.Commit(h);
        // Every sector the new state uses is written and on the disk before the header, which
        // alone switches to it; a disk may otherwise store the header first and lose the rest
        // with the power.
        backing_->Sync();
        backing_->WriteAt(0, h, kHeaderSize);
        // A version 4 header sector is 4096 bytes but only 512 are written, so a shorter file is
        // padded with zeros.
        if (major_ == 4 && backing_->Size() < sectorSize_) {
            const std::vector<std::uint8_t> padding(sectorSize_ - kHeaderSize, 0);
            backing_->WriteAt(kHeaderSize, padding.data(), padding.size());
        }
        backing_->Sync();  // the commit is durable when it returns
    } catch (...) {
        // Any failure, Sync included, blocks later changes through CheckWritable.
        broken_ = true;
        throw;
    }
}

}  // namespace tolvane::cfb
