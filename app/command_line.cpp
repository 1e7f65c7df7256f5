/*
 * Turns the argument array into a start plan. Numeric arguments go through a lenient parser, so
 * malformed text counts as 0 and does not stop the run.
 */
#include "app/command_line.h"

#include <climits>

int IntegerValue(const wchar_t* text) {
    const wchar_t* p = text;
    while (*p == L' ' || (*p >= L'\t' && *p <= L'\r')) ++p;
    bool negative = false;
    if (*p == L'+' || *p == L'-') negative = (*p++ == L'-');
    long long value = 0;
    for (; *p >= L'0' && *p <= L'9'; ++p) {
        value = value * 10 + (*p - L'0');
        // Clamping at each digit keeps the next multiplication far inside long long. The excess of
        // one lets "-2147483648" still come out as INT_MIN.
        if (value > INT_MAX) value = (long long)INT_MAX + 1;  // saturate, then clamp below
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return int(value);
}

StartPlan ReadCommandLine(int argc, wchar_t** argv, bool (*isSilentSwitch)(const wchar_t*)) {
    StartPlan plan = {RunMode::Interactive, nullptr, 1, LaunchRule::WhenSettingSays, false};
    if (argc < 2 || !isSilentSwitch(argv[1])) return plan;

    if (argc >= 4 && argc <= 6) {
        plan.mode = RunMode::SilentExplicitDir;
        plan.installDirArg = argv[3];
        if (argc >= 5) {
            plan.launch = LaunchRule::WhenFlagIsOne;
            plan.launchFlagIsOne = IntegerValue(argv[4]) == 1;
        }
        if (argc == 6) plan.allowShortcuts = IntegerValue(argv[5]);
    } else {
        // Counts of 2, 3 or above 6 land here, their extra arguments unread.
        plan.mode = RunMode::SilentDefaultDir;
    }
    return plan;
}
