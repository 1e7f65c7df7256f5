// Times the engine's extraction of every payload file into a fresh folder.
//   extract_bench.exe DIR [close] [prepare] [prefetch|touch]
// prints the milliseconds ExtractAllPayload took. Without options it runs what the program ships;
// the options switch on one way each of overlapping the file system's round trips (see
// ExtractionOptions), with "plain" running none of them.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "engine/payload_extraction.h"

namespace {

bool ReadOptions(int count, wchar_t** words, ExtractionOptions& options) {
    for (int i = 0; i < count; ++i) {
        if (std::wcscmp(words[i], L"plain") == 0) {
            options = ExtractionOptions{false, false, PrefetchMode::None};
        } else if (std::wcscmp(words[i], L"close") == 0) {
            options.closeOffThread = true;
        } else if (std::wcscmp(words[i], L"prepare") == 0) {
            options.prepareAhead = true;
        } else if (std::wcscmp(words[i], L"prefetch") == 0) {
            options.prefetch = PrefetchMode::System;
        } else if (std::wcscmp(words[i], L"touch") == 0) {
            options.prefetch = PrefetchMode::TouchOnPool;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    ExtractionOptions options;
    if (argc < 2 || !ReadOptions(argc - 2, argv + 2, options)) {
        std::fprintf(stderr, "usage: extract_bench DIR [plain] [close] [prepare] [prefetch|touch]\n");
        return 2;
    }
    // The engine takes the directory in its job form: '/' separators and a trailing '/'.
    char dir[MAX_PATH];
    const int length = WideCharToMultiByte(CP_ACP, 0, argv[1], -1, dir, MAX_PATH - 1, nullptr, nullptr);
    if (length <= 1) return 2;
    for (char* c = dir; *c; ++c)
        if (*c == '\\') *c = '/';
    const size_t end = std::strlen(dir);
    if (dir[end - 1] != '/') std::strcat(dir, "/");

    LARGE_INTEGER frequency, start, stop;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    ExtractAllPayload(dir, options);
    QueryPerformanceCounter(&stop);
    const double ms = double(stop.QuadPart - start.QuadPart) * 1000.0 / double(frequency.QuadPart);
    std::printf("%.1f\n", ms);
    return 0;
}
