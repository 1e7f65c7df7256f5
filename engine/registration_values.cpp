#include "engine/registration_values.h"

#include <cstring>
#include <cwchar>

#include "base/bounded_copy.h"
#include "base/code_page.h"
#include "engine/edition.h"
#include "engine/quoted_command.h"
#include "engine/uninstall_key.h"

namespace {

const wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run\\";

// Fills the array without checking its end, so the calls below must match kMaxRegistrationValues:
// ten values, and the Run value as the eleventh. Another value needs a larger constant.
class ValueList {
public:
    explicit ValueList(RegistrationValues& values) : values_(values) { values_.count = 0; }

    void AddWide(RegistrationKey key, const wchar_t* name, const wchar_t* data, bool fits) {
        RegistrationValue& value = Next(key, name);
        // fits is tested first because data may be a buffer that was never filled; the stored text
        // then stays empty.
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
        // Only the pointer is kept, so a name must outlive the list; the callers pass string
        // literals.
        value.name = name;
        value.data[0] = L'\0';
        return value;
    }

    RegistrationValues& values_;
};

}  // namespace

RegistrationValues ComposeRegistrationValues(const char* installDir, const BuildSettings& build, bool autoRun) {
    RegistrationValues values;

    // The display name must fit kRegistryNameUnits; a longer one would name another key.
    wchar_t displayName[kRegistryNameUnits];
    const bool keyFits = NarrowToWide(build.displayName, displayName, kRegistryNameUnits) &&
                         CopyBounded(values.uninstallKey, kRegistryKeyUnits, kUninstallRoot) &&
                         std::wcslen(values.uninstallKey) + std::wcslen(displayName) < kRegistryKeyUnits;
    if (keyFits) {
        std::wcscat(values.uninstallKey, displayName);
    } else {
        values.uninstallKey[0] = L'\0';
    }

    // Every path below is composed from a directory that fits kNarrowPathSize.
    char dir[kNarrowPathSize];
    const bool dirFits =
        strnlen(installDir, kNarrowPathSize) < kNarrowPathSize && CopyBounded(dir, sizeof dir, installDir);
    if (!dirFits) dir[0] = '\0';

    char uninstaller[kNarrowPathSize];
    const bool uninstallerFits =
        dirFits && JoinPath(uninstaller, sizeof uninstaller, {"\"", dir, "\\", build.uninstallerFile, "\""});
    char quietUninstall[kNarrowPathSize];
    const bool quietFits =
        dirFits && QuoteProgramCommand(quietUninstall, sizeof quietUninstall, dir, "\\", build.quietUninstallCommand);
    char mainProgram[kNarrowPathSize];
    const bool mainProgramFits = dirFits && JoinPath(mainProgram, sizeof mainProgram, {dir, "\\", kProductProgramName});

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
        const bool runFits =
            dirFits && JoinPath(runCommand, sizeof runCommand, {"\"", dir, "\\", kProductProgramName, "\""});
        list.AddNarrow(RegistrationKey::Run, EDITION_RUN_VALUE_NAME, runCommand, runFits);
    }
    return values;
}

const wchar_t* RegistrationKeyPath(const RegistrationValues& values, RegistrationKey key) {
    switch (key) {
        case RegistrationKey::Uninstall:
            // Points into values, so it is valid only as long as that object.
            return values.uninstallKey;
        case RegistrationKey::Vendor:
            return kVendorProductKeyPath;
        case RegistrationKey::Run:
            return kRunKey;
    }
    return kVendorProductKeyPath;
}
