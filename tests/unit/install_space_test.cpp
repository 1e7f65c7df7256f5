// The space an install needs on its drive, and the figure the disk-space messages name.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/edition.h"
#include "engine/install_space.h"
#include "engine/path_table.h"

namespace {

constexpr uint64_t kMiB = 1048576;
constexpr FilesBesideThePayload kNothingBeside = {0, 0, 0};

TEST(InstallSpace, RoundUpToCluster) {
    struct Case {
        uint64_t bytes, cluster, rounded;
    } cases[] = {
        {0, 4096, 0},          {1, 4096, 4096},       {4095, 4096, 4096},   {4096, 4096, 4096},
        {4097, 4096, 8192},    {832, 512, 1024},      {5, 0, 5},            {5, 1, 5},
        {(5ull << 30) + 1, 65536, (5ull << 30) + 65536},  // beyond 4 GiB
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.rounded, RoundUpToCluster(c.bytes, c.cluster)) << c.bytes << " in " << c.cluster;
}

struct SpaceCase {
    const char* name;
    std::vector<uint64_t> payload;
    FilesBesideThePayload beside;
    uint64_t cluster;
    float edition;
    uint64_t needed;
};

TEST(InstallSpace, EachFileInWholeClustersAndNoLessThanTheEditionsFigure) {
    const SpaceCase cases[] = {
        {"small files take a cluster each", {1, 1, 1}, kNothingBeside, 4096, 0.0f, 3 * 4096},
        {"empty files take none", {0, 0, 10}, kNothingBeside, 4096, 0.0f, 4096},
        {"the files beside the payload count", {4096}, {832, 500, 0}, 4096, 0.0f, 3 * 4096},
        {"the switch's journal counts", {4096}, {832, 500, 5000}, 4096, 0.0f, 5 * 4096},
        {"larger clusters need more", {1, 1}, {832, 500, 0}, 65536, 0.0f, 4 * 65536},
        {"a small product: the edition's figure", {kMiB}, {832, 500, 0}, 4096, 22.0f, 22 * kMiB},
        {"just over the figure", {22 * kMiB}, {832, 0, 0}, 4096, 22.0f, 22 * kMiB + 4096},
        {"beyond 4 GiB", {5ull << 30, 1}, kNothingBeside, 4096, 22.0f, (5ull << 30) + 4096},
        {"no files", {}, kNothingBeside, 4096, 0.0f, 0},
    };
    for (const SpaceCase& c : cases) {
        EXPECT_EQ(c.needed, InstallSpaceBytes(c.payload.data(), c.payload.size(), c.beside, c.cluster, c.edition))
            << c.name;
    }
}

// The figure is never below the need, so freeing what a message names is always enough.
TEST(InstallSpace, MegabytesRoundUp) {
    struct Case {
        uint64_t bytes;
        uint32_t megabytes;
    } cases[] = {
        {0, 0}, {1, 1}, {kMiB - 1, 1}, {kMiB, 1}, {kMiB + 1, 2}, {22 * kMiB, 22}, {5ull << 30, 5120},
    };
    for (const Case& c : cases) EXPECT_EQ(c.megabytes, MegabytesRoundedUp(c.bytes)) << c.bytes;
    EXPECT_DOUBLE_EQ(1.5, BytesAsMegabytes(kMiB + kMiB / 2));
}

// This edition: the sample payload (about 60.6 MiB of files) needs 61 MiB or a little more,
// never the 20M, 22M or 42M the old texts named.
TEST(InstallSpace, TheSampleEditionNeedsMoreThanItsBytes) {
    uint64_t sum = 0;
    for (int32_t i = 0; i < PayloadManifest.count; ++i) sum += kPayloadFileBytes[i];
    EXPECT_EQ(kPayloadTotalBytes, sum);
    const uint64_t needed = InstallSpaceBytes(kPayloadFileBytes, size_t(PayloadManifest.count),
                                              JobFilesBesideThePayload(), 4096, kNeededFreeMegabytes);
    EXPECT_GT(needed, kPayloadTotalBytes + 832);
    const uint64_t journal = JobFilesBesideThePayload().journalBytes;
    EXPECT_GT(journal, uint64_t(PayloadManifest.count) * 2 * 20);  // a line each way for every file
    EXPECT_LE(needed, kPayloadTotalBytes + uint64_t(PayloadManifest.count + 2) * 4096 + journal + 4096);
    EXPECT_GE(MegabytesRoundedUp(needed), 61u);
    EXPECT_EQ(832u, JobFilesBesideThePayload().uninstallDataBytes);
}

}  // namespace
