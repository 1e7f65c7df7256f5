#pragma once

#include <string>
#include <vector>

// Every file of a product tree, relative, with '/' separators, in sorted order. The payload holds
// regular files only: a link (to a file or a folder, or dangling), any other kind of file and an
// empty folder stop the build with a message naming it (the manifest makes folders only as the
// parents of files, so an empty folder could never be installed; a product that needs one ships a
// placeholder file in it). Nothing is skipped.
std::vector<std::string> WalkProductTree(const std::string& root);
