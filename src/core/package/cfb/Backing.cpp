/*
 * Implements the two backings: FileBacking works on a descriptor at explicit offsets under a
 * non-blocking flock taken at construction and tracks its own size, while MemoryBacking grows a
 * byte vector.
 */
#include "core/package/cfb/Backing.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/package/cfb/CfbFormat.h"

namespace tolvane::cfb {

namespace {

std::string SystemReason() { return std::strerror(errno); }

}  // namespace

FileBacking::FileBacking(const std::string& path, Access access) {
    const bool writable = access == Access::ReadWrite;
    fd_ = ::open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd_ < 0) throw CfbError(SystemReason());
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd_);
        throw CfbError("not a regular file");
    }
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK, reported as in use; errno is read
    // before close, which may change it.
    if (::flock(fd_, (writable ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        const std::string reason = SystemReason();
        ::close(fd_);
        throw CfbError(busy ? "the file is in use by another program" : reason);
    }
    size_ = std::uint64_t(info.st_size);
}

FileBacking::~FileBacking() {
    if (fd_ >= 0) ::close(fd_);  // also releases the lock
}

std::size_t FileBacking::ReadAt(std::uint64_t offset, void* buffer, std::size_t size) const {
    std::size_t done = 0;
    // Repeats pread after short reads and EINTR; a zero return is the end of the file, so fewer
    // bytes come back.
    while (done < size) {
        const ssize_t n = ::pread(fd_, static_cast<char*>(buffer) + done, size - done, off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw CfbError("read failed (" + SystemReason() + ")");
        }
        if (n == 0) break;
        done += std::size_t(n);
    }
    return done;
}

void FileBacking::WriteAt(std::uint64_t offset, const void* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd_, static_cast<const char*>(data) + done, size - done, off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw CfbError("write failed (" + SystemReason() + ")");
        }
        done += std::size_t(n);
    }
    // Writing 10 bytes at offset 95 of a 100-byte file makes size_ 105.
    size_ = std::max(size_, offset + size);
}

void FileBacking::Sync() {
    if (::fdatasync(fd_) != 0) throw CfbError("the file cannot be flushed to the disk (" + SystemReason() + ")");
}

std::size_t MemoryBacking::ReadAt(std::uint64_t offset, void* buffer, std::size_t size) const {
    if (offset >= bytes_.size()) return 0;
    // With 10 bytes, offset 8 and size 5 copy 2.
    const std::size_t n = std::min<std::uint64_t>(size, bytes_.size() - offset);
    std::memcpy(buffer, bytes_.data() + offset, n);
    return n;
}

void MemoryBacking::WriteAt(std::uint64_t offset, const void* data, std::size_t size) {
    // Growth fills any gap before offset with zeros; memcpy is skipped for size 0, as an empty
    // vector's data() may be null.
    if (offset + size > bytes_.size()) bytes_.resize(offset + size);
    if (size) std::memcpy(bytes_.data() + offset, data, size);
}

}  // namespace tolvane::cfb
