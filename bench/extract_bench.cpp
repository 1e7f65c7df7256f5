// Times the engine's extraction of every payload file into a fresh folder.
//   extract_bench.exe DIR [close] [prepare] [prefetch|touch]
// prints the milliseconds the extraction took. Without options it runs the engine's
// ExtractAllPayload, as the program does; each option switches on one way of overlapping the file
// system's round trips (bench/extraction_candidates.h) in its place.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "bench/extraction_candidates.h"
#include "engine/payload_extraction.h"

namespace {

// False for a word it does not know; candidates is true when any way was switched on.
bool ReadOptions(int count, wchar_t** words, CandidateOptions& options, bool& candidates) {
    candidates = count > 0;
    for (int i = 0; i < count; ++i) {
        if (std::wcscmp(words[i], L"close") == 0) {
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
    CandidateOptions options;
    bool candidates = false;
    if (argc < 2 || !ReadOptions(argc - 2, argv + 2, options, candidates)) {
        std::fprintf(stderr, "usage: extract_bench DIR [close] [prepare] [prefetch|touch]\n");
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
    if (candidates) {
        ExtractWithCandidates(dir, options);
    } else {
        ExtractAllPayload(dir);
    }
    QueryPerformanceCounter(&stop);
    const double ms = double(stop.QuadPart - start.QuadPart) * 1000.0 / double(frequency.QuadPart);
    std::printf("%.1f\n", ms);
    return 0;
}
