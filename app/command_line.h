#pragma once

enum class RunMode { SilentExplicitDir, SilentDefaultDir, Interactive };

// When a silent run starts the product afterwards.
enum class LaunchRule { WhenFlagIsOne, WhenSettingSays };

// Why a silent command line is refused as a whole (exit code 87, before anything is reported or
// written).
enum class CommandLineFault {
    None,
    UnknownSwitch,         // a switch this program does not know, or a known one in the wrong shape
    TwoDirectories,        // /DIR= or /D= beside another directory (position 3 or a second switch)
    TwoLogs,               // /LOG given twice
    DirectoryNotVerbatim,  // the words after /D= are not the plain rest of the command line
};

// What the command line asks of the run log.
enum class LogRequest { None, AtPath, InTemporaryFolder };

// What the command line asks for, read once at start.
struct StartPlan {
    RunMode mode = RunMode::Interactive;
    const wchar_t* installDirArg = nullptr;  // position 3, /DIR= or /D=; explicit-directory runs only
    int allowShortcuts = 1;                  // position 5 with six positions, 0 with /NOICONS, else 1
    LaunchRule launch = LaunchRule::WhenSettingSays;
    bool launchFlagIsOne = false;            // position 4 (five or six positions)
    LogRequest log = LogRequest::None;
    const wchar_t* logPath = nullptr;        // /LOG=path
    CommandLineFault fault = CommandLineFault::None;  // silent runs only; the first one found
    const wchar_t* faultArgument = nullptr;           // the argument it names
};

// The integer value of a text: leading white space skipped, an optional sign, digits up to the
// first non-digit; 0 when there are none. Saturates instead of overflowing.
int IntegerValue(const wchar_t* text);

// How an argument after the silent switch at position 1 is read:
//
// | Argument                                                  | Read as                       |
// |-----------------------------------------------------------|-------------------------------|
// | '/', ASCII letters, an optional '-', then the end          | a switch: "/NORESTART", "/SP-" |
// | '/', ASCII letters, an optional '-', '=' and any value     | a switch with its value:      |
// |                                                           | "/DIR=D:\x", "/LOG=", "/D=C:\a" |
// | anything else                                             | the next position: "x", "1",  |
// |                                                           | "D:\Games", "/games/x", "/1", |
// |                                                           | "/", "//srv/x", "/a b", "/游戏" |
//
// So a folder named after a switch ("/NORESTART") is never taken for a directory, and a lone
// "/games" is a switch (unknown: refused) rather than a folder. Positions are counted over the
// other arguments, and the mode table (argument counts 4 to 6 with a directory at position 3)
// applies to them unchanged. The switches, compared without regard to ASCII case:
//
// | Switch                 | Effect                                                           |
// |------------------------|------------------------------------------------------------------|
// | /DIR=path              | the install directory, as position 3 would give it               |
// | /D=path                | the same, from the rest of the command line: every later         |
// |                        | argument is part of the path                                     |
// | /LOG=path, /LOG        | the run log at path, or in the temporary folder                  |
// | /NOICONS               | the shortcut switch 0                                            |
// | /NORESTART, /SUPPRESSMSGBOXES, /SP-, /NOCANCEL,                                           |
// | /CLOSEAPPLICATIONS, /NOCLOSEAPPLICATIONS | accepted; they change nothing                  |
// | any other              | the run is refused (UnknownSwitch)                               |
//
// A directory from a switch takes the directory positions' place: beside position 3 it is a
// fault. It installs as the four-argument form does (the product started afterwards, shortcuts
// unless /NOICONS).

// Picks the run mode from the arguments (program path included). isSilentSwitch decides whether
// position 1 is "/verysilent" or "/s"; switches are read only after it. commandLine is the text
// the arguments were split from: /D= takes its rest verbatim, and the plan may point into it.
StartPlan ReadCommandLine(int argc, wchar_t** argv, const wchar_t* commandLine,
                          bool (*isSilentSwitch)(const wchar_t*));

// One line of English for the debugger output, without the argument the fault names.
const wchar_t* DescribeFault(CommandLineFault fault);
