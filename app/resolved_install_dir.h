#pragma once

#include <cstddef>

#include "app/install_dir_check.h"

// The directory checks of install_dir_check.h for a directory that depends on the current
// directory ("games", "..\..", "\games", "X:games"): checked as given, then resolved against the
// current directory once, as the system would resolve it at every use, and checked again in that
// form. The accepted directory is the resolved one, so the job removes, writes and registers the
// folder that was checked, wherever its steps run from. A fully qualified directory is checked as
// given.

// As AcceptDirectoryArgument.
DirVerdict AcceptResolvedDirectoryArgument(const wchar_t* dir, char* out, size_t outSize, int longestEntry);

// As CheckNarrowInstallDir, for a directory in place (dirSize bytes): the expanded default.
DirVerdict CheckResolvedInstallDir(char* dir, size_t dirSize, int longestEntry);
