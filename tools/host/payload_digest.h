#pragma once

#include <string>
#include <vector>

// What the payload holds, as one text: each payload file's content hash, size and path, in
// payload order. It changes exactly when a file's bytes, the listing or the order change, so the
// build compiles the payload resources again then and only then.
//
// Hashing every file on every build would read the whole tree each time: a file's hash is kept in
// a cache beside the digest, with what the file system says of the file (device, inode, size,
// modification and change times), and read again only when any of those differ. The change time
// cannot be set back by a program, so a file rewritten with its old modification time is still
// read again.
std::string PayloadDigest(const std::string& treeRoot, const std::vector<std::string>& entries,
                          const std::string& cachePath);
