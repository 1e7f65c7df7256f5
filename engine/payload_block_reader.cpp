#include "engine/payload_block_reader.h"

#include "base/handles.h"
#include "engine/file_digest.h"
#include "engine/path_table.h"

namespace {

const wchar_t kBlockType[] = L"" VEMTAR_BLOCK_RESOURCE_TYPE;

// Block k's bytes as the image maps them; none when the program does not carry it.
EncodedBlock BlockOfEdition(int32_t block) {
    const PayloadBlock& range = PayloadBlocks.blocks[block];
    EncodedBlock input = {nullptr, 0, range.firstFile, range.fileCount, kPayloadFileBytes, kPayloadFileDigests};
    HMODULE self = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(self, MAKEINTRESOURCEW(kFirstPayloadId + block), kBlockType);
    HGLOBAL loaded = found ? LoadResource(self, found) : nullptr;
    if (!loaded) return input;
    input.stored = static_cast<const uint8_t*>(LockResource(loaded));
    input.storedSize = input.stored ? SizeofResource(self, found) : 0;
    return input;
}

// What the decoding threads share: the next block to take and the first failure.
struct DecodeWork {
    const BlockFileSink* sink;
    volatile LONG nextBlock;
    volatile LONG result;
};

DWORD WINAPI DecodeBlocksThread(void* parameter) {
    DecodeWork& work = *static_cast<DecodeWork*>(parameter);
    for (LONG taken; (taken = InterlockedIncrement(&work.nextBlock) - 1) < PayloadBlocks.count;) {
        const DWORD result = DecodePayloadBlock(PayloadBlocks.decodeOrder[taken], *work.sink);
        if (result != 0) InterlockedCompareExchange(&work.result, LONG(result), 0);
    }
    return 0;
}

}  // namespace

DWORD DecodePayloadBlock(int32_t block, const BlockFileSink& sink) {
    // Blocks are the edition's own numbers; a caller past them is a fault, not damage.
    if (block < 0 || block >= PayloadBlocks.count) return ERROR_INVALID_PARAMETER;
    return DecodeBlock(BlockOfEdition(block), sink);
}

unsigned PayloadDecodeThreads() {
    SYSTEM_INFO system = {};
    GetNativeSystemInfo(&system);
    const unsigned processors = system.dwNumberOfProcessors > 0 ? system.dwNumberOfProcessors : 1;
    return processors < kMaxDecodeThreads ? processors : kMaxDecodeThreads;
}

DWORD DecodeAllPayloadBlocks(unsigned threads, const BlockFileSink& sink) {
    DecodeWork work = {&sink, 0, 0};
    if (threads > kMaxDecodeThreads) threads = kMaxDecodeThreads;
    ScopedHandle helpers[kMaxDecodeThreads];
    for (unsigned i = 1; i < threads; ++i)
        // A thread that cannot start leaves its share to the others.
        helpers[i].Reset(CreateThread(nullptr, 0, DecodeBlocksThread, &work, 0, nullptr));
    DecodeBlocksThread(&work);
    for (unsigned i = 1; i < threads; ++i)
        if (helpers[i].IsValid()) WaitForSingleObject(helpers[i].Get(), INFINITE);
    return DWORD(work.result);
}

bool PayloadFileMatchesDigest(int32_t file, const void* bytes, size_t size) {
    if (file < 0 || file >= PayloadManifest.count) return false;
    return size == kPayloadFileBytes[file] && DigestOf(bytes, size) == kPayloadFileDigests[file];
}
