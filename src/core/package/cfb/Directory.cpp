// The directory: entries in a chain of sectors, each storage's elements kept in a
// red-black tree ordered by CompareNames.

#include <algorithm>
#include <cstring>

#include "core/package/cfb/CompoundFile.h"
#include "core/package/cfb/Names.h"

namespace tolvane::cfb {

namespace {

// The directory grows by 4096 bytes at a time (8 sectors of version 3, one of version 4),
// consecutive on disk, so that reading the directory of a large file takes few reads.
constexpr std::uint32_t kDirectoryGrowthBytes = 4096;

bool IsSiblingType(ObjectType type) { return type == ObjectType::Storage || type == ObjectType::Stream; }

}  // namespace

void CompoundFile::ParseEntry(const std::uint8_t* raw, DirEntry& entry) const {
    entry.type = ObjectType(raw[66]);
    const std::uint16_t nameBytes = Get16(raw + 64);
    entry.name.clear();
    if (entry.type != ObjectType::Unallocated && nameBytes >= 2 && nameBytes <= 64 && nameBytes % 2 == 0)
        for (std::size_t i = 0; i + 1 < nameBytes / 2u; ++i) entry.name.push_back(char16_t(Get16(raw + 2 * i)));
    entry.color = raw[67] == 0 ? Color::Red : Color::Black;
    entry.left = Get32(raw + 68);
    entry.right = Get32(raw + 72);
    entry.child = Get32(raw + 76);
    std::memcpy(entry.opaque.data(), raw + 80, entry.opaque.size());
    entry.start = Get32(raw + 116);
    entry.size = Get64(raw + 120);
    if (major_ == 3) entry.size &= 0xFFFFFFFFu;  // some writers leave garbage in the high half
}

void CompoundFile::SerializeEntry(const DirEntry& entry, std::uint8_t* raw) const {
    std::memset(raw, 0, kDirEntrySize);
    Put32(raw + 68, kNoStream);
    Put32(raw + 72, kNoStream);
    Put32(raw + 76, kNoStream);
    if (entry.type == ObjectType::Unallocated) return;
    for (std::size_t i = 0; i < entry.name.size(); ++i) Put16(raw + 2 * i, entry.name[i]);
    Put16(raw + 64, std::uint16_t((entry.name.size() + 1) * 2));
    raw[66] = std::uint8_t(entry.type);
    raw[67] = std::uint8_t(entry.color);
    Put32(raw + 68, entry.left);
    Put32(raw + 72, entry.right);
    Put32(raw + 76, entry.child);
    std::memcpy(raw + 80, entry.opaque.data(), entry.opaque.size());
    const bool storage = entry.type == ObjectType::Storage;
    Put32(raw + 116, storage ? 0 : entry.start);
    Put64(raw + 120, storage ? 0 : entry.size);
}

void CompoundFile::LoadDirectory(std::uint32_t firstSector) {
    dirHead_ = firstSector;
    dirChain_ = table_.Chain(firstSector, "directory");
    const std::size_t perSector = sectorSize_ / kDirEntrySize;
    entries_.resize(dirChain_.size() * perSector);
    std::vector<std::uint8_t> buffer;
    // Read runs of consecutive sectors with one call each.
    for (std::size_t i = 0; i < dirChain_.size();) {
        std::size_t run = 1;
        while (i + run < dirChain_.size() && dirChain_[i + run] == dirChain_[i] + run) ++run;
        buffer.assign(run * sectorSize_, 0);
        for (std::size_t k = 0; k < run; ++k) table_.ReadSector(dirChain_[i + k], buffer.data() + k * sectorSize_);
        for (std::size_t e = 0; e < run * perSector; ++e)
            ParseEntry(buffer.data() + e * kDirEntrySize, entries_[i * perSector + e]);
        i += run;
    }
    if (entries_.empty() || entries_[0].type != ObjectType::Root) throw CfbError("the directory has no root entry");
}

DirEntry& CompoundFile::Mutable(EntryId id) {
    if (id >= entries_.size()) throw CfbError("directory entry " + std::to_string(id) + " does not exist");
    dirtyDirSectors_.insert(id / (sectorSize_ / kDirEntrySize));
    return entries_[id];
}

void CompoundFile::CheckStorage(EntryId id) const {
    const ObjectType type = Entry(id).type;
    if (type != ObjectType::Storage && type != ObjectType::Root)
        throw CfbError("directory entry " + std::to_string(id) + " is not a storage");
}

void CompoundFile::CheckSibling(EntryId id) const {
    if (id >= entries_.size() || !IsSiblingType(entries_[id].type))
        throw CfbError("the directory tree points to a bad entry (" + std::to_string(id) + ")");
}

// Every element sits in exactly one storage's tree. A tree that reaches an element twice (its
// own storage, the root, or an element of another storage) is damaged, even where a walk of
// one storage alone would see nothing wrong. Pointers to bad entries are left to the walks
// that meet them.
void CompoundFile::CheckEachElementHasOnePlace() const {
    std::vector<bool> seen(entries_.size(), false);
    seen[kRootEntry] = true;
    std::vector<EntryId> storages{kRootEntry};
    std::vector<EntryId> nodes;
    while (!storages.empty()) {
        const EntryId storage = storages.back();
        storages.pop_back();
        nodes.assign(1, entries_[storage].child);
        while (!nodes.empty()) {
            const EntryId node = nodes.back();
            nodes.pop_back();
            if (node >= entries_.size() || !IsSiblingType(entries_[node].type)) continue;
            if (seen[node])
                throw CfbError("the directory tree has a cycle (entry " + std::to_string(node) + " is reached twice)");
            seen[node] = true;
            nodes.push_back(entries_[node].left);
            nodes.push_back(entries_[node].right);
            if (entries_[node].type == ObjectType::Storage) storages.push_back(node);
        }
    }
}

std::vector<EntryId> CompoundFile::Children(EntryId storage) {
    CheckStorage(storage);
    std::vector<EntryId> result;
    std::vector<bool> seen(entries_.size(), false);
    std::vector<EntryId> stack;
    EntryId node = entries_[storage].child;
    // In-order walk with an explicit stack; a node met twice means the tree has a cycle.
    while (node != kNoStream || !stack.empty()) {
        while (node != kNoStream) {
            CheckSibling(node);
            if (seen[node]) throw CfbError("the directory tree has a cycle");
            seen[node] = true;
            stack.push_back(node);
            node = entries_[node].left;
        }
        node = stack.back();
        stack.pop_back();
        result.push_back(node);
        node = entries_[node].right;
    }
    return result;
}

std::optional<EntryId> CompoundFile::Find(EntryId storage, std::u16string_view name) {
    CheckStorage(storage);
    EntryId node = entries_[storage].child;
    for (std::size_t steps = 0; node != kNoStream && steps <= entries_.size(); ++steps) {
        CheckSibling(node);
        const int order = CompareNames(name, entries_[node].name);
        if (order == 0) return node;
        node = order < 0 ? entries_[node].left : entries_[node].right;
    }
    // A tree sorted by another rule (or a damaged one) still finds its elements: a miss looks
    // at every element, unless the tree was seen to be sorted by our rule (insertions keep it so).
    if (sortedStorages_.count(storage)) return std::nullopt;
    const std::vector<EntryId> children = Children(storage);
    bool sorted = true;
    std::optional<EntryId> found;
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (CompareNames(name, entries_[children[i]].name) == 0) found = children[i];
        if (i > 0 && CompareNames(entries_[children[i - 1]].name, entries_[children[i]].name) >= 0) sorted = false;
    }
    if (sorted) sortedStorages_.insert(storage);
    return found;
}

EntryId CompoundFile::AllocateEntry() {
    for (std::size_t id = freeEntryHint_; id < entries_.size(); ++id)
        if (entries_[id].type == ObjectType::Unallocated) {
            freeEntryHint_ = id + 1;
            return EntryId(id);
        }
    const std::size_t perSector = sectorSize_ / kDirEntrySize;
    const std::uint32_t growth = std::max<std::uint32_t>(1, kDirectoryGrowthBytes / sectorSize_);
    if (entries_.size() + growth * perSector >= kNoStream) throw CfbError("the directory is full");
    const std::uint32_t first = table_.AppendChain(growth);
    table_.SetNext(dirChain_.back(), first);
    const EntryId id = EntryId(entries_.size());
    for (std::uint32_t i = 0; i < growth; ++i) {
        dirtyDirSectors_.insert(dirChain_.size());
        dirChain_.push_back(first + i);
    }
    entries_.resize(dirChain_.size() * perSector);
    freeEntryHint_ = id + 1;
    return id;
}

// Red-black insertion. Entries have no parent links, so the path from the tree's root is
// kept on a stack; rotations relink through it (or through the storage's child field).
void CompoundFile::InsertChild(EntryId storage, EntryId entry) {
    auto color = [&](EntryId id) { return id == kNoStream ? Color::Black : entries_[id].color; };
    std::vector<EntryId> path;
    EntryId node = entries_[storage].child;
    while (node != kNoStream) {
        CheckSibling(node);
        if (path.size() > entries_.size()) throw CfbError("the directory tree has a cycle");
        path.push_back(node);
        node = CompareNames(entries_[entry].name, entries_[node].name) < 0 ? entries_[node].left : entries_[node].right;
    }
    Mutable(entry).color = Color::Red;
    if (path.empty()) {
        Mutable(storage).child = entry;
    } else if (CompareNames(entries_[entry].name, entries_[path.back()].name) < 0) {
        Mutable(path.back()).left = entry;
    } else {
        Mutable(path.back()).right = entry;
    }

    // Points whoever held `from` (the parent at `depth - 1` or the storage) at `to`.
    auto relink = [&](std::size_t depth, EntryId from, EntryId to) {
        if (depth == 0) {
            Mutable(storage).child = to;
            return;
        }
        DirEntry& parent = Mutable(path[depth - 1]);
        (parent.left == from ? parent.left : parent.right) = to;
    };
    auto rotateLeft = [&](std::size_t depth, EntryId x) {
        const EntryId y = entries_[x].right;
        Mutable(x).right = entries_[y].left;
        Mutable(y).left = x;
        relink(depth, x, y);
    };
    auto rotateRight = [&](std::size_t depth, EntryId x) {
        const EntryId y = entries_[x].left;
        Mutable(x).left = entries_[y].right;
        Mutable(y).right = x;
        relink(depth, x, y);
    };

    EntryId x = entry;
    // path holds the ancestors of x; path.back() is its parent.
    while (path.size() >= 2 && color(path.back()) == Color::Red) {
        const EntryId parent = path.back();
        const EntryId grand = path[path.size() - 2];
        const std::size_t grandDepth = path.size() - 2;
        const bool parentIsLeft = entries_[grand].left == parent;
        const EntryId uncle = parentIsLeft ? entries_[grand].right : entries_[grand].left;
        if (color(uncle) == Color::Red) {
            Mutable(parent).color = Color::Black;
            Mutable(uncle).color = Color::Black;
            Mutable(grand).color = Color::Red;
            x = grand;
            path.resize(path.size() - 2);
            continue;
        }
        EntryId top = parent;
        if (parentIsLeft) {
            if (entries_[parent].right == x) {
                rotateLeft(grandDepth + 1, parent);
                top = x;
            }
            rotateRight(grandDepth, grand);
        } else {
            if (entries_[parent].left == x) {
                rotateRight(grandDepth + 1, parent);
                top = x;
            }
            rotateLeft(grandDepth, grand);
        }
        Mutable(top).color = Color::Black;
        Mutable(grand).color = Color::Red;
        break;
    }
    const EntryId root = entries_[storage].child;
    if (entries_[root].color != Color::Black) Mutable(root).color = Color::Black;
}

void CompoundFile::CommitDirectory() {
    const std::size_t perSector = sectorSize_ / kDirEntrySize;
    std::vector<std::uint8_t> buffer(sectorSize_);
    for (std::size_t index : dirtyDirSectors_) {
        const std::uint32_t sector = WritableChainSector(dirChain_, index, dirHead_);
        for (std::size_t e = 0; e < perSector; ++e)
            SerializeEntry(entries_[index * perSector + e], buffer.data() + e * kDirEntrySize);
        table_.WriteSector(sector, buffer.data());
    }
    dirtyDirSectors_.clear();
}

}  // namespace tolvane::cfb
