#pragma once

// The rules the custom-install window applies to a typed install directory, free of window
// calls: the window supplies what only the system and the user can tell through PathProbe, and
// shows the message that the verdict names.
#include <cstddef>

#include "engine/edition.h"

// The install button and the Enter key check the same things in a different order and with
// slightly different texts.
enum class PathTrigger { kInstallButton, kEnterKey };

enum class PathVerdict {
    kAccepted,
    kOverwriteDeclined,  // the user kept an existing folder: nothing is shown
    kIllegalCharacters,
    kPathMissing,
    kDiskSpace,
};

// The window's side of the checks, asked about the path as typed, each only when the rules
// reach it: CreateFolders creates folders, so it must not run for a path refused earlier.
class PathProbe {
public:
    virtual bool Exists() = 0;
    virtual bool ConfirmOverwrite() = 0;  // the existing-folder question; true on yes
    virtual bool CreateFolders() = 0;
    virtual float FreeMegabytes() = 0;

protected:
    ~PathProbe() = default;
};

// installDir holds the converted path box text (code page 936, zero-terminated within
// installDirSize bytes); its trailing backslash is trimmed in place as the trigger's rule says, so
// on kAccepted it holds the accepted directory. Every later verdict leaves it trimmed too.
// neededMegabytes is the free space the install needs (EditionInstallSpace, engine/drive_install_space.h).
PathVerdict ValidateCustomPath(PathTrigger trigger, char* installDir, size_t installDirSize, float neededMegabytes,
                               PathProbe& probe);

// The message for a refusing verdict; null for kAccepted and kOverwriteDeclined, and for
// kDiskSpace, whose text names the space the install needs (wizard/disk_space_text.h).
const wchar_t* CustomPathMessage(PathTrigger trigger, PathVerdict verdict);

// The folder browser's result as an install directory: chosen + '\' (unless chosen already ends
// with one) + productFolder ("vemtar" when empty). False, leaving out untouched, when the result
// and its terminator do not fit outSize bytes. All texts are code page 936.
bool ComposeBrowsedInstallDir(const char* chosen, const char* productFolder, char* out, size_t outSize);
