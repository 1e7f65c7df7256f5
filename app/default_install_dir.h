#pragma once

#include "app/default_install_dir_rules.h"

// ExpandInstallDirTemplate on gInstallSettings.installDir with the process environment and
// current directory. Returns false, leaving installDir unchanged, when the result does not fit.
bool ExpandDefaultInstallDir();
