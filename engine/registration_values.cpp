#include "engine/registration_values.h"

#include <cstring>
#include <cwchar>

#include "engine/code_page.h"
#include "engine/uninstall_key.h"

namespace {

const wchar_t kVendorKey[] = L"SOFTWARE\\morvi\\vemtar";
const wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run\\";
const char kMainProgram[] = "\\vemtar.exe";

// Appends count bytes of text to the terminated string in out. False, leaving out as it was,
// when the result and its terminator would not fit in outSize bytes.
bool AppendBytes(char* out, size_t outSize, const char* text, size_t count) {
    const size_t length = std::strlen(out);
    if (length + count + 1 > outSize) return false;
    std::memcpy(out + length, text, count);
    out[length + count] = '\0';
    return true;
}

bool Append(char* out, size_t outSize, const char* text) {
    return AppendBytes(out, outSize, text, std::strlen(text));
}

// Builds one narrow path of up to 259 bytes from its parts; false when it would not fit.
bool ComposeNarrow(char (&out)[kNarrowPathSize], const char* const* parts, size_t partCount) {
    out[0] = '\0';
    for (size_t i = 0; i < partCount; ++i) {
        if (!Append(out, sizeof out, parts[i])) return false;
    }
    return true;
}

// "\"" dir "\" program "\"" arguments: the program part of a command is everything before its
// first space, the arguments the first space and what follows.
bool ComposeQuotedCommand(char (&out)[kNarrowPathSize], const char* installDir, const char* command) {
    const char* space = std::strchr(command, ' ');
    const size_t programLength = space ? size_t(space - command) : std::strlen(command);
    out[0] = '\0';
    return Append(out, sizeof out, "\"") && Append(out, sizeof out, installDir) && Append(out, sizeof out, "\\") &&
           AppendBytes(out, sizeof out, command, programLength) && Append(out, sizeof out, "\"") &&
           Append(out, sizeof out, command + programLength);
}

class ValueList {
public:
    explicit ValueList(RegistrationValues& values) : values_(values) { values_.count = 0; }

    void AddWide(RegistrationKey key, const wchar_t* name, const wchar_t* data, bool fits) {
        RegistrationValue& value = Next(key, name);
        value.fits = fits && CopyBounded(value.data, kRegistryDataUnits, data);
    }
    void AddNarrow(RegistrationKey key, const wchar_t* name, const char* data, bool fits) {
        RegistrationValue& value = Next(key, name);
        value.fits = fits && NarrowToWide(data, value.data, kRegistryDataUnits);
    }

private:
    RegistrationValue& Next(RegistrationKey key, const wchar_t* name) {
        RegistrationValue& value = values_.values[values_.count++];
        value.key = key;
        value.name = name;
        value.data[0] = L'\0';
        return value;
    }

    RegistrationValues& values_;
};

}  // namespace

RegistrationValues ComposeRegistrationValues(const char* installDir, const BuildSettings& build, bool autoRun) {
    RegistrationValues values;

    // The display name is at most 199 units of the key name; a longer one would name another key.
    wchar_t displayName[kRegistryNameUnits];
    const bool keyFits = NarrowToWide(build.displayName, displayName, kRegistryNameUnits) &&
                         CopyBounded(values.uninstallKey, kRegistryKeyUnits, kUninstallRoot) &&
                         std::wcslen(values.uninstallKey) + std::wcslen(displayName) < kRegistryKeyUnits;
    if (keyFits) {
        std::wcscat(values.uninstallKey, displayName);
    } else {
        values.uninstallKey[0] = L'\0';
    }

    // Every path below is composed from a directory of at most 259 bytes.
    char dir[kNarrowPathSize];
    const bool dirFits =
        strnlen(installDir, kNarrowPathSize) < kNarrowPathSize && CopyBounded(dir, sizeof dir, installDir);
    if (!dirFits) dir[0] = '\0';

    char uninstaller[kNarrowPathSize];
    const char* uninstallerParts[] = {"\"", dir, "\\", build.uninstallerFile, "\""};
    const bool uninstallerFits = dirFits && ComposeNarrow(uninstaller, uninstallerParts, 5);
    char quietUninstall[kNarrowPathSize];
    const bool quietFits = dirFits && ComposeQuotedCommand(quietUninstall, dir, build.quietUninstallCommand);
    char mainProgram[kNarrowPathSize];
    const char* mainProgramParts[] = {dir, kMainProgram};
    const bool mainProgramFits = dirFits && ComposeNarrow(mainProgram, mainProgramParts, 2);

    ValueList list(values);
    const RegistrationKey uninstall = RegistrationKey::Uninstall;
    list.AddWide(uninstall, L"DisplayName", displayName, keyFits);
    list.AddNarrow(uninstall, L"InstallLocation", dir, keyFits && dirFits);
    list.AddNarrow(uninstall, L"UninstallString", uninstaller, keyFits && uninstallerFits);
    list.AddNarrow(uninstall, L"QuietUninstallString", quietUninstall, keyFits && quietFits);
    list.AddNarrow(uninstall, L"DisplayIcon", mainProgram, keyFits && mainProgramFits);
    list.AddNarrow(RegistrationKey::Vendor, L"path", mainProgram, mainProgramFits);
    list.AddWide(uninstall, L"Publisher", build.publisherName, keyFits);
    list.AddWide(uninstall, L"URLInfoAbout", build.websiteUrl, keyFits);
    list.AddWide(uninstall, L"URLUpdateInfo", build.websiteUrl, keyFits);
    list.AddWide(uninstall, L"HelpLink", build.websiteUrl, keyFits);
    if (autoRun) {
        char runCommand[kNarrowPathSize];
        const char* runParts[] = {"\"", dir, kMainProgram, "\""};
        const bool runFits = dirFits && ComposeNarrow(runCommand, runParts, 4);
        list.AddNarrow(RegistrationKey::Run, L"vemtar", runCommand, runFits);
    }
    return values;
}

const wchar_t* RegistrationKeyPath(const RegistrationValues& values, RegistrationKey key) {
    switch (key) {
        case RegistrationKey::Uninstall:
            return values.uninstallKey;
        case RegistrationKey::Vendor:
            return kVendorKey;
        case RegistrationKey::Run:
            return kRunKey;
    }
    return kVendorKey;
}
