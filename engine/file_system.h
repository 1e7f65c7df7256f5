#pragma once

// True when something (a file or a folder) is at path.
bool PathExists(const wchar_t* path);

// True when path names a folder (a link to a folder counts).
bool IsFolder(const wchar_t* path);

// Creates every missing folder on the way to path: each prefix that ends before a '/' first,
// then each prefix before a '\'. The last component is a folder only when path ends with a
// separator. A '/' prefix that cannot be made is logged; either pass stops at its first failure
// and returns false, with the system error code of that folder as the last error.
bool CreatePathDirectories(const wchar_t* path);
