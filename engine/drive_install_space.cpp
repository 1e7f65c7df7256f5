#include "engine/drive_install_space.h"

#include <windows.h>

#include "engine/edition.h"
#include "engine/install_space.h"
#include "engine/path_table.h"

namespace {

// What NTFS and exFAT give a drive of the sizes in use; a drive that cannot be asked is
// refused elsewhere, and this keeps the figure in the messages sensible meanwhile.
constexpr uint64_t kUsualClusterBytes = 4096;

}  // namespace

uint64_t DriveClusterBytes(const wchar_t* path) {
    wchar_t root[4] = {};
    for (int i = 0; i < 2 && path[i] != L'\0'; ++i) root[i] = path[i];
    root[2] = L'\\';
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
    if (!GetDiskFreeSpaceW(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters)) return 0;
    return uint64_t(sectorsPerCluster) * bytesPerSector;
}

uint64_t EditionInstallSpace(const wchar_t* path) {
    uint64_t cluster = DriveClusterBytes(path);
    if (cluster == 0) cluster = kUsualClusterBytes;
    return InstallSpaceBytes(kPayloadFileBytes, size_t(PayloadManifest.count), JobFilesBesideThePayload(), cluster,
                             kNeededFreeMegabytes);
}

DriveSpace InstallDriveSpace(const wchar_t* folder) {
    DriveSpace space;
    ULARGE_INTEGER freeToCaller = {};
    if (!GetDiskFreeSpaceExW(folder, &freeToCaller, nullptr, nullptr)) return space;
    space.known = true;
    space.freeBytes = freeToCaller.QuadPart;
    space.neededBytes = EditionInstallSpace(folder);
    return space;
}
