#pragma once
// Helpers for the tests of our own codecs: running a decoder or encoder on real bytes,
// the external tools that make reference files, and pixel comparison.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

#include "core/imaging/codecs/Codecs.h"

namespace tolvane::test {

using Decoder = std::function<void(imaging::Bytes, QImage&, const imaging::DecodeLimits&)>;
using Prober = std::function<imaging::ImageInfo(imaging::Bytes)>;
using Encoder = std::function<void(const QImage&, std::FILE*)>;

struct Codec {
    const char* name;
    Decoder decode;
    Prober probe;
};
Codec BmpCodec();
Codec IcoCodec();
Codec PcxCodec();
Codec PnmCodec();
Codec TgaCodec();

inline imaging::Bytes AsBytes(const QByteArray& data) {
    return {reinterpret_cast<const std::uint8_t*>(data.constData()), std::size_t(data.size())};
}

QImage DecodeBytes(const Decoder& decode, const QByteArray& data);

// What an encoder writes, through a real temporary file.
QByteArray EncodeBytes(const Encoder& encode, const QImage& image);

// Runs `tool` (gm or convert) with `arguments`; true when it succeeded.
bool RunTool(const QString& tool, const QStringList& arguments);

// Decodes a file with ImageMagick into a 24-bit image (null when it fails): the second
// independent reference, for variants that gm decodes wrongly.
QImage DecodeWithImageMagick(const QString& path, int frame = 0);

// Empty when `ours` shows the same colours as `reference` (each channel within
// `tolerance`); else a description of the first difference.
std::string CompareToReference(const QImage& ours, const QImage& reference, int tolerance = 0);

// A small picture with gradients, hard edges and a few flat areas.
QImage TestPicture();
// The same as black and white, and as 8-bit grey.
QImage BilevelPicture();
QImage GreyPicture();

}  // namespace tolvane::test
