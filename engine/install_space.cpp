#include "engine/install_space.h"

#include "engine/channel_id_rules.h"
#include "engine/uninstall_data_layout.h"

namespace {

constexpr uint64_t kMegabyte = 1048576;

}  // namespace

FilesBesideThePayload JobFilesBesideThePayload() {
    return FilesBesideThePayload{kUninstallDataSize, uint64_t(kEncoderBufferSize)};
}

uint64_t RoundUpToCluster(uint64_t bytes, uint64_t clusterBytes) {
    if (clusterBytes <= 1 || bytes == 0) return bytes;
    const uint64_t clusters = bytes / clusterBytes + (bytes % clusterBytes != 0);
    return clusters * clusterBytes;
}

uint64_t InstallSpaceBytes(const uint64_t* payloadFileBytes, size_t count, const FilesBesideThePayload& beside,
                           uint64_t clusterBytes, float editionMegabytes) {
    uint64_t total = 0;
    for (size_t i = 0; i < count; ++i) total += RoundUpToCluster(payloadFileBytes[i], clusterBytes);
    total += RoundUpToCluster(beside.uninstallDataBytes, clusterBytes);
    total += RoundUpToCluster(beside.channelIdBytes, clusterBytes);
    const double edition = double(editionMegabytes) * double(kMegabyte);
    return double(total) < edition ? uint64_t(edition) : total;
}

uint32_t MegabytesRoundedUp(uint64_t bytes) {
    return uint32_t(bytes / kMegabyte + (bytes % kMegabyte != 0));
}

double BytesAsMegabytes(uint64_t bytes) { return double(bytes) / double(kMegabyte); }
