// Times the engine's extraction of every payload file into a fresh folder.
//   extract_bench.exe DIR     prints the milliseconds ExtractAllPayload took
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "engine/payload_extraction.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: extract_bench DIR\n");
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
    ExtractAllPayload(dir);
    QueryPerformanceCounter(&stop);
    const double ms = double(stop.QuadPart - start.QuadPart) * 1000.0 / double(frequency.QuadPart);
    std::printf("%.1f\n", ms);
    return 0;
}
