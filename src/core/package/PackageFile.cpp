/*
 * Reads and writes the .orb package through the compound-file layer, turning each cfb::CfbError
 * into a FileError that names the package. The free routines open the package with OpenPackage, do
 * one job and let the unique_ptr close it. CreatePackage builds the whole file in memory and then
 * writes it out through an AtomicFile. PackageWriter keeps one writable package open, looks up the
 * SmallImage and LargeImage ids once, and uses `pending_` to hold a thumbnail back until the next
 * commit. ExtractImages walks the children of LargeImage, checks each image stream, and writes it
 * into the folder without letting a repeated name overwrite an earlier one.
 */
#include "core/package/PackageFile.h"

#include <unistd.h>

#include <QFile>
#include <QSet>
#include <QtEndian>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/common/AtomicFile.h"
#include "core/common/Error.h"
#include "core/common/FileSystem.h"
#include "core/common/NativeName.h"
#include "core/common/SystemReason.h"
#include "core/imaging/FileNames.h"
#include "core/imaging/ImageFiles.h"
#include "core/imaging/codecs/Codecs.h"
#include "core/package/PackagePassword.h"
#include "core/package/cfb/CompoundFile.h"
#include "core/package/cfb/Names.h"

namespace tolvane::package {

namespace {

using cfb::CompoundFile;
using cfb::EntryId;

// Find looks up storages and streams under exactly these names, so they must match the names
// stored in existing packages.
const std::u16string kPassWord = u"PassWord";
const std::u16string kPassWordValue = u"PassWordValue";
const std::u16string kTotalFiles = u"TotalFiles";
const std::u16string kTotalFilesValue = u"TotalFilesValue";
const std::u16string kSmallImage = u"SmallImage";
const std::u16string kLargeImage = u"LargeImage";

std::u16string ToU16(const QString& text) { return text.toStdU16String(); }
QString FromU16(const std::u16string& text) { return QString::fromStdU16String(text); }

// The span only views the array's bytes, so it is valid only while `bytes` lives and stays
// unchanged; each caller passes it straight into the call that uses it.
std::span<const std::uint8_t> AsSpan(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())};
}

// Marked [[noreturn]] so that a function returning a value can end its catch block with this call.
[[noreturn]] void ThrowDamaged(const QString& path, const cfb::CfbError& e) {
    throw FileError(
        path,
        QStringLiteral("This is not a package file, or it is damaged (%1).").arg(QString::fromStdString(e.what())));
}

// Two separate try blocks keep two messages apart: a file that cannot be opened reads "cannot be
// opened", while one that opens but does not parse reads as damaged. The backing is moved into the
// CompoundFile, which owns it from then on.
std::unique_ptr<CompoundFile> OpenPackage(const QString& path, bool writable) {
    std::unique_ptr<cfb::FileBacking> backing;
    try {
        backing = std::make_unique<cfb::FileBacking>(NativeName(path).toStdString(),
                                                     writable ? cfb::Access::ReadWrite : cfb::Access::Read);
    } catch (const cfb::CfbError& e) {
        throw FileError(path,
                        QStringLiteral("The package cannot be opened (%1).").arg(QString::fromStdString(e.what())));
    }
    try {
        return CompoundFile::Open(std::move(backing), writable);
    } catch (const cfb::CfbError& e) {
        ThrowDamaged(path, e);
    }
}

// Looks only among the root's direct children. A missing name and an entry of the wrong type (a
// stream named SmallImage, say) both mean "not a package".
EntryId RequireStorage(CompoundFile& file, const std::u16string& name, const QString& path) {
    const auto id = file.Find(cfb::kRootEntry, name);
    if (!id || file.Entry(*id).type != cfb::ObjectType::Storage)
        throw FileError(path,
                        QStringLiteral("This is not a package file: the storage %1 is missing.").arg(FromU16(name)));
    return *id;
}

// The content of a value stream; an absent stream is a damaged package.
QByteArray ReadValueStream(const QString& path, const std::u16string& storage, const std::u16string& stream) {
    // The package is opened read-only for this single read; the unique_ptr closes it on every way
    // out, the throws included.
    auto file = OpenPackage(path, false);
    try {
        const EntryId parent = RequireStorage(*file, storage, path);
        const auto id = file->Find(parent, stream);
        if (!id || file->Entry(*id).type != cfb::ObjectType::Stream)
            throw FileError(
                path, QStringLiteral("This is not a package file: the stream %1 is missing.").arg(FromU16(stream)));
        const std::vector<std::uint8_t> data = file->ReadStream(*id);
        return QByteArray(reinterpret_cast<const char*>(data.data()), qsizetype(data.size()));
    } catch (const cfb::CfbError& e) {
        ThrowDamaged(path, e);
    }
}

// Runs an encoder that writes to a FILE* and returns what it wrote.
template <typename Encoder>
QByteArray EncodeToMemory(Encoder encode) {
    // `buffer` and `size` hold the written data only once the stream has been closed, so the bytes
    // are copied after fclose. On an exception the stream is closed and the buffer freed before
    // the rethrow.
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* stream = ::open_memstream(&buffer, &size);
    if (!stream) throw Error(QStringLiteral("Not enough memory to encode an image."));
    try {
        encode(stream);
    } catch (...) {
        std::fclose(stream);
        std::free(buffer);
        throw;
    }
    std::fclose(stream);
    QByteArray bytes(buffer, qsizetype(size));
    std::free(buffer);
    return bytes;
}

QByteArray EncodeBmpBytes(const QImage& image) {
    return EncodeToMemory([&](std::FILE* out) { imaging::EncodeBmp(image, out, imaging::BmpDepth::AsStored); });
}

// The decode is limited to PixelLimit() pixels.
QImage DecodeBmpBytes(const QByteArray& bytes) {
    QImage image;
    imaging::DecodeLimits limits;
    limits.maxPixels = imaging::PixelLimit();
    imaging::DecodeBmp(AsSpan(bytes), image, limits);
    return image;
}

// An open failure is reported with errno's system reason; a read failure after opening uses Qt's
// own error string.
QByteArray ReadWholeFile(const QString& path) {
    QFile file;
    if (!OpenForReading(file, path))
        throw FileError(path, QStringLiteral("The file cannot be read (%1).").arg(SystemReason(errno)));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileError(path, QStringLiteral("The file cannot be read (%1).").arg(file.errorString()));
    return bytes;
}

// What AddImage stores for a file, by its extension; the file is checked as it is read.
QByteArray ImageStreamContent(const QString& imageFilePath) {
    // The extension is compared in lower case, so "PHOTO.JPG" takes the JPEG path. Any other
    // extension falls through to an empty array. Only CodecError is converted here; the FileError
    // from ReadWholeFile passes through unchanged.
    const QString extension = imaging::LowerExtensionOf(imageFilePath);
    try {
        // Decoding and then re-encoding at the stored depth means only a bitmap that decodes gets
        // stored.
        if (extension == QLatin1String(".bmp")) return EncodeBmpBytes(DecodeBmpBytes(ReadWholeFile(imageFilePath)));
        if (extension == QLatin1String(".jpg") || extension == QLatin1String(".jpeg")) {
            QByteArray bytes = ReadWholeFile(imageFilePath);
            imaging::ProbeJpeg(AsSpan(bytes));
            return bytes;
        }
    } catch (const imaging::CodecError& e) {
        throw FileError(imageFilePath,
                        QStringLiteral("The image cannot be read (%1).").arg(QString::fromUtf8(e.what())));
    }
    return {};
}

}  // namespace

// Rejects names that could leave the folder or be misread: separators of either kind, ':', control
// characters below 0x20 and DEL. "a.bmp" passes; "..\\a.bmp" fails on the backslash.
bool IsPlainFileName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20 ||
            c.unicode() == 0x7F)
            return false;
    return true;
}

void CreatePackage(const QString& packagePath, const QString& password, int imageCount) {
    auto memory = std::make_unique<cfb::MemoryBacking>();
    // `memory` is moved into the CompoundFile below, so this raw pointer is the only way to reach
    // the bytes afterwards. It stays valid while `file` lives, and `file` outlives its use.
    cfb::MemoryBacking* bytes = memory.get();
    try {
        auto file = CompoundFile::Create(std::move(memory));
        const EntryId passWord = file->CreateStorage(cfb::kRootEntry, kPassWord);
        file->WriteStream(passWord, kPassWordValue, AsSpan(EncodePasswordField(password)));
        const EntryId totalFiles = file->CreateStorage(cfb::kRootEntry, kTotalFiles);
        std::uint8_t count[4];
        // Written as 4 little-endian bytes whatever the host's byte order; 3 becomes 03 00 00 00.
        // ReadFileCount reads it back the same way.
        qToLittleEndian<qint32>(imageCount, count);
        file->WriteStream(totalFiles, kTotalFilesValue, count);
        file->CreateStorage(cfb::kRootEntry, kSmallImage);
        file->CreateStorage(cfb::kRootEntry, kLargeImage);
        file->Commit();
        AtomicFile out(packagePath);
        out.write(bytes->Bytes().data(), bytes->Bytes().size());
        // On the disk before it takes the package's name, as every later commit is.
        if (std::fflush(out.stream()) != 0 || ::fsync(out.descriptor()) != 0)
            throw FileError(packagePath, QStringLiteral("The package cannot be made (%1).").arg(SystemReason(errno)));
        // Only this commit gives the written bytes the package's name. CfbError is the only error
        // caught below, so FileError from AtomicFile reaches the caller as it is.
        out.commit();
    } catch (const cfb::CfbError& e) {
        throw FileError(packagePath,
                        QStringLiteral("The package cannot be made (%1).").arg(QString::fromStdString(e.what())));
    }
}

// The package is opened in the initializer list, so a path that cannot be opened throws before the
// body runs.
PackageWriter::PackageWriter(const QString& packagePath) : path_(packagePath), file_(OpenPackage(packagePath, true)) {
    try {
        small_ = RequireStorage(*file_, kSmallImage, path_);
        large_ = RequireStorage(*file_, kLargeImage, path_);
    } catch (const cfb::CfbError& e) {
        ThrowDamaged(path_, e);
    }
}

PackageWriter::~PackageWriter() {
    try {
        // A destructor must not throw, so a failing final commit is swallowed; only Error is
        // caught.
        Flush();
    } catch (const Error&) {
        // The thumbnail is lost; the package keeps its last complete state.
    }
}

void PackageWriter::Commit(const QString& what) {
    try {
        file_->Commit();
        pending_ = false;
    } catch (const cfb::CfbError& e) {
        // Cleared on failure as well, so the destructor's Flush does not run again a commit that
        // has just failed.
        pending_ = false;
        throw FileError(path_, QStringLiteral("%1 cannot be stored (%2).").arg(what, QString::fromStdString(e.what())));
    }
}

void PackageWriter::Flush() {
    if (pending_) Commit(QStringLiteral("A thumbnail"));
}

void PackageWriter::AddThumbnail(const QString& imageFileName, const QImage& thumbnail) {
    const std::u16string name = ToU16(imageFileName);
    // An invalid name returns before anything changes, so an earlier pending thumbnail stays
    // pending.
    if (!cfb::IsValidName(name)) return;
    const QByteArray bmp = EncodeBmpBytes(thumbnail);
    // Commits any earlier thumbnail first, so at most one thumbnail is ever uncommitted.
    Flush();
    try {
        file_->WriteStream(small_, name, AsSpan(bmp));
        pending_ = true;
    } catch (const cfb::CfbError& e) {
        throw FileError(path_, QStringLiteral("The thumbnail of %1 cannot be stored (%2).")
                                   .arg(imageFileName, QString::fromStdString(e.what())));
    }
}

void PackageWriter::AddImage(const QString& imageFilePath) {
    const QString fileName = imaging::FileNamePart(imageFilePath);
    const std::u16string name = ToU16(fileName);
    if (!cfb::IsValidName(name)) {
        // A pending thumbnail is published even though its image is skipped, so it is not held
        // back for an image that never comes.
        Flush();
        return;
    }
    QByteArray content;
    try {
        content = ImageStreamContent(imageFilePath);
    } catch (const Error&) {
        Flush();  // the thumbnail stored before stays
        throw;
    }
    try {
        file_->WriteStream(large_, name, AsSpan(content));
    } catch (const cfb::CfbError& e) {
        throw FileError(
            path_,
            QStringLiteral("The image %1 cannot be stored (%2).").arg(fileName, QString::fromStdString(e.what())));
    }
    // This single commit carries the image stream and the thumbnail written just before it, and
    // clears `pending_`.
    Commit(QStringLiteral("The image %1").arg(fileName));
}

void AddThumbnail(const QString& packagePath, const QString& imageFileName, const QImage& thumbnail) {
    PackageWriter writer(packagePath);
    writer.AddThumbnail(imageFileName, thumbnail);
    // Flushed explicitly so that a commit failure reaches the caller instead of being swallowed by
    // the destructor.
    writer.Flush();
}

void AddImage(const QString& packagePath, const QString& imageFilePath) {
    PackageWriter(packagePath).AddImage(imageFilePath);
}

bool PackageHasPassword(const QString& packagePath) {
    // Only the first 12 bytes of the stream count; anything after them is ignored.
    return FieldHasPassword(ReadValueStream(packagePath, kPassWord, kPassWordValue).left(kPasswordFieldSize));
}

bool PackagePasswordMatches(const QString& packagePath, const QString& enteredPassword) {
    return FieldMatches(ReadValueStream(packagePath, kPassWord, kPassWordValue).left(kPasswordFieldSize),
                        enteredPassword);
}

int ReadFileCount(const QString& packagePath) {
    const QByteArray value = ReadValueStream(packagePath, kTotalFiles, kTotalFilesValue);
    if (value.size() < 4) return 0;
    // Read as signed, so a stored negative count comes back negative.
    return qFromLittleEndian<qint32>(value.constData());
}

namespace {

// "name (2).ext", "name (3).ext", ...: the first that is neither on disk nor written by this
// extraction, taken without replacing anything.
QString WriteUnderFreeName(const QString& folder, const QString& name, const QByteArray& content,
                           QSet<QString>& writtenNames) {
    const QString extension = imaging::ExtensionOf(name);
    const QString base = imaging::StripExtension(name);
    AtomicFile file(folder + name);
    file.write(content.constData(), std::size_t(content.size()));
    // The content goes to a temporary once; the temporary is then retargeted to one candidate
    // after another. commitWithoutReplacing fails when the candidate already exists, and the loop
    // moves on. Candidates already taken in this run, or not plain, are skipped without touching
    // the disk. If "a.bmp" is taken, "a (2).bmp" is tried, then "a (3).bmp", up to n = 9999.
    for (int n = 2; n < 10000; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(extension);
        if (writtenNames.contains(candidate) || !IsPlainFileName(candidate)) continue;
        file.retarget(folder + candidate);
        if (file.commitWithoutReplacing()) {
            writtenNames.insert(candidate);
            return candidate;
        }
    }
    throw FileError(folder + name, QStringLiteral("no free name for a second image of this name"));
}

}  // namespace

ExtractResult ExtractImages(const QString& packagePath, const QString& outputFolder, const ExtractProgress& progress) {
    // The separator is added here so that each name is joined by plain concatenation.
    const QString folder = imaging::EnsureTrailingSeparator(outputFolder);
    auto file = OpenPackage(packagePath, false);
    ExtractResult result;
    std::vector<EntryId> elements;
    try {
        // Elements are handled in the order Children returns them, and that order decides which of
        // two elements with the same name keeps its own name.
        elements = file->Children(RequireStorage(*file, kLargeImage, packagePath));
    } catch (const cfb::CfbError& e) {
        ThrowDamaged(packagePath, e);
    }
    QSet<QString> writtenNames;  // by this extraction: a second element of a name never replaces the first
    int position = 0;
    for (EntryId id : elements) {
        const cfb::DirEntry& entry = file->Entry(id);
        const QString name = FromU16(entry.name);
        const QString extension = imaging::LowerExtensionOf(name);
        const bool bmp = extension == QLatin1String(".bmp");
        const bool jpeg = extension == QLatin1String(".jpg") || extension == QLatin1String(".jpeg");
        // The checks run in this order and the first one that fails gives the reason, so a storage
        // named "x.bmp" is listed as "a storage".
        if (entry.type != cfb::ObjectType::Stream) {
            result.skipped.append({name, QStringLiteral("a storage")});
        } else if (!bmp && !jpeg) {
            result.skipped.append({name, QStringLiteral("not a BMP or JPEG image")});
        } else if (!IsPlainFileName(name)) {
            result.skipped.append({name, QStringLiteral("not a plain file name")});
        } else {
            QByteArray content;
            try {
                const std::vector<std::uint8_t> data = file->ReadStream(id);
                content = QByteArray(reinterpret_cast<const char*>(data.data()), qsizetype(data.size()));
                // A damaged stream stops the whole extraction by throwing; files written before it
                // stay in the folder.
                if (bmp)
                    content = EncodeBmpBytes(DecodeBmpBytes(content));
                else
                    imaging::ProbeJpeg(AsSpan(content));
            } catch (const cfb::CfbError& e) {
                ThrowDamaged(packagePath, e);
            } catch (const imaging::CodecError& e) {
                throw FileError(packagePath, QStringLiteral("The image %1 in the package cannot be read (%2).")
                                                 .arg(name, QString::fromUtf8(e.what())));
            }
            // The first element of a name replaces any file of that name already on disk; later
            // elements of the same name never do.
            if (!writtenNames.contains(name)) {
                WriteFileAtomically(folder + name, content.constData(), std::size_t(content.size()));
                writtenNames.insert(name);
            } else {
                const QString writtenAs = WriteUnderFreeName(folder, name, content, writtenNames);
                result.renamed.append({name, writtenAs});
            }
            ++result.written;
        }
        // Every element counts, skipped or written, so the last progress call passes the number of
        // children.
        ++position;
        if (progress) progress(position);
    }
    return result;
}

}  // namespace tolvane::package
