#pragma once

// "/verysilent" or "/s", compared whole with the system's case-insensitive comparison.
bool IsSilentSwitch(const wchar_t* argument);
