#include "app/command_line.h"

#include <climits>
#include <cstddef>

namespace {

enum class SwitchEffect { Directory, DirectoryToTheEnd, Log, NoIcons, None };

// Which of "/NAME" and "/NAME=value" a switch may take.
enum class SwitchShape { Bare, WithValue, Either };

struct SwitchEntry {
    const wchar_t* name;  // upper case
    SwitchShape shape;
    SwitchEffect effect;
};

// Other installers' switches that deployment scripts pass. Those that change nothing say what
// this program already does: it never restarts the machine, a silent run shows no message box,
// no start prompt and no cancel button, and it never closes other programs.
const SwitchEntry kSwitches[] = {
    {L"DIR", SwitchShape::WithValue, SwitchEffect::Directory},
    {L"D", SwitchShape::WithValue, SwitchEffect::DirectoryToTheEnd},
    {L"LOG", SwitchShape::Either, SwitchEffect::Log},
    {L"NOICONS", SwitchShape::Bare, SwitchEffect::NoIcons},
    {L"NORESTART", SwitchShape::Bare, SwitchEffect::None},
    {L"SUPPRESSMSGBOXES", SwitchShape::Bare, SwitchEffect::None},
    {L"SP-", SwitchShape::Bare, SwitchEffect::None},
    {L"NOCANCEL", SwitchShape::Bare, SwitchEffect::None},
    {L"CLOSEAPPLICATIONS", SwitchShape::Bare, SwitchEffect::None},
    {L"NOCLOSEAPPLICATIONS", SwitchShape::Bare, SwitchEffect::None},
};

bool IsAsciiLetter(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

wchar_t AsciiUpper(wchar_t c) {
    return c >= L'a' && c <= L'z' ? wchar_t(c - L'a' + L'A') : c;
}

size_t Length(const wchar_t* text) {
    size_t length = 0;
    while (text[length] != L'\0') ++length;
    return length;
}

// An argument in the shape of a switch: its name (after the '/') and its value (after the '=',
// or null for a bare switch).
struct SwitchForm {
    const wchar_t* name;
    size_t nameLength;
    const wchar_t* value;
};

bool ReadSwitchForm(const wchar_t* argument, SwitchForm& form) {
    if (argument[0] != L'/' || !IsAsciiLetter(argument[1])) return false;
    size_t end = 1;
    while (IsAsciiLetter(argument[end])) ++end;
    if (argument[end] == L'-') ++end;
    if (argument[end] != L'\0' && argument[end] != L'=') return false;
    form.name = argument + 1;
    form.nameLength = end - 1;
    form.value = argument[end] == L'=' ? argument + end + 1 : nullptr;
    return true;
}

const SwitchEntry* FindSwitch(const SwitchForm& form) {
    for (const SwitchEntry& entry : kSwitches) {
        size_t i = 0;
        while (i < form.nameLength && entry.name[i] != L'\0' && AsciiUpper(form.name[i]) == entry.name[i]) ++i;
        if (i != form.nameLength || entry.name[i] != L'\0') continue;
        const bool fits =
            entry.shape == SwitchShape::Either || (entry.shape == SwitchShape::WithValue) == (form.value != nullptr);
        return fits ? &entry : nullptr;
    }
    return nullptr;
}

// The path of "/D=path" with every later argument: the command line's own rest, which the
// arguments give back only when it has nothing but single spaces between them. Null otherwise
// (quotes, runs of blanks, tabs), since a path rebuilt from its words could name another folder.
const wchar_t* RestOfCommandLine(int argc, wchar_t** argv, int at, const wchar_t* commandLine) {
    const wchar_t* value = argv[at] + 3;  // after "/D="
    if (at == argc - 1) return value;
    size_t restLength = Length(argv[at]);
    for (int i = at + 1; i < argc; ++i) restLength += 1 + Length(argv[i]);
    const size_t lineLength = Length(commandLine);
    if (restLength >= lineLength) return nullptr;
    const wchar_t* rest = commandLine + (lineLength - restLength);
    if (rest[-1] != L' ' && rest[-1] != L'\t') return nullptr;
    const wchar_t* p = rest;
    for (int i = at; i < argc; ++i) {
        if (i > at && *p++ != L' ') return nullptr;
        for (const wchar_t* a = argv[i]; *a != L'\0'; ++a, ++p)
            if (*p != *a) return nullptr;
    }
    return rest + 3;
}

void Fault(StartPlan& plan, CommandLineFault fault, const wchar_t* argument) {
    if (plan.fault != CommandLineFault::None) return;
    plan.fault = fault;
    plan.faultArgument = argument;
}

// The directory positions (3 to 5) in a silent plan, from the positional arguments alone.
void ApplyPositions(StartPlan& plan, int count, wchar_t* const* positions) {
    if (count < 4 || count > 6) {
        plan.mode = RunMode::SilentDefaultDir;
        return;
    }
    plan.mode = RunMode::SilentExplicitDir;
    plan.installDirArg = positions[3];
    if (count >= 5) {
        plan.launch = LaunchRule::WhenFlagIsOne;
        plan.launchFlagIsOne = IntegerValue(positions[4]) == 1;
    }
    if (count == 6) plan.allowShortcuts = IntegerValue(positions[5]);
}

}  // namespace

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

StartPlan ReadCommandLine(int argc, wchar_t** argv, const wchar_t* commandLine,
                          bool (*isSilentSwitch)(const wchar_t*)) {
    StartPlan plan;
    if (argc < 2 || !isSilentSwitch(argv[1])) return plan;

    // Only the first six positions are read; any count past six reads as seven.
    constexpr int kReadPositions = 6;
    wchar_t* positions[kReadPositions] = {argv[0], argv[1]};
    int count = 2;
    const wchar_t* switchDir = nullptr;
    const wchar_t* directorySwitch = nullptr;
    bool noIcons = false;
    for (int i = 2; i < argc; ++i) {
        SwitchForm form;
        if (!ReadSwitchForm(argv[i], form)) {
            if (count < kReadPositions) positions[count] = argv[i];
            if (count <= kReadPositions) ++count;
            continue;
        }
        const SwitchEntry* entry = FindSwitch(form);
        if (!entry) {
            Fault(plan, CommandLineFault::UnknownSwitch, argv[i]);
            continue;
        }
        switch (entry->effect) {
            case SwitchEffect::Directory:
            case SwitchEffect::DirectoryToTheEnd: {
                const wchar_t* dir = entry->effect == SwitchEffect::Directory
                                         ? form.value
                                         : RestOfCommandLine(argc, argv, i, commandLine);
                if (!dir) Fault(plan, CommandLineFault::DirectoryNotVerbatim, argv[i]);
                if (switchDir) Fault(plan, CommandLineFault::TwoDirectories, argv[i]);
                switchDir = dir;
                directorySwitch = argv[i];
                if (entry->effect == SwitchEffect::DirectoryToTheEnd) i = argc;  // the rest is the path
                break;
            }
            case SwitchEffect::Log:
                if (plan.log != LogRequest::None) Fault(plan, CommandLineFault::TwoLogs, argv[i]);
                plan.log = form.value ? LogRequest::AtPath : LogRequest::InTemporaryFolder;
                plan.logPath = form.value;
                break;
            case SwitchEffect::NoIcons:
                noIcons = true;
                break;
            case SwitchEffect::None:
                break;
        }
    }

    ApplyPositions(plan, count, positions);
    if (switchDir) {
        if (plan.mode == RunMode::SilentExplicitDir) Fault(plan, CommandLineFault::TwoDirectories, directorySwitch);
        plan.mode = RunMode::SilentExplicitDir;
        plan.installDirArg = switchDir;
    }
    if (noIcons) plan.allowShortcuts = 0;
    return plan;
}

const wchar_t* DescribeFault(CommandLineFault fault) {
    switch (fault) {
        case CommandLineFault::UnknownSwitch:
            return L"unknown switch";
        case CommandLineFault::TwoDirectories:
            return L"the install directory is given twice (at position 3, or by /DIR= or /D=), again by";
        case CommandLineFault::TwoLogs:
            return L"the log is given twice, again by";
        case CommandLineFault::DirectoryNotVerbatim:
            return L"the directory after /D= holds quotes or runs of blanks (put /D=path last, in quotes as a "
                   L"whole, or with single spaces):";
        case CommandLineFault::None:
            break;
    }
    return L"";
}
