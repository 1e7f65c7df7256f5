#pragma once

#include "engine/registration_values.h"

// The registration step: the uninstall entry, the vendor key and, when gInstallSettings.autoRun,
// the Run value, all under HKLM. Failures are logged by the registry writer and passed over.
void RegisterInstallation();
