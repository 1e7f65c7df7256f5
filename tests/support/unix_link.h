#pragma once

// Symbolic links made and removed on the Unix side of the test prefix. Wine 8 cannot make one
// (CreateSymbolicLinkW does nothing) nor remove one to a folder, and shows a Unix link to a
// folder to Windows programs as a reparse point, as Windows shows a junction or directory link.
#include <filesystem>

namespace e2e {

// Makes link (whose folder exists) a symbolic link to target (which exists) with ln, and waits
// until Windows programs see it. False when it did not come.
bool MakeUnixLink(const std::filesystem::path& link, const std::filesystem::path& target);
// Removes path and everything below it with rm -rf, which removes a link itself and never what
// it points to, and waits until it is gone; true when nothing is at path afterwards.
bool RemoveUnixPath(const std::filesystem::path& path);

// Makes the share \\server\share, a folder of its own in the prefix's dosdevices/unc (a link there
// would be a link to Windows programs too), and waits until Windows programs reach it. False
// when it did not come.
bool MakeUncShare(const std::wstring& server, const std::wstring& share);
// Takes that share away again, and the prefix's share folder with it when it is empty.
bool RemoveUncShare(const std::wstring& server);

// Makes a chain of depth folders named name below folder (which exists) on the Unix side, where
// no path length limits it, and waits until it is there. False when it did not come.
bool MakeDeepUnixTree(const std::filesystem::path& folder, const std::wstring& name, int depth);

}  // namespace e2e
