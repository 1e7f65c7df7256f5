#include "engine/channel_id_rules.h"

#include <cstring>

namespace {

constexpr size_t kMaxChannelIdBytes = 299;

}  // namespace

bool ChannelIdFromPath(const char* programPath, std::string& channelId) {
    const char* lastBackslash = std::strrchr(programPath, '\\');
    const char* plus = std::strchr(lastBackslash ? lastBackslash : programPath, '+');
    const char* lastDot = std::strrchr(programPath, '.');
    if (!plus || !lastDot || lastDot < plus + 2) return false;
    const size_t length = size_t(lastDot - plus - 1);
    if (length > kMaxChannelIdBytes) return false;
    channelId.assign(plus + 1, length);
    return true;
}

int StoredEncoderLength(int reportedLength) {
    if (reportedLength < 0) return 0;
    return reportedLength > kEncoderBufferSize ? kEncoderBufferSize : reportedLength;
}
