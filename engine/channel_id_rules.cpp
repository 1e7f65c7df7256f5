/*
 * Cuts the id out of a path by pointer searches and clamps the encoder's reported length, using no
 * state.
 */
#include "engine/channel_id_rules.h"

#include <cstring>

namespace {

constexpr size_t kMaxChannelIdBytes = kChannelIdSize - 1;

}  // namespace

bool ChannelIdFromPath(const char* programPath, char* out, size_t outSize) {
    const char* lastBackslash = std::strrchr(programPath, '\\');
    const char* plus = std::strchr(lastBackslash ? lastBackslash : programPath, '+');
    const char* lastDot = std::strrchr(programPath, '.');
    // The dot must lie at least two places after the plus: "setup+1.exe" just passes with length
    // 1, while "setup+.exe" or a dot before the plus is refused.
    if (!plus || !lastDot || lastDot < plus + 2) return false;
    const size_t length = size_t(lastDot - plus - 1);
    if (length > kMaxChannelIdBytes || length >= outSize) return false;
    std::memcpy(out, plus + 1, length);
    out[length] = '\0';
    return true;
}

int StoredEncoderLength(int reportedLength) {
    // For example, -1 stores 0 bytes and 700 stores 500.
    if (reportedLength < 0) return 0;
    return reportedLength > kEncoderBufferSize ? kEncoderBufferSize : reportedLength;
}
