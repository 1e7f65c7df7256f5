/*
 * Composes the whole list of registration values first, then writes it in order, each value under
 * the path its key selects.
 */
#include "engine/registration.h"

#include "engine/install_settings.h"
#include "engine/registry_writer.h"

void RegisterInstallation(const char* finalDir) {
    const RegistrationValues values = ComposeRegistrationValues(finalDir, kBuildSettings, gInstallSettings.autoRun);
    for (size_t i = 0; i < values.count; ++i) {
        const RegistrationValue& value = values.values[i];
        // One value that does not fit does not stop the others.
        if (!value.fits) continue;
        WriteRegistryValue("HKLM", RegistrationKeyPath(values, value.key), value.name, value.data);
    }
}

void RegisterInstallation() {
    RegisterInstallation(gInstallSettings.installDir);
}
