#pragma once

#include <windows.h>

#include "engine/channel_id_rules.h"

// Encodes the channel id with the product's "js.dll" and writes config\subSalesID.txt in the
// install directory (shorter than kInstallDirSize; a longer one gets nothing). True when the file step was
// reached.
bool WriteChannelId(const wchar_t* wideInstallDir, HANDLE installFolder);
