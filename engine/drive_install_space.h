#pragma once

// The install space rule (engine/install_space.h) for this edition's payload on a real drive.
#include <cstdint>

// Bytes of one cluster on the drive of `path` (its first two characters, "D:"); 0 when the drive
// cannot be asked, which the rule then counts as the usual 4 KiB.
uint64_t DriveClusterBytes(const wchar_t* path);

// The bytes this edition's install needs on the drive of `path`.
uint64_t EditionInstallSpace(const wchar_t* path);

// What the drive of an existing folder holds free against what this edition's install needs there.
struct DriveSpace {
    bool known = false;  // false when the drive cannot be asked: the install then finds out itself
    uint64_t neededBytes = 0;
    uint64_t freeBytes = 0;
};
DriveSpace InstallDriveSpace(const wchar_t* folder);
