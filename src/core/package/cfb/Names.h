#pragma once
// Element names: at most 31 UTF-16 code units, none of '/', '\\', ':', '!' (nor NUL), and
// compared without regard to case: shorter names sort first, equal lengths compare code
// unit by code unit after upper-casing.

#include <string>
#include <string_view>

namespace tolvane::cfb {

bool IsValidName(std::u16string_view name);

// Negative, zero or positive, like strcmp; zero means "the same element".
int CompareNames(std::u16string_view a, std::u16string_view b);

// Upper case of one UTF-16 code unit for the letters of Latin, Greek and Cyrillic; other
// code units are returned unchanged.
char16_t UpperCaseUnit(char16_t c);

}  // namespace tolvane::cfb
