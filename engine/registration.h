#pragma once

#include "engine/registration_values.h"

// The registration step over the final-form install directory: the uninstall entry, the vendor
// key and, when gInstallSettings.autoRun, the Run value, all under HKLM. Failures are logged by
// the registry writer and passed over. Without an argument it takes gInstallSettings.installDir,
// in final form as the install job leaves it.
void RegisterInstallation(const char* finalDir);
void RegisterInstallation();
