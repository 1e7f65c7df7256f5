#pragma once

// One table of install directories that name a root, in every form, and of near misses that
// name a folder below one: code-page-936 bytes as each entry point receives them. The tests of
// the silent modes' checks, the fast install's rule and the custom-install window's path rules
// all run it.
namespace root_forms {

inline const char* const kRoots[] = {
    // The current drive's root, a drive's root, trimmed, joined and resolved.
    "\\", "/", "\\   ", "D:\\", "D:", "D:/", "d:\\\\", "C:\\.", "C:\\ ", "C:\\.\\", "C:\\. ",
    "C:\\Windows\\..", "C:\\Windows\\..\\", "C:\\Games\\..\\..\\.\\", "C:/Games/../.", "\\Games\\..",
    // A share's root, and less than one.
    "\\\\server\\share", "\\\\server\\share\\", "\\\\server", "\\\\server\\share\\x\\..",
    // The device namespaces: a drive or share as above, and every other name in them.
    "\\\\?\\C:\\", "\\\\.\\C:", "\\\\?\\c:\\x\\..", "\\\\?\\UNC\\server\\share", "\\\\.\\UNC\\server\\share\\",
    "\\\\?\\unc\\server\\share\\x\\..", "\\\\?\\GLOBALROOT\\Device\\HarddiskVolume1",
    "\\\\.\\GLOBALROOT\\Device\\HarddiskVolume1\\vemtar", "\\\\?\\Volume{01234567-89ab-cdef-0123-456789abcdef}\\vemtar",
    "\\\\.\\PhysicalDrive0", "\\\\?\\", "\\\\.\\",
};

inline const char* const kFolders[] = {
    "D:\\Games", "C:\\Games\\..\\vemtar", "C:\\.vemtar", "C:\\..\\x", "\\\\server\\share\\vemtar",
    "\\\\?\\C:\\vemtar", "\\\\.\\C:\\vemtar", "\\\\?\\UNC\\server\\share\\vemtar",
    // A '\' that is the second byte of a double-byte character is no separator.
    "D:\\\xD3\x5C",
};

// Names that end in a dot, which Windows resolves to the parent for some calls and not for
// others, and "." or ".." after a device prefix, where resolution climbs past the drive: refused.
inline const char* const kDotNames[] = {
    "C:\\...", "C:\\Games\\...", "C:\\Games\\x.", "C:\\Games.\\x", "C:\\Games\\x. ",
    "\\\\.\\C:\\..\\C:\\", "\\\\.\\C:\\x\\..\\..\\C:\\", "\\\\.\\C:\\..\\D:\\x",
    "\\\\?\\C:\\x\\.\\y", "\\\\?\\UNC\\server\\share\\..\\other\\x",
};

}  // namespace root_forms
