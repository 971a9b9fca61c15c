/*
 * Answers whether the pixel loops may use SSE2, SSSE3, SSE4.1 or AVX2, each answer kept in a
 * function-local static after its first call. The environment switch is read once, and when set it
 * turns every answer into false. On builds for other processors, every answer is false.
 */
#include "core/imaging/ops/CpuFeatures.h"

#include <cstdlib>
#include <cstring>

namespace tolvane::imaging::cpu {

namespace {

bool PlainLoopsOnly() {
    static const bool plain = [] {
        const char* value = std::getenv("TOLVANE_NO_SIMD");
        // A missing or empty value, or exactly "0", leaves the processor's answers in place; any
        // other text, such as "1" or "off", forces the plain loops.
        return value && *value && std::strcmp(value, "0") != 0;
    }();
    return plain;
}

}  // namespace

#if defined(__x86_64__) || defined(__i386__)
bool HasSse2() {
    static const bool has = !PlainLoopsOnly() && __builtin_cpu_supports("sse2");
    return has;
}
bool HasSsse3() {
    static const bool has = !PlainLoopsOnly() && __builtin_cpu_supports("ssse3");
    return has;
}
bool HasSse41() {
    static const bool has = !PlainLoopsOnly() && __builtin_cpu_supports("sse4.1");
    return has;
}
bool HasAvx2() {
    static const bool has = !PlainLoopsOnly() && __builtin_cpu_supports("avx2");
    return has;
}
#else
bool HasSse2() { return false; }
bool HasSsse3() { return false; }
bool HasSse41() { return false; }
bool HasAvx2() { return false; }
#endif

}  // namespace tolvane::imaging::cpu
