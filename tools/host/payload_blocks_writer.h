#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/payload_block_format.h"

// The build side of the payload's digests and compressed blocks (engine/payload_block_format.h).

// Each file's digest (engine/file_digest.h), in the order given.
std::vector<uint64_t> FileDigests(const std::string& root, const std::vector<std::string>& entries);

// The blocks for files of these sizes, in order: consecutive files until the next would take the
// block past kBlockTarget bytes. The same sizes give the same blocks.
std::vector<PayloadBlock> PartitionBlocks(const std::vector<uint64_t>& sizes);

// Compresses every block (on as many threads as the machine has; each block's bytes depend only
// on its files) and writes block k to BlockFileName(folder, k), rewriting only what changed.
void WriteBlocks(const std::string& root, const std::vector<std::string>& entries,
                 const std::vector<PayloadBlock>& blocks, const std::string& folder);
std::string BlockFileName(const std::string& folder, size_t block);

// One block of input, as the payload stores it (header and stream), with a dictionary of at most
// dictionary bytes; what names the block in a failure.
std::string CompressBlock(const std::string& input, uint32_t dictionary, const std::string& what);
// A file's bytes; stops the build when it cannot be read.
std::string ReadWhole(const std::string& path);

// The generated source of kPayloadFileDigests and PayloadBlocks (files of these sizes).
std::string LayoutSource(const std::vector<uint64_t>& digests, const std::vector<uint64_t>& sizes,
                         const std::vector<PayloadBlock>& blocks);
