#pragma once

// Free space, in MiB, of the drive named by the first two characters of path ("D:"): all free
// bytes of the volume, not the caller's quota. 0 when the query fails.
float DriveFreeMegabytes(const wchar_t* path);

// Whether the drive named by the first two characters of path exists and is ready: a missing
// drive ("Q:") or an empty card reader is a path to correct, not a drive to clear.
bool DriveIsReady(const wchar_t* path);
