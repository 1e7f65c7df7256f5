#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "engine/payload_block_format.h"

// Decoding the compressed payload's blocks (engine/payload_block_format.h). Every byte that
// comes out is checked against the digest the build made of its file (engine/file_digest.h)
// before the file counts as written.

// What a block's decoding tells its receiver, for each file of the block in manifest order.
// The functions are called on the decoding thread; blocks decoded at once call them from
// several threads, each for the files of its own block.
struct BlockFileSink {
    void* context;
    // Before the file's first byte; also for a file of no bytes.
    void (*start)(void* context, int32_t file);
    // The next bytes of the file, length > 0; valid only during the call.
    void (*bytes)(void* context, int32_t file, const uint8_t* data, size_t length);
    // Once for every file of the block, started or not: 0 when every byte came out and matched
    // the file's digest, else why not (ERROR_CRC: a damaged or cut stream, or a mismatch).
    void (*finish)(void* context, int32_t file, DWORD result);
};

// One block and the tables it is decoded against, indexed by manifest index.
struct EncodedBlock {
    const uint8_t* stored;  // as engine/payload_block_format.h lays them out
    size_t storedSize;
    int32_t firstFile;
    int32_t fileCount;
    const uint64_t* fileSizes;
    const uint64_t* fileDigests;
};

// Decodes one block, handing every file's bytes to sink as they come out. Returns 0 when every
// file of the block was whole and matched, else the first file's error. Pure: no resources, no
// files; it allocates the dictionary and the model for the time of the call.
DWORD DecodeBlock(const EncodedBlock& input, const BlockFileSink& sink);
