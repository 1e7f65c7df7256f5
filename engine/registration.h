#pragma once

#include "engine/registration_values.h"

// The first value of the uninstall entry or the vendor key that could not be written: without
// them inventory tools and the product's own programs do not find the installation. A Run value
// that cannot be written only loses the start with Windows.
struct RegistrationFailure {
    bool failed = false;
    RegistrationKey key = RegistrationKey::Uninstall;
    const wchar_t* name = L"";
    LONG error = ERROR_SUCCESS;
};

// The registration step over the final-form install directory: the uninstall entry, the vendor
// key and, when gInstallSettings.autoRun, the Run value, all under HKLM. Failures are logged by
// the registry writer and every value is still tried. Without an argument it takes
// gInstallSettings.installDir, in final form as the install job leaves it.
RegistrationFailure RegisterInstallation(const char* finalDir);
RegistrationFailure RegisterInstallation();

// The keys and values RegisterInstallation writes, recorded as they are now (registry_snapshot.h).
class RegistrySnapshot;
bool RecordRegistration(RegistrySnapshot& snapshot);

// "<what> <value name>" for the log's and debugger's line, code page 936; false when it does not fit.
bool DescribeRegistrationFailure(const RegistrationFailure& failure, char* out, size_t outSize);
