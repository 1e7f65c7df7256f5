/*
 * Accepts either silent switch in any letter case through lstrcmpiW.
 */
#include "app/silent_switch.h"

#include <windows.h>

bool IsSilentSwitch(const wchar_t* argument) {
    return lstrcmpiW(argument, L"/verysilent") == 0 || lstrcmpiW(argument, L"/s") == 0;
}
