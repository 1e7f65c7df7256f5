#pragma once

#include <cstddef>
#include <cstdint>

// Build-time path tables: a count and that many records of kPathRecordSize bytes, each a zero-terminated
// code-page-936 path relative to the install directory, with '/' separators.
constexpr size_t kPathRecordSize = 260;
using PathRecord = char[kPathRecordSize];

struct PathTable {
    int32_t count;
    const PathRecord* entries;
};

// The edition's tables. The manifest is generated from the product tree (entry i is payload
// resource kFirstPayloadId + i); the others are written by hand for the edition.
extern const PathTable PayloadManifest;
extern const PathTable StaleFileList;
// Files of earlier installations that tell this product's folders from other folders.
extern const PathTable EarlierInstallFiles;
extern const PathTable FirstInstallReports;
extern const PathTable RepeatInstallReports;
// Strings recorded in the uninstall data file (only what fits a data slot is stored).
extern const PathTable UninstallDataStrings;

// Length in bytes of the longest manifest entry.
extern const int kLongestPayloadPath;
// The bytes of every payload file together.
extern const uint64_t kPayloadTotalBytes;
// Each payload file's size in bytes, in manifest order (PayloadManifest.count entries).
extern const uint64_t kPayloadFileBytes[];

constexpr int kFirstPayloadId = 5000;
