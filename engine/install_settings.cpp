/*
 * Defines the process-wide settings record, starting from the built-in directory.
 */
#include "engine/install_settings.h"

#include "engine/edition.h"

InstallSettings gInstallSettings(kDefaultInstallDir);
