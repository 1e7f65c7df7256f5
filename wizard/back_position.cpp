/*
 * Packs a screen point into one message parameter and restores it with its signs.
 */
#include "wizard/back_position.h"

namespace {

WORD ToSignedWord(int value) {
    if (value < -32768) value = -32768;
    if (value > 32767) value = 32767;
    return WORD(short(value));
}

}  // namespace

LPARAM PackBackPosition(int x, int y) {
    // (-10, 20) becomes 0xFFF60014.
    const DWORD packed = (DWORD(ToSignedWord(x)) << 16) | DWORD(ToSignedWord(y));
    return LPARAM(packed);
}

POINT UnpackBackPosition(LPARAM packed) {
    const DWORD bits = static_cast<DWORD>(packed);  // the low 32 bits
    // The casts to short bring the sign back: 0xFFF6 gives -10, not 65526.
    return POINT{short(HIWORD(bits)), short(LOWORD(bits))};
}
