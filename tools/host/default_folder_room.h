#pragma once

#include <cstddef>
#include <string>

// The room the installer's default folder leaves for a payload path. A silent install into the
// default folder refuses (exit code 87) a payload whose longest path does not fit under it, so a
// tree with such a path must not build. The answer comes from the program's own rules, compiled
// here: the default folder's expansion (app/default_install_dir_rules.h) and the directory check
// the silent modes apply to it (engine/install_dir_check.h), so the two can never disagree.
struct DefaultFolderRoom {
    std::string folder;        // the longest expanded default folder, as Windows shows it
    size_t longestPathBytes;   // the longest payload path (code page 936 bytes) it accepts
};

// The tightest of the default folders the edition can get: with the program-files folder of a
// 32-bit program on 64-bit Windows ("C:\Program Files (x86)"), of 32-bit Windows ("C:\Program
// Files"), and without the variable (the edition's fallback folder). defaultDir is the edition's
// default folder before expansion, both in code page 936.
DefaultFolderRoom TightestDefaultFolderRoom(const std::string& defaultDir, const std::string& fallbackDir);
