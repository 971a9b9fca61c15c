#pragma once
// The .orb image package: a compound file whose root holds, in this order, the storages
// PassWord (stream PassWordValue: the 12-byte password field), TotalFiles (stream
// TotalFilesValue: the image count, signed 32-bit little-endian), SmallImage (one 80 x 80
// 24-bit BMP thumbnail per image) and LargeImage (one stream per image: JPEG bytes as they
// were, or a BMP written from the decoded bitmap in its own pixel format). Streams are named
// by the image's file name with its extension.
//
// Every routine opens the package, does its work and closes it again; a change is complete
// on disk when the routine returns (written through to the storage device), and a crash or
// a power loss in the middle leaves the package as it was before. Failures throw FileError naming the package (or the
// image file).

#include <QImage>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace tolvane::cfb {
class CompoundFile;
}

namespace tolvane::package {

// Creates (replacing) the package with its four storages, the password field (pass
// kNoPasswordSentinel for none) and the image count.
void CreatePackage(const QString& packagePath, const QString& password, int imageCount);

// Stores `thumbnail` as a BMP under SmallImage. A name that cannot be an element name (over
// 31 characters, or holding / \ : !) stores nothing, silently.
void AddThumbnail(const QString& packagePath, const QString& imageFileName, const QImage& thumbnail);

// Stores the image file under LargeImage: ".jpg"/".jpeg" files unchanged once their header
// is checked, ".bmp" files re-encoded from their bitmap, anything else as an empty stream.
// A name that cannot be an element name stores nothing, silently. An unreadable image
// throws before anything is stored.
void AddImage(const QString& packagePath, const QString& imageFilePath);

bool PackageHasPassword(const QString& packagePath);
bool PackagePasswordMatches(const QString& packagePath, const QString& enteredPassword);
// The stored image count; a stream shorter than 4 bytes gives 0.
int ReadFileCount(const QString& packagePath);

// An element of LargeImage that unpacking does not write, and why.
struct SkippedElement {
    QString name;    // as stored
    QString reason;  // "a storage", "not a BMP or JPEG image", "not a plain file name"
};

// An image written under another name than its own, and why: an earlier element of the
// package has its name.
struct RenamedElement {
    QString name;       // as stored
    QString writtenAs;  // the file name written
};

struct ExtractResult {
    int written = 0;
    QList<SkippedElement> skipped;
    QList<RenamedElement> renamed;
};
using ExtractProgress = std::function<void(int position)>;

// Writes every BMP and JPEG image under LargeImage into `outputFolder` (each file written
// atomically, replacing one of the same name; a second element of one name never replaces
// the first but goes under the next free "NAME (N).EXT", listed in `renamed`), calling `progress` with 1, 2, ... after
// each element. Every other element (a storage, a stream of another kind, a name that is not a plain file name: a
// separator, "." or "..", a drive, a control character) is never written; it is listed in the result's `skipped`.
ExtractResult ExtractImages(const QString& packagePath, const QString& outputFolder,
                            const ExtractProgress& progress = {});

// True when `name` can be written as a file directly inside a folder.
bool IsPlainFileName(const QString& name);

// The package kept open (and locked) across many additions, as a pack run does. A
// thumbnail is committed together with the image that follows it (or by the next call, or
// when the writer closes), so an image and its thumbnail reach the disk in one step; every
// AddImage is complete on disk when it returns, also when it throws.
class PackageWriter {
public:
    explicit PackageWriter(const QString& packagePath);
    ~PackageWriter();
    PackageWriter(const PackageWriter&) = delete;
    PackageWriter& operator=(const PackageWriter&) = delete;

    void AddThumbnail(const QString& imageFileName, const QImage& thumbnail);
    void AddImage(const QString& imageFilePath);
    // Publishes a thumbnail still waiting for its image.
    void Flush();

private:
    void Commit(const QString& what);

    QString path_;
    bool pending_ = false;
    std::unique_ptr<cfb::CompoundFile> file_;
    std::uint32_t small_ = 0;
    std::uint32_t large_ = 0;
};

}  // namespace tolvane::package
