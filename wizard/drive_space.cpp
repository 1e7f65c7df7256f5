#include "wizard/drive_space.h"

#include <windows.h>

bool DriveIsReady(const wchar_t* path) {
    wchar_t root[4] = {};
    for (int i = 0; i < 2 && path[i] != L'\0'; ++i) root[i] = path[i];
    root[2] = L'\\';
    ULARGE_INTEGER totalFree = {};
    return GetDiskFreeSpaceExW(root, nullptr, nullptr, &totalFree) != FALSE;
}

float DriveFreeMegabytes(const wchar_t* path) {
    wchar_t drive[3] = {};
    for (int i = 0; i < 2 && path[i] != L'\0'; ++i) drive[i] = path[i];
    ULARGE_INTEGER totalFree = {};
    if (!GetDiskFreeSpaceExW(drive, nullptr, nullptr, &totalFree)) return 0.0f;
    // HighPart counts units of 4 GiB, or 4096 MiB: HighPart 1 with LowPart 1048576 gives 4097.
    const double megabytes = double(totalFree.HighPart) * 4096.0 + double(totalFree.LowPart) / 1048576.0;
    return float(megabytes);
}
