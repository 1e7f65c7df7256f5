#pragma once

#include <cstddef>

#include "engine/install_dir_check.h"

// The one judge of an install directory, asked by every entry point: the silent modes (the
// argument, the expanded default), the wizard's default and prefill, the fast install and the
// custom-install window. The directory is checked as given, trimmed, resolved once against the
// current directory to its full form (GetFullPathNameW: "games", "..\..", "\games", "X:games",
// "C:\a\..\b") and that form checked again; the accepted directory is the full form, so the job
// removes, writes and registers exactly the folder that was judged. Then HoldInstallFolder
// (engine/held_install_folder.h) opens that folder itself.

// A wide directory from the command line; the full form goes to out (outSize bytes, code page 936).
DirVerdict JudgeDirectoryArgument(const wchar_t* dir, char* out, size_t outSize);

// A code-page-936 directory in place (dirSize bytes): replaced by its full form when accepted.
DirVerdict JudgeInstallDir(char* dir, size_t dirSize);

// The wizard's form: a fully qualified directory (the wizard has no current directory of the
// user's to resolve one against) judged in place and its folder held; the verdict of the first
// step that refuses it.
DirVerdict JudgeAndHoldInstallDir(char* dir, size_t dirSize);
