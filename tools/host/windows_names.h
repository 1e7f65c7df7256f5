#pragma once

#include <string>
#include <vector>

// The payload's paths judged as Windows will judge them when the installer creates them, so that
// a tree Windows cannot hold stops the build instead of every install. Paths are UTF-8, relative,
// with '/' separators.

// Why Windows cannot create a file or folder of this name (one path component), or "" when it
// can: a reserved device name (CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9, also with an extension,
// as "con.txt"), a name ending in a dot or a space (Windows drops them: "name." would become
// "name"), or a character Windows forbids in names (<>:"/\|?* and control characters).
std::string WindowsNameProblem(const std::string& name);

// The first two paths (files, or the folders on their way) that differ only in case, which
// Windows' file system ignores: the installer would write both into one file. Returns false when
// there are none.
bool FindCaseCollision(const std::vector<std::string>& paths, std::string& first, std::string& second);
