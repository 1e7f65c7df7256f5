#pragma once

// The space an install needs on its drive: every payload file in whole clusters of that drive,
// the files the job writes beside the payload, and no less than the edition's own figure. The
// wizard's free-space checks and the texts that name the figure ask this one rule, so a refused
// user is told what the check will accept.
#include <cstddef>
#include <cstdint>

// What the job writes into the install directory besides the payload files.
struct FilesBesideThePayload {
    uint64_t uninstallDataBytes;  // uninstall.dat
    uint64_t channelIdBytes;      // config\subSalesID.txt, at most the encoder's output
    uint64_t journalBytes;        // .setup-work\journal, the switch's record of its renames
};

// This edition's: the uninstall data file, the largest channel-id file the encoder can give and
// the largest journal its switch writes (a line for each payload file and stale entry moved
// aside, one for each payload file and folder put in place).
FilesBesideThePayload JobFilesBesideThePayload();

// `bytes` in whole clusters of `clusterBytes` (0 counts as 1: a file takes what it holds).
uint64_t RoundUpToCluster(uint64_t bytes, uint64_t clusterBytes);

// The bytes an install takes on a drive of `clusterBytes` clusters: each of the `count` payload
// files and each file beside them rounded up to a cluster (a file of 0 bytes takes none), and at
// least `editionMegabytes` MiB.
uint64_t InstallSpaceBytes(const uint64_t* payloadFileBytes, size_t count, const FilesBesideThePayload& beside,
                           uint64_t clusterBytes, float editionMegabytes);

// MiB as the messages write them ("42M"): rounded up, so the figure is never less than the need.
uint32_t MegabytesRoundedUp(uint64_t bytes);

// The same in MiB as the free-space checks compare it.
double BytesAsMegabytes(uint64_t bytes);
