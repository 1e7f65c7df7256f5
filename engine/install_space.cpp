#include "engine/install_space.h"

#include "engine/channel_id_rules.h"
#include "engine/path_table.h"
#include "engine/uninstall_data_layout.h"

#include <cstring>

namespace {

constexpr uint64_t kMegabyte = 1048576;

}  // namespace

namespace {

// A journal line: kind, space, up to ten digits, space, the path, CR LF; two bytes a unit.
uint64_t JournalLineBytes(const char* path) {
    return 2 * (2 + 10 + 1 + uint64_t(strnlen(path, kPathRecordSize)) + 2);
}

uint64_t LargestJournalBytes() {
    uint64_t bytes = 4 * JournalLineBytes("");  // the folder's owner, placed, kept
    for (int32_t i = 0; i < PayloadManifest.count; ++i)
        bytes += 3 * JournalLineBytes(PayloadManifest.entries[i]);  // aside, a folder made, placed
    for (int32_t i = 0; i < StaleFileList.count; ++i) bytes += JournalLineBytes(StaleFileList.entries[i]);
    return bytes + JournalLineBytes("uninstall.dat");
}

}  // namespace

FilesBesideThePayload JobFilesBesideThePayload() {
    return FilesBesideThePayload{kUninstallDataSize, uint64_t(kEncoderBufferSize), LargestJournalBytes()};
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
    total += RoundUpToCluster(beside.journalBytes, clusterBytes);
    const double edition = double(editionMegabytes) * double(kMegabyte);
    return double(total) < edition ? uint64_t(edition) : total;
}

uint32_t MegabytesRoundedUp(uint64_t bytes) {
    return uint32_t(bytes / kMegabyte + (bytes % kMegabyte != 0));
}

double BytesAsMegabytes(uint64_t bytes) { return double(bytes) / double(kMegabyte); }
