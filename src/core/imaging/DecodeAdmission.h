#pragma once
// What a decode will cost, known from a file's header before any pixel is allocated: the
// check that refuses a file claiming far more pixels than its bytes could hold, and the hook
// through which a caller with a memory budget (the run engine) admits or holds back a decode.

#include <cstdint>
#include <functional>

#include "core/imaging/FormatTable.h"
#include "core/imaging/codecs/Codec.h"

namespace tolvane::imaging {

// Bytes held at the peak of a decode by `reader` of an image described by `info`: the image
// in its working format and what the decoder holds beside it.
std::int64_t DecodePeakBytes(ReaderKind reader, const ImageInfo& info);

// Throws CodecError when `info` claims more pixels than `fileBytes` bytes of that format can
// hold at its best compression (with a wide margin). A few bytes can name a canvas of
// millions of pixels; a real file of that size cannot fill it.
void CheckPlausibleSize(ReaderKind reader, const ImageInfo& info, std::int64_t fileBytes);

// Called on the decoding thread with the image's header facts and DecodePeakBytes before
// the decode allocates; it may block, or throw to refuse the decode (the exception passes
// to the reader's caller unchanged).
using DecodeAdmitter = std::function<void(const ImageInfo& info, std::int64_t peakBytes)>;

// Installs `admit` for the file reads of this thread while the scope lives.
class DecodeAdmissionScope {
public:
    explicit DecodeAdmissionScope(DecodeAdmitter admit);
    ~DecodeAdmissionScope();
    DecodeAdmissionScope(const DecodeAdmissionScope&) = delete;
    DecodeAdmissionScope& operator=(const DecodeAdmissionScope&) = delete;

private:
    DecodeAdmitter previous_;
};

// Calls this thread's admitter, if any.
void AdmitDecode(const ImageInfo& info, std::int64_t peakBytes);

}  // namespace tolvane::imaging
