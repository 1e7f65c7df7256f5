// Linked only into setup_with_decoder: the entry points the extraction will call, referenced so
// that the linker takes the decoder in and the variant's .text shows what it adds.
#include "engine/payload_block_reader.h"

extern "C" void* const kDecoderEntryPoints[];
extern "C" void* const kDecoderEntryPoints[] = {
    reinterpret_cast<void*>(&DecodeAllPayloadBlocks),
    reinterpret_cast<void*>(&DecodePayloadBlock),
    reinterpret_cast<void*>(&PayloadDecodeThreads),
    reinterpret_cast<void*>(&PayloadFileMatchesDigest),
};
