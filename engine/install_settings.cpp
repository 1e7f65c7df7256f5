#include "engine/install_settings.h"

const char kDefaultInstallDir[] = "{PROGRAMFILES}/vemtar_va2";

InstallSettings gInstallSettings = {"{PROGRAMFILES}/vemtar_va2", true, true, true, {false}};
