#pragma once

enum class RunMode { SilentExplicitDir, SilentDefaultDir, Interactive };

// When a silent run starts the product afterwards.
enum class LaunchRule { WhenFlagIsOne, WhenSettingSays };

// What the command line asks for, read once at start.
struct StartPlan {
    RunMode mode;
    const wchar_t* installDirArg;  // position 3, explicit-directory runs only
    int allowShortcuts;            // position 5 with six arguments, else 1
    LaunchRule launch;
    bool launchFlagIsOne;          // position 4 (five or six arguments)
};

// The integer value of a text: leading white space skipped, an optional sign, digits up to the
// first non-digit; 0 when there are none. Saturates instead of overflowing.
int IntegerValue(const wchar_t* text);

// Picks the run mode from the argument count (program path included) and the arguments.
// isSilentSwitch decides whether position 1 is "/verysilent" or "/s".
StartPlan ReadCommandLine(int argc, wchar_t** argv, bool (*isSilentSwitch)(const wchar_t*));
