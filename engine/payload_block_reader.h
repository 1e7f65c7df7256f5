#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "engine/payload_blocks.h"

// The edition's compressed payload as the program carries it: block k is resource
// kFirstPayloadId + k of type VEMTAR_BLOCK_RESOURCE_TYPE, decoded against the manifest's sizes
// and digests (engine/path_table.h, engine/payload_block_format.h). An edition whose files are
// stored as they are has no blocks (PayloadBlocks.count 0); its files are checked with
// PayloadFileMatchesDigest.

// The most threads that decode at once, whatever the machine has: each holds a dictionary of at
// most kMaxBlockDictionary bytes and 16 KB of model, so the decoders together never hold more
// than 64.1 MiB, well within a 32-bit process.
constexpr unsigned kMaxDecodeThreads = 8;

// Decodes block k of the edition into sink (engine/payload_blocks.h). A block the program does
// not carry fails every file of it with ERROR_CRC, as a cut download does.
DWORD DecodePayloadBlock(int32_t block, const BlockFileSink& sink);

// The processors of this machine, between 1 and kMaxDecodeThreads.
unsigned PayloadDecodeThreads();

// Decodes every block of the edition on threads threads (this one among them; at most
// kMaxDecodeThreads), each taking the next block not yet taken in PayloadBlocks.decodeOrder: the
// sink is called from several threads at once, for the files of different blocks. Returns 0 when every file came out
// whole and matched, else one failed file's error.
DWORD DecodeAllPayloadBlocks(unsigned threads, const BlockFileSink& sink);

// True when size bytes at bytes are payload file index's bytes by its digest.
bool PayloadFileMatchesDigest(int32_t file, const void* bytes, size_t size);
