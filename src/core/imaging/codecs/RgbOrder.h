#pragma once
// Files (any-maps, TIFF) store colour pixels red first; the working image holds blue first.

#include <cstdint>

namespace tolvane::imaging {

// Copies `pixels` 3-byte pixels from `in` to `out`, swapping the first and third byte of
// each. `in` and `out` must not overlap.
void SwapRedAndBlue(const std::uint8_t* in, std::uint8_t* out, int pixels);

// Copies `pixels` 4-byte RGBA pixels from `in` to 3-byte BGR pixels in `out`, the alpha
// dropped (working images carry none).
void RgbaToBgr(const std::uint8_t* in, std::uint8_t* out, int pixels);

}  // namespace tolvane::imaging
