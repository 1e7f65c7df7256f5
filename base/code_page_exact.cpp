#include <cwchar>

#include "base/code_page.h"

// Without best fit a missing character becomes '?', but the system may still map some to a
// look-alike without saying so: only the way back tells that nothing was lost.
bool WideToNarrowExact(const wchar_t* text, char* out, size_t outSize) {
    wchar_t back[kExactTextUnits];
    if (WideToNarrow(text, out, outSize) && NarrowToWide(out, back, kExactTextUnits) && std::wcscmp(back, text) == 0)
        return true;
    if (outSize > 0) out[0] = '\0';
    return false;
}
