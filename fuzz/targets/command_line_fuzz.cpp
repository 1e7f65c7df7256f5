// Mode selection, the switches after the silent switch and the integer value of an argument.
// Fields are the arguments, the program path first; the command line is their text joined by
// single spaces, or, when the first byte is 0xFE, a text of its own (the last field). The result
// is checked against the mode table over the positions, a model of the switch shapes, and the C
// library's wcstol.
#include <cwchar>
#include <cwctype>
#include <climits>

#include "app/command_line.h"
#include "fuzz/support/fuzz_fields.h"

namespace {

bool AsciiSwitch(const wchar_t* argument) {
    for (const wchar_t* name : {L"/verysilent", L"/s"}) {
        size_t i = 0;
        while (argument[i] != L'\0' && name[i] != L'\0' &&
               (argument[i] < 0x80 ? wchar_t(std::towlower(wint_t(argument[i]))) : argument[i]) == name[i])
            ++i;
        if (argument[i] == L'\0' && name[i] == L'\0') return true;
    }
    return false;
}

int ReferenceValue(const wchar_t* text) {
    // wcstol skips more than ASCII white space in some locales: only compare plain texts.
    const long value = std::wcstol(text, nullptr, 10);
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : int(value);
}

bool IsLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

// The model of a switch: '/', letters, an optional '-', then the end or '='.
bool LooksLikeSwitch(const std::wstring& argument) {
    if (argument.size() < 2 || argument[0] != L'/' || !IsLetter(argument[1])) return false;
    size_t end = 1;
    while (end < argument.size() && IsLetter(argument[end])) ++end;
    if (end < argument.size() && argument[end] == L'-') ++end;
    return end == argument.size() || argument[end] == L'=';
}

bool StartsWithNoCase(const std::wstring& text, const wchar_t* prefix) {
    for (size_t i = 0; prefix[i] != L'\0'; ++i)
        if (i >= text.size() || std::towupper(wint_t(text[i] < 0x80 ? text[i] : 0)) != wint_t(prefix[i])) return false;
    return true;
}

bool OnlyAscii(const wchar_t* text) {
    for (; *text; ++text)
        if (*text >= 0x80) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> fields = fuzz::SplitFields(data, size, 12);
    const bool ownLine = size > 0 && data[0] == 0xFE && fields.size() > 1;
    std::wstring commandLine;
    if (ownLine) {
        commandLine = fuzz::WideUnits(fields.back());
        fields.pop_back();
    }
    std::vector<std::wstring> texts;
    for (const std::string& field : fields) texts.push_back(fuzz::WideUnits(field));
    std::vector<wchar_t*> argv;
    for (std::wstring& text : texts) argv.push_back(&text[0]);
    const int argc = size > 0 && data[0] == 0xFF ? 0 : int(argv.size());  // the count may also be zero
    argv.push_back(nullptr);
    if (!ownLine)
        for (int i = 0; i < argc; ++i) commandLine += (i ? L" " : L"") + texts[size_t(i)];

    for (wchar_t* text : argv) {
        if (!text) continue;
        const int value = IntegerValue(text);
        if (OnlyAscii(text)) FUZZ_CHECK(value == ReferenceValue(text));
    }

    const StartPlan plan = ReadCommandLine(argc, argv.data(), commandLine.c_str(), AsciiSwitch);
    const bool silent = argc >= 2 && AsciiSwitch(argv[1]);
    if (!silent) {
        FUZZ_CHECK(plan.mode == RunMode::Interactive);
        FUZZ_CHECK(plan.installDirArg == nullptr);
        FUZZ_CHECK(plan.fault == CommandLineFault::None);
        FUZZ_CHECK(plan.log == LogRequest::None);
        return 0;
    }
    FUZZ_CHECK(plan.mode != RunMode::Interactive);

    // The positions by the model; a directory switch, and whether /D= ended the reading.
    std::vector<int> positions = {0, 1};
    int dirSwitch = -1;
    bool anySwitch = false;
    for (int i = 2; i < argc; ++i) {
        const std::wstring argument = texts[size_t(i)];
        if (!LooksLikeSwitch(argument)) {
            positions.push_back(i);
            continue;
        }
        anySwitch = true;
        if (StartsWithNoCase(argument, L"/DIR=") && dirSwitch < 0) dirSwitch = i;
        if (StartsWithNoCase(argument, L"/D=")) {
            if (dirSwitch < 0) dirSwitch = i;
            break;
        }
    }
    if (plan.fault != CommandLineFault::None) {
        FUZZ_CHECK(anySwitch);
        FUZZ_CHECK(plan.faultArgument != nullptr);
        return 0;
    }
    const int count = int(positions.size());
    if (dirSwitch >= 0) {
        FUZZ_CHECK(plan.mode == RunMode::SilentExplicitDir);
        FUZZ_CHECK(count < 4 || count > 6);
        // From the argument itself, or the command line's own rest after "/D=".
        const wchar_t* line = commandLine.c_str();
        const bool fromArgument = plan.installDirArg == argv[dirSwitch] + 5 || plan.installDirArg == argv[dirSwitch] + 3;
        const bool fromLine = plan.installDirArg >= line + 3 && plan.installDirArg <= line + commandLine.size();
        FUZZ_CHECK(fromArgument || fromLine);
        if (fromLine && !fromArgument) FUZZ_CHECK(StartsWithNoCase(std::wstring(plan.installDirArg - 3), L"/D="));
    } else if (count >= 4 && count <= 6) {
        FUZZ_CHECK(plan.mode == RunMode::SilentExplicitDir);
        FUZZ_CHECK(plan.installDirArg == argv[positions[3]]);
        FUZZ_CHECK((plan.launch == LaunchRule::WhenFlagIsOne) == (count >= 5));
        if (count >= 5) FUZZ_CHECK(plan.launchFlagIsOne == (IntegerValue(argv[positions[4]]) == 1));
    } else {
        FUZZ_CHECK(plan.mode == RunMode::SilentDefaultDir);
        FUZZ_CHECK(plan.installDirArg == nullptr);
    }
    if (!anySwitch) {
        FUZZ_CHECK(plan.log == LogRequest::None);
        FUZZ_CHECK(plan.allowShortcuts == (count == 6 ? IntegerValue(argv[positions[5]]) : 1));
    }
    return 0;
}
