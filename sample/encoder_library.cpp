// Stand-in for the product's encoder library "js.dll".
//
// Encoding (reversible): "VT1:" followed by two upper-case hex digits for each input byte
// XOR 0x5A. Decoding takes the hex pairs after the prefix and XORs them with 0x5A again.
// Call contract: out receives at most *length bytes (the capacity on entry), *length receives
// the bytes produced; 0 means success. Too small a capacity or a null argument is failure (1).
#include <windows.h>

#include <cstdint>

extern "C" __declspec(dllexport) int32_t WINAPI vemtar_encode(char* out, int32_t* length, const char* input,
                                                             int32_t inputLength, int32_t, int32_t) {
    static const char kHex[] = "0123456789ABCDEF";
    static const char kPrefix[] = "VT1:";
    if (!out || !length || (!input && inputLength != 0) || inputLength < 0) return 1;
    const int64_t needed = 4 + 2 * int64_t(inputLength);
    if (*length < needed) return 1;
    for (int i = 0; i < 4; ++i) out[i] = kPrefix[i];
    for (int32_t i = 0; i < inputLength; ++i) {
        const unsigned char b = static_cast<unsigned char>(input[i]) ^ 0x5A;
        out[4 + 2 * i] = kHex[b >> 4];
        out[5 + 2 * i] = kHex[b & 15];
    }
    *length = int32_t(needed);
    return 0;
}
