#pragma once
// Writing a file so that readers only ever see the old content or the complete new one:
// the bytes go to a temporary file in the target's folder, which replaces the target by a
// rename once everything is written. Without commit() the temporary is removed again.

#include <QString>
#include <cstdio>

namespace tolvane {

class AtomicFile {
public:
    // Creates the temporary beside `targetPath`; throws FileError when it cannot.
    explicit AtomicFile(const QString& targetPath);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    const QString& targetPath() const { return target_; }
    const QString& temporaryPath() const { return temporary_; }
    // Buffered stream on the temporary; valid until commit() or destruction.
    std::FILE* stream() const { return stream_; }
    // Plain descriptor on the temporary (for libraries that want one).
    int descriptor() const;

    void write(const void* data, size_t size);
    // Flushes, closes and renames the temporary onto the target. Throws FileError when any
    // step fails; the target is then untouched and the temporary gone.
    void commit();
    // Gives up: closes and removes the temporary. Called by the destructor when needed.
    void discard() noexcept;

private:
    QString target_;
    QString temporary_;
    std::FILE* stream_ = nullptr;
};

// Writes `size` bytes as the whole new content of `path`, atomically.
void WriteFileAtomically(const QString& path, const void* data, size_t size);

// Prefix of every temporary that AtomicFile creates; lets tests and cleanup recognise them.
inline constexpr const char* kTemporaryPrefix = ".tolvane-tmp-";

}  // namespace tolvane
