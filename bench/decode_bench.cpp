// Times what the payload's check costs on its own, nothing written. An edition with compressed
// blocks: the decoding of every block with its digest check; one whose files are stored as they
// are: the digest check of every file, straight from the mapped resources.
//   decode_bench.exe [THREADS]
// prints "milliseconds bytes threads result" (THREADS, for blocks: default one per processor, at
// most kMaxDecodeThreads; the stored files are checked on this thread). A result other than 0
// means a file did not come out whole or did not match.
#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "engine/path_table.h"
#include "engine/payload_block_reader.h"
#include "engine/payload_files.h"

namespace {

volatile LONG64 gBytesOut = 0;

void OnStart(void*, int32_t) {}
void OnBytes(void*, int32_t, const uint8_t*, size_t length) {
    InterlockedExchangeAdd64(&gBytesOut, LONG64(length));
}
void OnFinish(void*, int32_t, DWORD) {}

// Every stored file against its digest, as the extraction will check it before writing it.
DWORD CheckStoredFiles() {
    DWORD result = 0;
    for (int32_t i = 0; i < PayloadManifest.count; ++i) {
        const PayloadBytes payload = FindPayload(WORD(kFirstPayloadId + i), kPayloadType);
        const void* bytes = payload.bytes ? payload.bytes : "";
        if (!PayloadFileMatchesDigest(i, bytes, payload.size)) result = ERROR_CRC;
        gBytesOut += payload.size;
    }
    return result;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    unsigned threads = PayloadDecodeThreads();
    if (argc > 1) threads = unsigned(std::wcstoul(argv[1], nullptr, 10));
    if (threads == 0) threads = 1;
    if (threads > kMaxDecodeThreads) threads = kMaxDecodeThreads;
    const BlockFileSink sink = {nullptr, OnStart, OnBytes, OnFinish};
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    const bool blocks = PayloadBlocks.count > 0;
    if (!blocks) threads = 1;
    const DWORD result = blocks ? DecodeAllPayloadBlocks(threads, sink) : CheckStoredFiles();
    QueryPerformanceCounter(&end);
    const double ms = double(end.QuadPart - start.QuadPart) * 1000.0 / double(frequency.QuadPart);
    std::printf("%.1f %lld %u %lu\n", ms, static_cast<long long>(gBytesOut), threads,
                static_cast<unsigned long>(result));
    return result == 0 ? 0 : 1;
}
