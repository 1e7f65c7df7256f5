#include "engine/registration.h"

#include "base/bounded_copy.h"
#include "base/code_page.h"
#include "engine/edition.h"
#include "engine/install_settings.h"
#include "engine/registry_snapshot.h"
#include "engine/registry_writer.h"

RegistrationFailure RegisterInstallation(const char* finalDir) {
    const RegistrationValues values = ComposeRegistrationValues(finalDir, kBuildSettings, gInstallSettings.autoRun);
    RegistrationFailure first;
    for (size_t i = 0; i < values.count; ++i) {
        const RegistrationValue& value = values.values[i];
        if (!value.fits) continue;
        const LONG error = WriteRegistryValueCounted("HKLM", RegistrationKeyPath(values, value.key), value.name,
                                                     value.data);
        if (error == ERROR_SUCCESS || first.failed || value.key == RegistrationKey::Run) continue;
        first.failed = true;
        first.key = value.key;
        first.name = value.name;
        first.error = error;
    }
    return first;
}

RegistrationFailure RegisterInstallation() {
    return RegisterInstallation(gInstallSettings.installDir);
}

bool RecordRegistration(RegistrySnapshot& snapshot) {
    const RegistrationValues values = ComposeRegistrationValues(gInstallSettings.installDir, kBuildSettings, true);
    bool recorded = values.uninstallKey[0] == L'\0' || snapshot.Record(values.uninstallKey);
    recorded = snapshot.Record(kVendorRootKeyPath) && recorded;
    recorded = snapshot.Record(kVendorProductKeyPath) && recorded;
    for (size_t i = 0; i < values.count; ++i) {
        if (values.values[i].key != RegistrationKey::Run) continue;
        recorded = snapshot.Record(RegistrationKeyPath(values, RegistrationKey::Run), values.values[i].name) && recorded;
    }
    return recorded;
}

bool DescribeRegistrationFailure(const RegistrationFailure& failure, char* out, size_t outSize) {
    char name[kRegistryNameUnits * 2];
    if (!WideToNarrow(failure.name, name, sizeof name)) name[0] = '\0';
    const char* what = failure.key == RegistrationKey::Vendor ? "vendor key " : "uninstall entry ";
    return JoinPath(out, outSize, {what, name});
}
