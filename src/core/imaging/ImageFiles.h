#pragma once
// Reading and writing image files. The codec is chosen by the file name's lower-cased
// extension alone; the content is never sniffed. Every failure is a FileError naming the
// file and the reason. Writes are atomic: a failed write leaves the old file untouched.

#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>

#include "core/imaging/LosslessTurn.h"
#include "core/imaging/Metadata.h"
#include "core/imaging/PhotoOptions.h"
#include "core/imaging/codecs/Codec.h"

namespace tolvane::imaging {

// Reads `fileName` into `target`, replacing its image (its buffer is reused when the new
// image has the same shape). On failure `target` is left empty. With options.autoOrient (the
// default) a JPEG, PNG or TIFF whose EXIF orientation is not 1 is turned upright. `metadata`,
// when given, receives what the file carries for an output to keep (see Metadata.h).
void LoadImageByExtension(const QString& fileName, QImage& target, const ReadOptions& options = {},
                          SourceMetadata* metadata = nullptr);
QImage LoadImageByExtension(const QString& fileName, const ReadOptions& options = {});

// Decodes a file's bytes with the reader its extension (with its dot, any case) names in the
// format table. Throws CodecError, leaving `target` empty, when the extension has no reader
// or the bytes cannot be read.
void DecodeByExtension(const QString& extension, Bytes data, QImage& target, const DecodeLimits& limits);

// Reads `fileName` for a preview: at least as large as the image fitted into `minimum`
// (keeping its aspect ratio), and smaller than the stored image where the codec can decode
// at a reduced scale (JPEG), so only a fraction of the work is done. Other formats are read
// in full. `fullSize`, when given, receives the stored image's size. Fails like
// LoadImageByExtension. Photos come upright as there, and `fullSize` is then the upright size.
QImage LoadImageReduced(const QString& fileName, QSize minimum, QSize* fullSize = nullptr,
                        const ReadOptions& options = {});

// Reads `fileName` and resizes it smoothly to the size that `sizeFor` gives for the image's
// size (upright, as a read delivers it; the answer is resolved as ResolveResampleSize does).
// A JPEG reduced to half or less both ways is decoded at a reduced DCT scale first, keeping
// enough pixels over the final size that the result hardly differs from a full decode's.
// Fails like LoadImageByExtension, or with tolvane::Error when the size is over the limit.
void LoadImageResized(const QString& fileName, QImage& target, const std::function<QSize(QSize)>& sizeFor,
                      const ReadOptions& options = {}, SourceMetadata* metadata = nullptr);

// The box a reduced JPEG decode of an image of `stored` pixels must still cover so that a
// smooth resize to `size` keeps its quality; nullopt when the reduction is less than half in
// either direction (the full decode is then read).
std::optional<QSize> ReducedDecodeBox(QSize stored, QSize size);

// True when `source` is read as JPEG and `targetName` written as JPEG: the case where a
// quarter turn or mirror can be done without loss.
bool IsJpegToJpeg(const QString& source, const QString& targetName);

// What reading a JPEG turned in the DCT domain gave.
struct JpegTurnAttempt {
    std::optional<QByteArray> turned;  // nullopt: the caller takes the pixel path
    bool trimmed = false;              // partial edge blocks were cut off
    // When not turned: the quality the source was written at, for re-encoding it alike.
    std::optional<int> sourceQuality;
    // A crop asked for: why it was not done without loss, and the block grid it missed.
    CropMiss cropMiss = CropMiss::None;
    QSize cropGrid;
};

// Reads a JPEG and turns it in the DCT domain: by `turn`, after the turn that stands it
// upright when options.autoOrient. Not turned where that cannot be done exactly (see
// TurnJpegLosslessly) unless `partial` trims. FileError when it cannot be read.
JpegTurnAttempt LoadJpegTurned(const QString& fileName, Turn turn, const ReadOptions& options,
                               SourceMetadata* metadata = nullptr, PartialBlocks partial = PartialBlocks::Refuse);

// Reads a JPEG, turns it as LoadJpegTurned does (exactly, never trimmed) and cuts it to the
// part `crop` gives for the turned size, all in the DCT domain (see CropJpegLosslessly).
// Not turned where the part's corner is off the block grid or the turn is not exact.
JpegTurnAttempt LoadJpegCropped(const QString& fileName, Turn turn, const CropFor& crop, const ReadOptions& options,
                                SourceMetadata* metadata = nullptr);

// True when `source` is read as JPEG and `targetName` written as JPEG XL: the case where the
// JPEG can be re-packed without loss.
bool IsJpegToJxl(const QString& source, const QString& targetName);

// Reads a JPEG and re-packs it as JPEG XL without loss (see RepackJpegAsJxl). nullopt where
// that cannot be done, or would not give the picture a read gives (JPEG 2000 data under a
// JPEG name, a photo that a read would turn upright): the caller then takes the pixel path.
// FileError when it cannot be read.
std::optional<QByteArray> LoadJpegRepackedAsJxl(const QString& fileName, const ReadOptions& options);

// Writes bytes already encoded for `fileName` into `out`; FileError naming it on failure. A
// JPEG gets `metadata` written in when there is any.
void WriteEncoded(const QByteArray& bytes, const QString& fileName, std::FILE* out,
                  const SourceMetadata& metadata = nullptr);

// Writes `source` to `fileName`, creating or replacing the file. `options` set the quality
// and compression of the writers that have any.
void SaveImageByExtension(const QImage& source, const QString& fileName, const EncodeOptions& options = {});

// Encodes `source` into `out` with the writer that `fileName`'s extension chooses, for
// callers that write into a temporary of their own (the run engine). Failures are a
// FileError naming `fileName`. `metadata` is written in when the format can hold it (JPEG,
// PNG, TIFF); other formats leave it out.
void EncodeImageByExtension(const QImage& source, const QString& fileName, std::FILE* out,
                            const EncodeOptions& options = {}, const SourceMetadata& metadata = nullptr);

// Width, height and bits per pixel from the file's header, without decoding the pixels
// (formats without a header we understand are decoded). With options.autoOrient, the
// upright size of a photo that a read would turn.
ImageInfo ReadImageInfo(const QString& fileName, const ReadOptions& options = {});

// The largest image, in pixels, that a reader accepts (default kDefaultPixelLimit). Files
// larger than any image within it could need are refused before they are read.
void SetPixelLimit(std::int64_t pixels);
std::int64_t PixelLimit();

}  // namespace tolvane::imaging
