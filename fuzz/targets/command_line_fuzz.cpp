// Mode selection and the integer value of an argument. Fields are the arguments, the program
// path first; the result is checked against the mode table and against the C library's wcstol.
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

bool OnlyAscii(const wchar_t* text) {
    for (; *text; ++text)
        if (*text >= 0x80) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> fields = fuzz::SplitFields(data, size, 10);
    std::vector<std::wstring> texts;
    for (const std::string& field : fields) texts.push_back(fuzz::WideUnits(field));
    std::vector<wchar_t*> argv;
    for (std::wstring& text : texts) argv.push_back(&text[0]);
    const int argc = size > 0 && data[0] == 0xFF ? 0 : int(argv.size());  // the count may also be zero
    argv.push_back(nullptr);

    for (wchar_t* text : argv) {
        if (!text) continue;
        const int value = IntegerValue(text);
        if (OnlyAscii(text)) FUZZ_CHECK(value == ReferenceValue(text));
    }

    const StartPlan plan = ReadCommandLine(argc, argv.data(), AsciiSwitch);
    const bool silent = argc >= 2 && AsciiSwitch(argv[1]);
    if (!silent) {
        FUZZ_CHECK(plan.mode == RunMode::Interactive);
        FUZZ_CHECK(plan.installDirArg == nullptr);
        return 0;
    }
    if (argc >= 4 && argc <= 6) {
        FUZZ_CHECK(plan.mode == RunMode::SilentExplicitDir);
        FUZZ_CHECK(plan.installDirArg == argv[3]);
        FUZZ_CHECK(plan.allowShortcuts == (argc == 6 ? IntegerValue(argv[5]) : 1));
        FUZZ_CHECK((plan.launch == LaunchRule::WhenFlagIsOne) == (argc >= 5));
        if (argc >= 5) FUZZ_CHECK(plan.launchFlagIsOne == (IntegerValue(argv[4]) == 1));
    } else {
        FUZZ_CHECK(plan.mode == RunMode::SilentDefaultDir);
        FUZZ_CHECK(plan.installDirArg == nullptr);
        FUZZ_CHECK(plan.allowShortcuts == 1);
    }
    return 0;
}
