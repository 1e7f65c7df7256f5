#include "engine/install_dir_forms.h"

#include <cstring>

#include "base/code_page.h"

namespace {

bool IsLeadByte(unsigned char b) {
    return b >= 0x81 && b <= 0xFE;
}

// The component starting at `start`, up to the next '/' (a '/' is never a trail byte in code
// page 936) or the end.
size_t ComponentEnd(const char* dir, size_t start) {
    size_t end = start;
    while (dir[end] != '\0' && dir[end] != '/') ++end;
    return end;
}

bool IsComponent(const char* dir, size_t start, size_t end, const char* name) {
    const size_t length = std::strlen(name);
    return end - start == length && std::memcmp(dir + start, name, length) == 0;
}

bool IsDriveAt(const char* dir, size_t at) { return dir[at] != '\0' && dir[at + 1] == ':'; }

size_t DriveRootEnd(const char* dir, size_t at) { return dir[at + 2] == '/' ? at + 3 : at + 2; }

// A share root takes the server and share names from `at` on; fewer of them still name no
// folder below a share.
size_t ShareRootEnd(const char* dir, size_t at) {
    for (int name = 0; name < 2 && dir[at] != '\0'; ++name) {
        at = ComponentEnd(dir, at);
        if (dir[at] == '/') ++at;
    }
    return at;
}

bool StartsWithIgnoringCase(const char* text, const char* prefix) {
    for (; *prefix != '\0'; ++text, ++prefix) {
        const char c = (*text >= 'a' && *text <= 'z') ? char(*text - 'a' + 'A') : *text;
        if (c != *prefix) return false;
    }
    return true;
}

// "\\?\" and "\\.\" in job form.
bool IsDeviceNamespace(const char* dir) {
    return dir[0] == '/' && dir[1] == '/' && (dir[2] == '?' || dir[2] == '.') && (dir[3] == '/' || dir[3] == '\0');
}

// Where the root of an absolute job-form directory ends; 0 for a relative one, kNoFolder for a
// name whose root the bytes cannot tell. The device namespaces name a drive ("\\?\C:\") or a
// share ("\\?\UNC\server\share") as the plain forms do; what else they name (GLOBALROOT,
// volumes by their id, devices) may be any volume's root.
constexpr size_t kNoFolder = ~size_t(0);

size_t RootLength(const char* dir) {
    if (IsDeviceNamespace(dir)) {
        if (dir[3] == '\0') return kNoFolder;
        if (IsDriveAt(dir, 4)) return DriveRootEnd(dir, 4);
        if (StartsWithIgnoringCase(dir + 4, "UNC/")) return ShareRootEnd(dir, 8);
        return kNoFolder;
    }
    if (IsDriveAt(dir, 0)) return DriveRootEnd(dir, 0);
    if (dir[0] != '/') return 0;
    if (dir[1] != '/') return 1;
    return ShareRootEnd(dir, 2);
}

}  // namespace

bool IsTrailByteAt(const char* s, size_t i) {
    for (size_t k = 0; k < i && s[k] != '\0'; ++k) {
        if (IsLeadByte(static_cast<unsigned char>(s[k])) && s[k + 1] != '\0') {
            if (k + 1 == i) return true;
            ++k;
        }
    }
    return false;
}

void TrimTrailingSpaces(char* dir) {
    size_t length = std::strlen(dir);
    while (length > 1 && dir[length - 1] == ' ') dir[--length] = '\0';
}

bool ToJobForm(char* dir, char* backslashForm, size_t dirSize) {
    size_t i = 0;
    for (; dir[i] != '\0' && i + 1 < dirSize; ++i) {
        const unsigned char b = static_cast<unsigned char>(dir[i]);
        if (IsLeadByte(b) && dir[i + 1] != '\0') {
            backslashForm[i] = dir[i];
            backslashForm[i + 1] = dir[i + 1];
            ++i;
            continue;
        }
        if (b == '\\' || b == '/') {
            dir[i] = '/';
            backslashForm[i] = '\\';
        } else {
            backslashForm[i] = dir[i];
        }
    }
    dir[i] = '\0';
    backslashForm[i] = '\0';
    if (i > 0 && dir[i - 1] == '/') return true;
    if (i + 1 >= dirSize) return false;
    dir[i] = '/';
    dir[i + 1] = '\0';
    return true;
}

bool NamesARoot(const char* jobForm) {
    const size_t rootLength = RootLength(jobForm);
    if (rootLength == 0) return false;
    if (rootLength == kNoFolder) return true;
    // ".." climbs no higher than the root, as the system resolves it.
    int depth = 0;
    for (size_t start = rootLength; jobForm[start] != '\0';) {
        const size_t end = ComponentEnd(jobForm, start);
        if (IsComponent(jobForm, start, end, "..")) {
            if (depth > 0) --depth;
        } else if (end > start && !IsComponent(jobForm, start, end, ".")) {
            ++depth;
        }
        start = jobForm[end] == '/' ? end + 1 : end;
    }
    return depth == 0;
}

bool HasDotName(const char* jobForm) {
    const size_t rootLength = RootLength(jobForm);
    if (rootLength == kNoFolder) return false;  // refused as a root whatever it holds
    const bool deviceForm = IsDeviceNamespace(jobForm);
    for (size_t start = rootLength; jobForm[start] != '\0';) {
        const size_t end = ComponentEnd(jobForm, start);
        const bool dotEntry = IsComponent(jobForm, start, end, ".") || IsComponent(jobForm, start, end, "..");
        // '.' is never the second byte of a double-byte character.
        if (dotEntry ? deviceForm : (end > start && jobForm[end - 1] == '.')) return true;
        start = jobForm[end] == '/' ? end + 1 : end;
    }
    return false;
}

bool IsFullyQualified(const char* dir) {
    const auto isSeparator = [](char c) { return c == '\\' || c == '/'; };
    if (IsDriveAt(dir, 0)) return isSeparator(dir[2]);
    return isSeparator(dir[0]) && isSeparator(dir[1]);
}

namespace {

// The job form of a directory as it arrives; false when it is longer than any the job takes.
bool ArrivingJobForm(const char* dir, char (&jobForm)[kInstallDirSize + 1]) {
    char backslashForm[kInstallDirSize + 1];
    size_t length = 0;
    while (length < sizeof jobForm && dir[length] != '\0') ++length;
    if (length == sizeof jobForm) return false;
    std::memcpy(jobForm, dir, length + 1);
    TrimTrailingSpaces(jobForm);
    ToJobForm(jobForm, backslashForm, sizeof jobForm);
    return true;
}

}  // namespace

bool DirectoryNamesARoot(const char* dir) {
    char jobForm[kInstallDirSize + 1];
    return !ArrivingJobForm(dir, jobForm) || NamesARoot(jobForm);
}

bool DirectoryHasDotName(const char* dir) {
    char jobForm[kInstallDirSize + 1];
    return !ArrivingJobForm(dir, jobForm) || HasDotName(jobForm);
}

void ToFinalForm(char* dir) {
    size_t length = std::strlen(dir);
    for (size_t i = 0; i < length; ++i)
        if (dir[i] == '/') dir[i] = '\\';
    if (length > 0 && dir[length - 1] == '\\' && !IsTrailByteAt(dir, length - 1)) dir[length - 1] = '\0';
}

void BlankQuestionMarks(char* text) {
    for (; *text != '\0'; ++text)
        if (*text == '?') *text = ' ';
}

InstallDirForms MakeInstallDirForms(const char (&incoming)[kInstallDirSize]) {
    InstallDirForms forms;
    char dir[kInstallDirSize];
    std::memcpy(dir, incoming, kInstallDirSize);
    dir[kInstallDirSize - 1] = '\0';
    TrimTrailingSpaces(dir);
    char backslashForm[kInstallDirSize];
    ToJobForm(dir, backslashForm, kInstallDirSize);
    std::memcpy(forms.jobForm, dir, kInstallDirSize);
    std::memcpy(forms.finalForm, dir, kInstallDirSize);
    ToFinalForm(forms.finalForm);
    NarrowToWide(backslashForm, forms.wide, kInstallDirSize);
    NarrowToWide(forms.finalForm, forms.wideFinalForm, kInstallDirSize);
    return forms;
}
