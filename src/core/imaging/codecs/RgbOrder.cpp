#include "core/imaging/codecs/RgbOrder.h"

#include <cstddef>

#include "core/imaging/ops/CpuFeatures.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace tolvane::imaging {

namespace {

void SwapScalar(const std::uint8_t* in, std::uint8_t* out, std::size_t pixels) {
    for (std::size_t i = 0; i < pixels; ++i, in += 3, out += 3) {
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
    }
}

#if defined(__x86_64__) || defined(__i386__)
// Five pixels per 16-byte load and store; the store's last byte is the next pixel's first,
// copied unswapped and written again by the next step, so both sides keep 16 bytes ahead.
__attribute__((target("ssse3"))) std::size_t SwapFivesSsse3(const std::uint8_t* in, std::uint8_t* out,
                                                            std::size_t pixels) {
    const __m128i swap = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
    std::size_t done = 0;
    for (; (pixels - done) * 3 >= 16; done += 5) {
        const __m128i five = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + done * 3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + done * 3), _mm_shuffle_epi8(five, swap));
    }
    return done;
}
#endif

}  // namespace

void SwapRedAndBlue(const std::uint8_t* in, std::uint8_t* out, int pixels) {
    std::size_t done = 0;
#if defined(__x86_64__) || defined(__i386__)
    if (cpu::HasSsse3()) done = SwapFivesSsse3(in, out, std::size_t(pixels));
#endif
    SwapScalar(in + done * 3, out + done * 3, std::size_t(pixels) - done);
}

void RgbaToBgr(const std::uint8_t* in, std::uint8_t* out, int pixels) {
    for (int i = 0; i < pixels; ++i, in += 4, out += 3) {
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
    }
}

}  // namespace tolvane::imaging
