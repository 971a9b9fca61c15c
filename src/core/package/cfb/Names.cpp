/*
 * Checks element names and orders them for the directory tree: CompareNames sorts by length first,
 * then by code units passed through UpperCaseUnit, so names that differ only in letter case
 * compare equal.
 */
#include "core/package/cfb/Names.h"

#include "core/package/cfb/CfbFormat.h"

namespace tolvane::cfb {

bool IsValidName(std::u16string_view name) {
    if (name.empty() || name.size() > kMaxNameLength) return false;
    for (char16_t c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c == u'!' || c == 0) return false;
    return true;
}

char16_t UpperCaseUnit(char16_t c) {
    if (c >= u'a' && c <= u'z') return char16_t(c - 0x20);
    if (c < 0x80) return c;
    // In these ranges each lowercase letter sits exactly 0x20 above its capital; 0xF7 and 0x3C2
    // are excluded because they are not paired that way.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) || (c >= 0x430 && c <= 0x44F))
        return char16_t(c - 0x20);
    if (c == 0xFF) return 0x178;
    if (c >= 0x450 && c <= 0x45F) return char16_t(c - 0x50);
    // Latin Extended-A and the Cyrillic supplement pair each capital with the next code unit.
    const bool oddLower = (c >= 0x101 && c <= 0x137) || (c >= 0x14B && c <= 0x177) || (c >= 0x461 && c <= 0x481) ||
                          (c >= 0x48B && c <= 0x4BF) || (c >= 0x4D1 && c <= 0x52F);
    if (oddLower && (c % 2) == 1) return char16_t(c - 1);
    const bool evenLower = (c >= 0x13A && c <= 0x148) || (c >= 0x17A && c <= 0x17E) || (c >= 0x4C2 && c <= 0x4CE);
    if (evenLower && (c % 2) == 0) return char16_t(c - 1);
    return c;
}

int CompareNames(std::u16string_view a, std::u16string_view b) {
    // Length decides first: "B" sorts before "AA" because it is shorter, even though 'A' is less
    // than 'B'.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char16_t x = UpperCaseUnit(a[i]);
        const char16_t y = UpperCaseUnit(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

}  // namespace tolvane::cfb
