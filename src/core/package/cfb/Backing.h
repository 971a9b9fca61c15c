#pragma once
// Where a compound file's bytes live: an open file on disk or a buffer in memory.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tolvane::cfb {

class Backing {
public:
    virtual ~Backing() = default;
    virtual std::uint64_t Size() const = 0;
    // Reads up to `size` bytes at `offset`; returns how many there were (fewer at the end).
    virtual std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t size) const = 0;
    // Writes all `size` bytes at `offset`, growing the file when needed; throws CfbError.
    virtual void WriteAt(std::uint64_t offset, const void* data, std::size_t size) = 0;
    // Returns once everything written so far is on the storage device, so that it survives a
    // power loss; throws CfbError. Memory has nothing to wait for.
    virtual void Sync() {}
};

enum class Access { Read, ReadWrite };

// A file opened with an advisory lock held while the object lives: shared for reading,
// exclusive for writing, so two writers (or a writer and a reader) never meet. Throws
// CfbError with the system's reason when the file cannot be opened or is in use.
class FileBacking : public Backing {
public:
    FileBacking(const std::string& path, Access access);
    ~FileBacking() override;
    FileBacking(const FileBacking&) = delete;
    FileBacking& operator=(const FileBacking&) = delete;

    std::uint64_t Size() const override { return size_; }
    std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t size) const override;
    void WriteAt(std::uint64_t offset, const void* data, std::size_t size) override;
    void Sync() override;

private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

class MemoryBacking : public Backing {
public:
    MemoryBacking() = default;
    explicit MemoryBacking(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    std::uint64_t Size() const override { return bytes_.size(); }
    std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t size) const override;
    void WriteAt(std::uint64_t offset, const void* data, std::size_t size) override;

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace tolvane::cfb
