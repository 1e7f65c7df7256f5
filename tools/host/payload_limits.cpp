/*
 * Checks a payload's size against the limit for the program's bitness and words the refusal; a
 * size exactly at the limit passes.
 */
#include "payload_limits.h"

namespace {

// Rounds down: 805306369 bytes, one past the 32-bit limit, still reads 768 MiB, so only the exact
// count shows the excess.
std::string Mebibytes(uint64_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

}  // namespace

std::string PayloadSizeProblem(uint64_t bytes, int imageBits) {
    const uint64_t largest = imageBits == 32 ? kLargestPayload32 : kLargestPayload64;
    if (bytes <= largest) return "";
    const std::string size = "the payload is " + std::to_string(bytes) + " bytes (" + Mebibytes(bytes) + ")";
    if (imageBits == 32)
        return size + "; the 32-bit setup program carries at most " + Mebibytes(largest) +
               ": Windows maps its whole image into the process's 2 GiB, which must keep room for everything else "
               "it runs";
    return size + "; a setup program carries at most " + Mebibytes(largest) +
           ": its image must stay below the PE format's 4 GiB";
}
