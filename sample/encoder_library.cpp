// Stand-in for the product's encoder library "js.dll".
//
// Encoding (reversible): "VT1:" followed by two upper-case hex digits for each input byte
// XOR 0x5A. Decoding takes the hex pairs after the prefix and XORs them with 0x5A again.
// Call contract: out receives at most *length bytes (the capacity on entry), *length receives
// the bytes produced; 0 means success. Too small a capacity or a null argument is failure (1).
//
// For tests of the caller, the environment variable VEMTAR_SAMPLE_ENCODER makes it misbehave:
// "fail" returns 7 and writes nothing; "report=N" encodes normally but reports N bytes;
// "empty" succeeds with an empty output; "newline" encodes "line1\nline2" as is; "untouched"
// succeeds without writing anything, neither the output nor the length.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

char gMode[64];

const char* Mode() {
    DWORD length = GetEnvironmentVariableA("VEMTAR_SAMPLE_ENCODER", gMode, sizeof gMode);
    return length > 0 && length < sizeof gMode ? gMode : "";
}

}  // namespace

extern "C" __declspec(dllexport) int32_t WINAPI vemtar_encode(char* out, int32_t* length, const char* input,
                                                             int32_t inputLength, int32_t, int32_t) {
    static const char kHex[] = "0123456789ABCDEF";
    static const char kPrefix[] = "VT1:";
    const char* mode = Mode();
    if (std::strcmp(mode, "fail") == 0) return 7;
    if (!out || !length || (!input && inputLength != 0) || inputLength < 0) return 1;
    if (std::strcmp(mode, "untouched") == 0) return 0;
    if (std::strcmp(mode, "empty") == 0) {
        *length = 0;
        return 0;
    }
    if (std::strcmp(mode, "newline") == 0) {
        static const char kLines[] = "line1\nline2";
        if (*length < int32_t(sizeof kLines - 1)) return 1;
        std::memcpy(out, kLines, sizeof kLines - 1);
        *length = int32_t(sizeof kLines - 1);
        return 0;
    }
    const int64_t needed = 4 + 2 * int64_t(inputLength);
    if (*length < needed) return 1;
    for (int i = 0; i < 4; ++i) out[i] = kPrefix[i];
    for (int32_t i = 0; i < inputLength; ++i) {
        const unsigned char b = static_cast<unsigned char>(input[i]) ^ 0x5A;
        out[4 + 2 * i] = kHex[b >> 4];
        out[5 + 2 * i] = kHex[b & 15];
    }
    *length = std::strncmp(mode, "report=", 7) == 0 ? int32_t(std::atol(mode + 7)) : int32_t(needed);
    return 0;
}
