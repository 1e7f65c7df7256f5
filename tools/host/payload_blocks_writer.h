#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/payload_block_format.h"

// The build side of the payload's digests and compressed blocks (engine/payload_block_format.h).

// What the build reads from each file's bytes: its digest (engine/file_digest.h), and whether
// it looks already compressed (64 KiB or more whose bytes are as even as random ones: at least
// 7.9 bits of entropy a byte).
struct FileFacts {
    uint64_t size = 0;
    uint64_t digest = 0;
    bool looksCompressed = false;
};
std::vector<FileFacts> ReadFileFacts(const std::string& root, const std::vector<std::string>& entries);

// The blocks for these files, in order: consecutive files until the next would take the block
// past kBlockTarget bytes or is of the other kind (already compressed or not). The same files
// give the same blocks.
std::vector<PayloadBlock> PartitionBlocks(const std::vector<FileFacts>& files);

// How a block was written: the size of its stored bytes, and whether they are its files as they
// are (kStoredBlockMark) or an LZMA stream.
struct WrittenBlock {
    uint64_t storedSize = 0;
    bool stored = false;
};
// Compresses every block (on as many threads as the machine has; each block's bytes depend only
// on its files) and writes block k to BlockFileName(folder, k), rewriting only what changed.
std::vector<WrittenBlock> WriteBlocks(const std::string& root, const std::vector<std::string>& entries,
                                      const std::vector<PayloadBlock>& blocks, const std::string& folder);
std::string BlockFileName(const std::string& folder, size_t block);

// One block of input, as the payload stores it (header and stream, or the stored form when LZMA
// does not make it 3% smaller), with a dictionary of at most dictionary bytes; what names the
// block in a failure.
std::string PackBlock(const std::string& input, uint32_t dictionary, const std::string& what);
// The stored form of a block: kStoredBlockMark, four zero bytes, the input as it is.
std::string StoredForm(const std::string& input);
// A file's bytes; stops the build when it cannot be read.
std::string ReadWhole(const std::string& path);

// The generated source of kPayloadFileDigests and PayloadBlocks.
std::string LayoutSource(const std::vector<FileFacts>& files, const std::vector<PayloadBlock>& blocks,
                         const std::vector<WrittenBlock>& written);
