#include "engine/payload_blocks.h"

#include "engine/file_digest.h"

extern "C" {
#include "LzmaDec.h"
}

namespace {

// Output handed to the sink at a time: large enough that writing a file takes few calls, small
// enough that the bytes are still in the processor's cache when the sink writes them.
constexpr SizeT kDecodeStep = 256u * 1024;
// The literal context and position bits a model may have: 28 KB of model at most.
constexpr unsigned kMaxLiteralBits = 4;

void* AllocateForDecoder(void*, size_t size) {
    return HeapAlloc(GetProcessHeap(), 0, size);
}
void FreeForDecoder(void*, void* address) {
    if (address) HeapFree(GetProcessHeap(), 0, address);
}
ISzAlloc gDecoderHeap = {AllocateForDecoder, FreeForDecoder};

// Walks the block's files as their bytes come out: starts each, feeds its digest, and finishes
// it when its last byte is out. The block's last file is finished only when the stream has been
// seen to end where it should: a cut or lengthened block never counts as written.
class BlockCursor {
public:
    BlockCursor(const EncodedBlock& input, const BlockFileSink& sink)
        : input_(input), sink_(sink), file_(input.firstFile), end_(input.firstFile + input.fileCount) {}

    // Hands bytes to the files in order; false when more come out than the files hold.
    bool Take(const uint8_t* data, size_t length) {
        while (length > 0) {
            FinishCompleteFiles(end_ - 1);
            if (file_ >= end_ || left_ == 0) return false;  // only the last file, full, is left
            const size_t take = left_ < length ? size_t(left_) : length;
            sink_.bytes(sink_.context, file_, data, take);
            digest_.Add(data, take);
            left_ -= take;
            data += take;
            length -= take;
        }
        FinishCompleteFiles(end_ - 1);
        return true;
    }

    // After the stream: with error 0 the files left are finished by their digests, else every
    // file not finished yet gets error. Returns the block's result.
    DWORD Close(DWORD error) {
        if (error == 0) FinishCompleteFiles(end_);
        for (; file_ < end_; ++file_, started_ = false) {
            sink_.finish(sink_.context, file_, error);
            if (result_ == 0) result_ = error;
        }
        return result_;
    }

private:
    // Starts the next files and finishes those whose bytes are all out, up to (not including) limit.
    void FinishCompleteFiles(int32_t limit) {
        for (; file_ < end_; ++file_) {
            if (!started_) {
                sink_.start(sink_.context, file_);
                started_ = true;
                left_ = input_.fileSizes[file_];
                digest_ = FileDigest();
            }
            if (left_ > 0 || file_ >= limit) return;
            const DWORD result = digest_.Value() == input_.fileDigests[file_] ? 0 : ERROR_CRC;
            sink_.finish(sink_.context, file_, result);
            if (result_ == 0) result_ = result;
            started_ = false;
        }
    }

    const EncodedBlock& input_;
    const BlockFileSink& sink_;
    int32_t file_, end_;
    bool started_ = false;
    uint64_t left_ = 0;
    FileDigest digest_;
    DWORD result_ = 0;
};

// The block's decoder: the model, and a dictionary no larger than the block needs.
class BlockDecoder {
public:
    ~BlockDecoder() {
        LzmaDec_FreeProbs(&state_, &gDecoderHeap);
        FreeForDecoder(nullptr, dictionary_);
    }

    // 0, or why the block cannot be decoded.
    DWORD Open(const uint8_t* header, uint64_t blockSize) {
        if (LzmaProps_Decode(&props_, header, LZMA_PROPS_SIZE) != SZ_OK) return ERROR_CRC;
        // No build makes a larger dictionary or model (lc 3, lp 0): a damaged header must not
        // ask for gigabytes, or for the 6 MB of model that lc 8 and lp 4 would take.
        if (props_.dicSize > kMaxBlockDictionary || props_.lc + props_.lp > kMaxLiteralBits) return ERROR_CRC;
        const SizeT size = blockSize < props_.dicSize ? SizeT(blockSize) : SizeT(props_.dicSize);
        if (LzmaDec_AllocateProbs(&state_, header, LZMA_PROPS_SIZE, &gDecoderHeap) != SZ_OK)
            return ERROR_NOT_ENOUGH_MEMORY;
        dictionary_ = static_cast<Byte*>(AllocateForDecoder(nullptr, size));
        if (!dictionary_) return ERROR_NOT_ENOUGH_MEMORY;
        // The stream never refers back past its start, so a block smaller than its dictionary
        // needs only its own size: the dictionary then never wraps.
        state_.dic = dictionary_;
        state_.dicBufSize = size;
        LzmaDec_Init(&state_);
        return 0;
    }

    // Decodes every byte of the block from stream, handing them to cursor; 0 or ERROR_CRC.
    DWORD Run(const uint8_t* stream, size_t streamSize, uint64_t blockSize, BlockCursor& cursor) {
        uint64_t produced = 0;
        size_t used = 0;
        while (produced < blockSize) {
            if (state_.dicPos == state_.dicBufSize) state_.dicPos = 0;
            const SizeT from = state_.dicPos;
            SizeT want = state_.dicBufSize - from;
            if (want > kDecodeStep) want = kDecodeStep;
            if (want > blockSize - produced) want = SizeT(blockSize - produced);
            const bool last = produced + want == blockSize;
            SizeT inLength = streamSize - used;
            ELzmaStatus status;
            const SRes decoded = LzmaDec_DecodeToDic(&state_, from + want, stream + used, &inLength,
                                                     last ? LZMA_FINISH_END : LZMA_FINISH_ANY, &status);
            used += inLength;
            const SizeT got = state_.dicPos - from;
            if (got > 0 && !cursor.Take(dictionary_ + from, got)) return ERROR_CRC;
            produced += got;
            if (decoded != SZ_OK || got == 0) return ERROR_CRC;  // damaged, or cut short
            if (last && produced == blockSize && !EndedWell(status)) return ERROR_CRC;
        }
        // Bytes after the end are damage too: the build writes none.
        return used == streamSize ? 0 : ERROR_CRC;
    }

private:
    static bool EndedWell(ELzmaStatus status) {
        return status == LZMA_STATUS_MAYBE_FINISHED_WITHOUT_MARK || status == LZMA_STATUS_FINISHED_WITH_MARK;
    }

    CLzmaDec state_ = {};
    CLzmaProps props_ = {};
    Byte* dictionary_ = nullptr;
};

// A stored block's files, straight from its bytes; 0 or ERROR_CRC.
DWORD CopyStored(const uint8_t* stored, size_t storedSize, uint64_t blockSize, BlockCursor& cursor) {
    for (size_t i = 1; i < kBlockHeaderSize; ++i)
        if (stored[i] != 0) return ERROR_CRC;
    if (storedSize - kBlockHeaderSize != blockSize) return ERROR_CRC;
    for (size_t at = kBlockHeaderSize; at < storedSize; at += kDecodeStep) {
        const size_t length = storedSize - at < kDecodeStep ? storedSize - at : kDecodeStep;
        if (!cursor.Take(stored + at, length)) return ERROR_CRC;
    }
    return 0;
}

uint64_t BlockSize(const EncodedBlock& input) {
    uint64_t total = 0;
    for (int32_t i = 0; i < input.fileCount; ++i) total += input.fileSizes[input.firstFile + i];
    return total;
}

}  // namespace

DWORD DecodeBlock(const EncodedBlock& input, const BlockFileSink& sink) {
    BlockCursor cursor(input, sink);
    if (input.storedSize < kBlockHeaderSize) return cursor.Close(ERROR_CRC);
    const uint64_t blockSize = BlockSize(input);
    if (blockSize == 0) return cursor.Close(0);  // files of no bytes only: nothing to decode
    if (input.stored[0] == kStoredBlockMark)
        return cursor.Close(CopyStored(input.stored, input.storedSize, blockSize, cursor));
    BlockDecoder decoder;
    DWORD error = decoder.Open(input.stored, blockSize);
    if (error == 0)
        error = decoder.Run(input.stored + kBlockHeaderSize, input.storedSize - kBlockHeaderSize, blockSize, cursor);
    return cursor.Close(error);
}
