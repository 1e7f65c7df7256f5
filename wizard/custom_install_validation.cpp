#include "wizard/custom_install_validation.h"

#include <cstring>

#include "edition_values.h"
#include "engine/install_dir_forms.h"
#include "wizard/wizard_texts.h"

namespace {

// The folder a browsed place gets when the caller names none: the edition's fallback folder's.
constexpr char kDefaultProductFolder[] = EDITION_FALLBACK_PRODUCT_FOLDER;
// Bytes before this index may hold the drive's colon and backslash.
constexpr size_t kFirstCheckedByte = 3;
// "C:\a\" with its 5 bytes is the shortest path trimmed on Enter; the root "C:\" keeps its
// backslash.
constexpr size_t kEnterTrimMinLength = 5;

size_t BoundedLength(const char* text, size_t size) {
    size_t length = 0;
    while (length < size && text[length] != '\0') ++length;
    return length;
}

void TrimTrailingBackslash(PathTrigger trigger, char* dir, size_t size) {
    const size_t length = BoundedLength(dir, size);
    // A length equal to size means that no terminator was found, so the last byte need not be the
    // end of the text.
    if (length == 0 || length == size || dir[length - 1] != '\\') return;
    if (trigger == PathTrigger::kEnterKey) {
        if (length >= kEnterTrimMinLength) dir[length - 1] = '\0';
        return;
    }
    // A byte of 0x80 or more before it leads a double-byte character whose second byte is '\'.
    if (length >= 2 && static_cast<unsigned char>(dir[length - 2]) >= 0x80) return;
    // One backslash goes at most. "C:\" becomes "C:", which IsDrivePath then refuses as too short.
    dir[length - 1] = '\0';
}

bool HasIllegalCharacters(const char* dir, size_t size) {
    const size_t length = BoundedLength(dir, size);
    // Starting at index 3 passes the colon of "C:\a" but catches the one in "C:\a:b". Staying
    // below the length matters too, as strchr would also match a terminating zero.
    for (size_t i = kFirstCheckedByte; i < length; ++i)
        if (std::strchr("\"*/:<>?|", dir[i]) != nullptr) return true;
    return false;
}

// A drive letter's path below its root: "X:\" followed by a folder. The root itself is refused
// in every form ("C:\.", "C:\ ", "C:\Windows\.."), as the job would remove its stale folders
// there, and so is a name ending in a dot ("C:\Games\..."), which names the parent for some calls.
bool IsDrivePath(const char* dir, size_t size) {
    return BoundedLength(dir, size) > kFirstCheckedByte && dir[1] == ':' && dir[2] == '\\' &&
           !DirectoryNamesARoot(dir) && !DirectoryHasDotName(dir);
}

PathVerdict CheckInstallButton(char* dir, size_t size, float needed, PathProbe& probe) {
    // Checked before CreateFolders, so a path like "D:\a?b" is refused without creating anything.
    if (HasIllegalCharacters(dir, size)) return PathVerdict::kIllegalCharacters;
    if (!IsDrivePath(dir, size) || !probe.CreateFolders()) return PathVerdict::kPathMissing;
    // Exactly the needed amount is enough; only less is refused.
    if (probe.FreeMegabytes() < needed) return PathVerdict::kDiskSpace;
    return PathVerdict::kAccepted;
}

PathVerdict CheckEnterKey(char* dir, size_t size, float needed, PathProbe& probe) {
    // With this order "xy\a*b" is reported as kPathMissing, while the install button reports
    // kIllegalCharacters for it.
    if (!IsDrivePath(dir, size) || !probe.CreateFolders()) return PathVerdict::kPathMissing;
    if (HasIllegalCharacters(dir, size)) return PathVerdict::kIllegalCharacters;
    if (probe.FreeMegabytes() < needed) return PathVerdict::kDiskSpace;
    return PathVerdict::kAccepted;
}

}  // namespace

PathVerdict ValidateCustomPath(PathTrigger trigger, char* installDir, size_t installDirSize, float neededMegabytes,
                               PathProbe& probe) {
    // With a size of 0 the index below would wrap round.
    if (installDirSize == 0) return PathVerdict::kPathMissing;
    installDir[installDirSize - 1] = '\0';
    TrimTrailingBackslash(trigger, installDir, installDirSize);
    // A new folder raises no question. Declining ends here, before any folder is created.
    if (probe.Exists() && !probe.ConfirmOverwrite()) return PathVerdict::kOverwriteDeclined;
    return trigger == PathTrigger::kInstallButton
               ? CheckInstallButton(installDir, installDirSize, neededMegabytes, probe)
               : CheckEnterKey(installDir, installDirSize, neededMegabytes, probe);
}

const wchar_t* CustomPathMessage(PathTrigger trigger, PathVerdict verdict) {
    const bool button = trigger == PathTrigger::kInstallButton;
    switch (verdict) {
        case PathVerdict::kIllegalCharacters: return button ? kIllegalPathText : kIllegalPathEnterText;
        case PathVerdict::kPathMissing: return kPathMissingAgainText;
        case PathVerdict::kDiskSpace:  // its text names the space needed: ComposeDiskSpaceText
        case PathVerdict::kAccepted:
        case PathVerdict::kOverwriteDeclined: break;
    }
    return nullptr;
}

bool ComposeBrowsedInstallDir(const char* chosen, const char* productFolder, char* out, size_t outSize) {
    const char* folder = productFolder && productFolder[0] != '\0' ? productFolder : kDefaultProductFolder;
    const size_t chosenLength = std::strlen(chosen);
    // The test for an empty text also keeps the index from running below zero.
    const bool needsSeparator = chosenLength == 0 || chosen[chosenLength - 1] != '\\';
    const size_t folderLength = std::strlen(folder);
    const size_t total = chosenLength + (needsSeparator ? 1 : 0) + folderLength;
    // Equality fails too, as the terminator needs a byte: "D:\apps" and "vemtar" make 7 + 1 + 6 =
    // 14 and need 15 bytes.
    if (total >= outSize) return false;
    // memcpy requires that out overlaps neither of the two inputs.
    std::memcpy(out, chosen, chosenLength);
    size_t at = chosenLength;
    if (needsSeparator) out[at++] = '\\';
    std::memcpy(out + at, folder, folderLength);
    out[total] = '\0';
    return true;
}
