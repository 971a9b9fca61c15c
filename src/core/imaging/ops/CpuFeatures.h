#pragma once
// Which vector instruction sets the hand-written pixel loops may use. Each answer is the
// processor's, unless the environment variable TOLVANE_NO_SIMD is set to anything but "0"
// or empty: then every answer is no, and only the plain loops run. Tests run that way too,
// so the plain loops stay checked on processors that would never pick them.
// Read once, at the first question.

namespace tolvane::imaging::cpu {

bool HasSse2();
bool HasSsse3();
bool HasSse41();
bool HasAvx2();

}  // namespace tolvane::imaging::cpu
