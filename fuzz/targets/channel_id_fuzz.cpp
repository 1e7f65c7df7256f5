// The channel id from a program path (the whole input) and the bound on the encoder's
// reported length (the input's first four bytes).
#include <cstring>
#include <vector>

#include "engine/channel_id_rules.h"
#include "fuzz/support/fuzz_fields.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
    // Exactly the buffer's size, so the sanitizer sees any write past it.
    std::vector<char> id(kChannelIdSize, '#');
    std::memcpy(id.data(), "unchanged", 10);
    if (ChannelIdFromPath(path.c_str(), id.data(), id.size())) {
        const size_t length = strnlen(id.data(), id.size());
        FUZZ_CHECK(length > 0 && length <= 299 && length < id.size());
        FUZZ_CHECK(std::memchr(id.data(), '\\', length) == nullptr);
        // The id runs from after the first '+' of the last component to the path's last '.'.
        const size_t lastBackslash = path.rfind('\\');
        const size_t plus = path.find('+', lastBackslash == std::string::npos ? 0 : lastBackslash);
        FUZZ_CHECK(plus != std::string::npos && path.compare(plus + 1, length, id.data(), length) == 0);
        FUZZ_CHECK(path.rfind('.') == plus + 1 + length);
    } else {
        FUZZ_CHECK(std::strcmp(id.data(), "unchanged") == 0);
        FUZZ_CHECK(id[10] == '#');
    }

    int32_t reported = 0;
    std::memcpy(&reported, data, std::min(size, sizeof reported));
    const int stored = StoredEncoderLength(reported);
    FUZZ_CHECK(stored >= 0 && stored <= kEncoderBufferSize);
    FUZZ_CHECK(stored == (reported < 0 ? 0 : reported > kEncoderBufferSize ? kEncoderBufferSize : reported));
    return 0;
}
