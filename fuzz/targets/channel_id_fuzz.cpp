// The channel id from a program path (the whole input) and the bound on the encoder's
// reported length (the input's first four bytes).
#include <cstring>

#include "engine/channel_id_rules.h"
#include "fuzz/support/fuzz_fields.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
    std::string id = "unchanged";
    if (ChannelIdFromPath(path.c_str(), id)) {
        FUZZ_CHECK(!id.empty() && id.size() <= 299);
        FUZZ_CHECK(id.find('\\') == std::string::npos);
        // The id runs from after the first '+' of the last component to the path's last '.'.
        const size_t lastBackslash = path.rfind('\\');
        const size_t plus = path.find('+', lastBackslash == std::string::npos ? 0 : lastBackslash);
        FUZZ_CHECK(plus != std::string::npos && path.compare(plus + 1, id.size(), id) == 0);
        FUZZ_CHECK(path.rfind('.') == plus + 1 + id.size());
    } else {
        FUZZ_CHECK(id == "unchanged");
    }

    int32_t reported = 0;
    std::memcpy(&reported, data, std::min(size, sizeof reported));
    const int stored = StoredEncoderLength(reported);
    FUZZ_CHECK(stored >= 0 && stored <= kEncoderBufferSize);
    FUZZ_CHECK(stored == (reported < 0 ? 0 : reported > kEncoderBufferSize ? kEncoderBufferSize : reported));
    return 0;
}
