#include <gtest/gtest.h>

#include <climits>
#include <cwchar>
#include <vector>

#include "app/command_line.h"
#include "app/silent_switch.h"

namespace {

bool SwitchForTest(const wchar_t* argument) {
    return _wcsicmp(argument, L"/verysilent") == 0 || _wcsicmp(argument, L"/s") == 0;
}

// The arguments joined by single spaces: the command line they were split from when none needed quotes.
std::wstring Joined(const std::vector<const wchar_t*>& args) {
    std::wstring line;
    for (const wchar_t* a : args) line += (line.empty() ? L"" : L" ") + std::wstring(a);
    return line;
}

StartPlan Plan(std::vector<const wchar_t*> args, const wchar_t* commandLine = nullptr) {
    static std::wstring line;  // the plan may point into it
    line = commandLine ? commandLine : Joined(args);
    std::vector<wchar_t*> argv;
    for (const wchar_t* a : args) argv.push_back(const_cast<wchar_t*>(a));
    return ReadCommandLine(int(argv.size()), argv.data(), line.c_str(), SwitchForTest);
}

// Leading blanks and one sign are accepted, then digits up to the first other character: "1x" is
// 1, while "x1" and "- 1" have no digits where they are needed and give 0. Values out of range
// stop at INT_MAX or INT_MIN.
TEST(IntegerValue, ReadsLikeTheRuntime) {
    struct Case {
        const wchar_t* text;
        int value;
    } cases[] = {
        {L"1", 1},     {L"01", 1},   {L"+1", 1},   {L"1x", 1},  {L" 1", 1},   {L"\t 1", 1},
        {L"true", 0},  {L"2", 2},    {L"", 0},     {L"-1", -1}, {L"x1", 0},   {L"+", 0},
        {L"0", 0},     {L"- 1", 0},  {L"99999999999", INT_MAX}, {L"-99999999999", INT_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value, IntegerValue(c.text)) << "text: \"" << c.text << "\"";
}

TEST(ReadCommandLine, PicksTheRowOfTheModeTable) {
    // Six arguments: directory, launch flag and shortcut switch.
    StartPlan six = Plan({L"setup.exe", L"/verysilent", L"x", L"D:\\Games", L"1", L"0"});
    EXPECT_EQ(RunMode::SilentExplicitDir, six.mode);
    EXPECT_STREQ(L"D:\\Games", six.installDirArg);
    EXPECT_EQ(0, six.allowShortcuts);
    EXPECT_EQ(LaunchRule::WhenFlagIsOne, six.launch);
    EXPECT_TRUE(six.launchFlagIsOne);

    // The shortcut switch keeps its number, here 2, rather than becoming 0 or 1. "true" reads as
    // 0, so the launch flag is not one.
    StartPlan sixWithTwo = Plan({L"setup.exe", L"/s", L"x", L"D:\\Games", L"true", L"2"});
    EXPECT_EQ(2, sixWithTwo.allowShortcuts);
    EXPECT_FALSE(sixWithTwo.launchFlagIsOne);

    // Without a sixth argument shortcuts default to 1; "01" counts as one because the flag is
    // compared as a number, not as text.
    StartPlan five = Plan({L"setup.exe", L"/S", L"x", L"D:\\Games", L"01"});
    EXPECT_EQ(RunMode::SilentExplicitDir, five.mode);
    EXPECT_EQ(1, five.allowShortcuts);
    EXPECT_EQ(LaunchRule::WhenFlagIsOne, five.launch);
    EXPECT_TRUE(five.launchFlagIsOne);

    // With no launch flag on the command line the decision falls to the setting.
    StartPlan four = Plan({L"setup.exe", L"/VERYSILENT", L"x", L"D:\\Games"});
    EXPECT_EQ(RunMode::SilentExplicitDir, four.mode);
    EXPECT_EQ(LaunchRule::WhenSettingSays, four.launch);
    EXPECT_EQ(1, four.allowShortcuts);

    // Counts 2, 3, 7 and 8 lie outside the range of 4 to 6 that carries a folder, so the extra
    // arguments are ignored and the defaults apply.
    for (auto args : std::vector<std::vector<const wchar_t*>>{
             {L"setup.exe", L"/s"},
             {L"setup.exe", L"/s", L"x"},
             {L"setup.exe", L"/s", L"a", L"b", L"c", L"d", L"e"},
             {L"setup.exe", L"/s", L"a", L"b", L"c", L"d", L"e", L"f"}}) {
        StartPlan plan = Plan(args);
        EXPECT_EQ(RunMode::SilentDefaultDir, plan.mode) << args.size() << " arguments";
        EXPECT_EQ(nullptr, plan.installDirArg);
        EXPECT_EQ(LaunchRule::WhenSettingSays, plan.launch);
        EXPECT_EQ(1, plan.allowShortcuts);
    }

    // The switch counts only as the first argument after the program and only as a whole: a
    // trailing blank or a missing slash makes the run interactive.
    for (auto args : std::vector<std::vector<const wchar_t*>>{
             {L"setup.exe"},
             {L"setup.exe", L"x", L"/verysilent"},
             {L"setup.exe", L"/silent", L"x", L"D:\\Games"},
             {L"setup.exe", L"verysilent", L"x", L"D:\\Games", L"1", L"1"},
             {L"setup.exe", L"/s ", L"x", L"D:\\Games"}}) {
        EXPECT_EQ(RunMode::Interactive, Plan(args).mode) << args.size() << " arguments";
    }
}

TEST(IsSilentSwitch, ComparesWholeArgumentIgnoringCase) {
    EXPECT_TRUE(IsSilentSwitch(L"/verysilent"));
    EXPECT_TRUE(IsSilentSwitch(L"/VerySilent"));
    EXPECT_TRUE(IsSilentSwitch(L"/S"));
    EXPECT_FALSE(IsSilentSwitch(L"/s2"));
    EXPECT_FALSE(IsSilentSwitch(L"-s"));
    EXPECT_FALSE(IsSilentSwitch(L""));
}

// Argument counts 1 to 8 (program path included) with the switch spelled every way, and with
// spellings that are not the switch: the mode follows the count alone.
TEST(ReadCommandLine, EveryArgumentCountWithEverySpelling) {
    const wchar_t* rest[] = {L"x", L"D:\\Games", L"1", L"0", L"e", L"f"};
    const struct Spelling {
        const wchar_t* text;
        bool isSwitch;
    } spellings[] = {
        {L"/verysilent", true}, {L"/VERYSILENT", true}, {L"/VerySilent", true}, {L"/s", true},
        {L"/S", true},          {L"/silent", false},    {L"-s", false},         {L"/s ", false},
        {L"verysilent", false}, {L"", false},           {L"/verysilent2", false}, {L"\\s", false},
    };
    for (const Spelling& spelling : spellings) {
        for (int count = 1; count <= 8; ++count) {
            std::vector<wchar_t*> argv = {const_cast<wchar_t*>(L"setup.exe")};
            if (count >= 2) argv.push_back(const_cast<wchar_t*>(spelling.text));
            for (int i = 2; i < count; ++i) argv.push_back(const_cast<wchar_t*>(rest[i - 2]));
            const StartPlan plan = ReadCommandLine(count, argv.data(), L"", IsSilentSwitch);
            const RunMode expected = count < 2 || !spelling.isSwitch ? RunMode::Interactive
                                     : count >= 4 && count <= 6   ? RunMode::SilentExplicitDir
                                                                  : RunMode::SilentDefaultDir;
            EXPECT_EQ(expected, plan.mode) << "\"" << spelling.text << "\" with " << count << " arguments";
            if (expected == RunMode::SilentExplicitDir) {
                EXPECT_STREQ(L"D:\\Games", plan.installDirArg);
                EXPECT_EQ(count == 6 ? 0 : 1, plan.allowShortcuts);
                EXPECT_EQ(count >= 5, plan.launchFlagIsOne);
            }
        }
    }
}

// Other installers' switches after the silent switch: each row is one command line and what it
// asks for. A row without its own command-line text was split from its arguments joined by
// single spaces.
TEST(ReadCommandLine, SwitchesAfterTheSilentSwitch) {
    constexpr RunMode kExplicit = RunMode::SilentExplicitDir;
    constexpr RunMode kDefault = RunMode::SilentDefaultDir;
    constexpr LaunchRule kFlag = LaunchRule::WhenFlagIsOne;
    constexpr LaunchRule kSetting = LaunchRule::WhenSettingSays;
    constexpr CommandLineFault kNone = CommandLineFault::None;
    struct Case {
        std::vector<const wchar_t*> args;  // after the program path
        const wchar_t* commandLine;        // the text they were split from; null: joined
        RunMode mode;
        const wchar_t* dir;
        int allowShortcuts;
        LaunchRule launch;
        bool launchFlagIsOne;
        LogRequest log;
        const wchar_t* logPath;
        CommandLineFault fault;
        const wchar_t* faultArgument;
    } cases[] = {
        // Deployment scripts written for other installers.
        {{L"/VERYSILENT", L"/SUPPRESSMSGBOXES", L"/NORESTART", L"/DIR=C:\\inno"},
         L"setup.exe /VERYSILENT /SUPPRESSMSGBOXES /NORESTART \"/DIR=C:\\inno\"", kExplicit, L"C:\\inno", 1, kSetting,
         false, LogRequest::None, nullptr, kNone, nullptr},
        {{L"/S", L"/D=C:\\nsis"}, L"setup.exe /S \"/D=C:\\nsis\"", kExplicit, L"C:\\nsis", 1, kSetting, false,
         LogRequest::None, nullptr, kNone, nullptr},
        {{L"/verysilent", L"/dir=D:\\a b"}, L"setup.exe /verysilent \"/dir=D:\\a b\"", kExplicit, L"D:\\a b", 1,
         kSetting, false, LogRequest::None, nullptr, kNone, nullptr},
        // /D= takes the rest of the command line, spaces and switch-like words included.
        {{L"/S", L"/D=C:\\Program", L"Files\\x"}, L"setup.exe /S /D=C:\\Program Files\\x", kExplicit,
         L"C:\\Program Files\\x", 1, kSetting, false, LogRequest::None, nullptr, kNone, nullptr},
        {{L"/S", L"/NOICONS", L"/d=C:\\a", L"/LOG=x", L"1"}, L"setup.exe /S /NOICONS /d=C:\\a /LOG=x 1", kExplicit,
         L"C:\\a /LOG=x 1", 0, kSetting, false, LogRequest::None, nullptr, kNone, nullptr},
        // ... but only as the command line has it: not rebuilt from words split by runs of blanks or quotes.
        {{L"/S", L"/D=C:\\a", L"b"}, L"setup.exe /S /D=C:\\a  b", kExplicit, nullptr, 1, kSetting, false,
         LogRequest::None, nullptr, CommandLineFault::DirectoryNotVerbatim, L"/D=C:\\a"},
        {{L"/S", L"/D=C:\\a", L"b c"}, L"setup.exe /S /D=C:\\a \"b c\"", kExplicit, nullptr, 1, kSetting, false,
         LogRequest::None, nullptr, CommandLineFault::DirectoryNotVerbatim, L"/D=C:\\a"},
        {{L"/S", L"/D=C:\\a b", L"c"}, L"setup.exe /S \"/D=C:\\a b\" c", kExplicit, nullptr, 1, kSetting, false,
         LogRequest::None, nullptr, CommandLineFault::DirectoryNotVerbatim, L"/D=C:\\a b"},
        // Positions are counted over the other arguments.
        {{L"/verysilent", L"x", L"D:\\Games", L"0", L"0"}, nullptr, kExplicit, L"D:\\Games", 0, kFlag, false,
         LogRequest::None, nullptr, kNone, nullptr},
        {{L"/verysilent", L"/NORESTART", L"x", L"/SP-", L"D:\\Games", L"/nocancel", L"1", L"/NOICONS", L"2"}, nullptr,
         kExplicit, L"D:\\Games", 0, kFlag, true, LogRequest::None, nullptr, kNone, nullptr},
        {{L"/s", L"x", L"D:\\Games", L"1", L"/LOG=C:\\logs\\a.log", L"/CloseApplications", L"/NOCLOSEAPPLICATIONS"},
         nullptr, kExplicit, L"D:\\Games", 1, kFlag, true, LogRequest::AtPath, L"C:\\logs\\a.log", kNone, nullptr},
        {{L"/s", L"/LOG"}, nullptr, kDefault, nullptr, 1, kSetting, false, LogRequest::InTemporaryFolder, nullptr, kNone,
         nullptr},
        {{L"/s", L"/log="}, nullptr, kDefault, nullptr, 1, kSetting, false, LogRequest::AtPath, L"", kNone, nullptr},
        {{L"/s", L"/NOICONS"}, nullptr, kDefault, nullptr, 0, kSetting, false, LogRequest::None, nullptr, kNone, nullptr},
        {{L"/s", L"x", L"/DIR=C:\\a", L"extra1", L"extra2", L"extra3", L"extra4", L"extra5"}, nullptr, kExplicit,
         L"C:\\a", 1, kSetting, false, LogRequest::None, nullptr, kNone, nullptr},
        // A directory beginning with '/' stays a position unless it has the shape of a switch.
        {{L"/verysilent", L"x", L"/games/vemtar", L"0", L"0"}, nullptr, kExplicit, L"/games/vemtar", 0, kFlag, false,
         LogRequest::None, nullptr, kNone, nullptr},
        {{L"/verysilent", L"x", L"/1games", L"0"}, nullptr, kExplicit, L"/1games", 1, kFlag, false, LogRequest::None,
         nullptr, kNone, nullptr},
        {{L"/verysilent", L"x", L"/a b", L"0"}, nullptr, kExplicit, L"/a b", 1, kFlag, false, LogRequest::None, nullptr,
         kNone, nullptr},
        {{L"/verysilent", L"x", L"/\u6e38\u620f", L"0"}, nullptr, kExplicit, L"/\u6e38\u620f", 1, kFlag, false,
         LogRequest::None, nullptr, kNone, nullptr},
        {{L"/verysilent", L"x", L"/", L"0"}, nullptr, kExplicit, L"/", 1, kFlag, false, LogRequest::None, nullptr, kNone,
         nullptr},
        {{L"/verysilent", L"x", L"/a-b", L"0"}, nullptr, kExplicit, L"/a-b", 1, kFlag, false, LogRequest::None, nullptr,
         kNone, nullptr},
        // Switches this program does not know, or known ones in another shape: refused, never a folder.
        {{L"/verysilent", L"x", L"/BOGUS", L"0", L"0"}, nullptr, kDefault, nullptr, 1, kSetting, false,
         LogRequest::None, nullptr, CommandLineFault::UnknownSwitch, L"/BOGUS"},
        {{L"/verysilent", L"x", L"/games", L"0", L"0"}, nullptr, kDefault, nullptr, 1, kSetting, false,
         LogRequest::None, nullptr, CommandLineFault::UnknownSwitch, L"/games"},
        {{L"/s", L"/SILENT"}, nullptr, kDefault, nullptr, 1, kSetting, false, LogRequest::None, nullptr,
         CommandLineFault::UnknownSwitch, L"/SILENT"},
        {{L"/s", L"/TYPE=full"}, nullptr, kDefault, nullptr, 1, kSetting, false, LogRequest::None, nullptr,
         CommandLineFault::UnknownSwitch, L"/TYPE=full"},
        {{L"/s", L"/DIR"}, nullptr, kDefault, nullptr, 1, kSetting, false, LogRequest::None, nullptr,
         CommandLineFault::UnknownSwitch, L"/DIR"},
        {{L"/s", L"/NORESTART=1"}, nullptr, kDefault, nullptr, 1, kSetting, false, LogRequest::None, nullptr,
         CommandLineFault::UnknownSwitch, L"/NORESTART=1"},
        {{L"/s", L"/SP"}, nullptr, kDefault, nullptr, 1, kSetting, false, LogRequest::None, nullptr,
         CommandLineFault::UnknownSwitch, L"/SP"},
        // One directory and one log.
        {{L"/s", L"x", L"D:\\a", L"/DIR=D:\\b"}, nullptr, kExplicit, L"D:\\b", 1, kFlag, false, LogRequest::None,
         nullptr, CommandLineFault::TwoDirectories, L"/DIR=D:\\b"},
        {{L"/s", L"/DIR=D:\\a", L"/DIR=D:\\b"}, nullptr, kExplicit, L"D:\\b", 1, kSetting, false, LogRequest::None,
         nullptr, CommandLineFault::TwoDirectories, L"/DIR=D:\\b"},
        {{L"/s", L"/DIR=D:\\a", L"/D=D:\\b"}, nullptr, kExplicit, L"D:\\b", 1, kSetting, false, LogRequest::None,
         nullptr, CommandLineFault::TwoDirectories, L"/D=D:\\b"},
        {{L"/s", L"/LOG=a", L"/LOG"}, nullptr, kDefault, nullptr, 1, kSetting, false, LogRequest::InTemporaryFolder,
         nullptr, CommandLineFault::TwoLogs, L"/LOG"},
    };
    for (const Case& c : cases) {
        std::vector<const wchar_t*> args = {L"setup.exe"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const std::wstring line = c.commandLine ? c.commandLine : Joined(args);
        SCOPED_TRACE(testing::Message() << "command line: " << line);
        const StartPlan plan = Plan(args, c.commandLine);
        EXPECT_EQ(c.fault, plan.fault);
        if (c.fault != CommandLineFault::None) {
            EXPECT_STREQ(c.faultArgument, plan.faultArgument);
            EXPECT_NE(RunMode::Interactive, plan.mode);
            continue;
        }
        EXPECT_EQ(c.mode, plan.mode);
        if (c.dir) {
            EXPECT_STREQ(c.dir, plan.installDirArg);
        } else {
            EXPECT_EQ(nullptr, plan.installDirArg);
        }
        EXPECT_EQ(c.allowShortcuts, plan.allowShortcuts);
        EXPECT_EQ(c.launch, plan.launch);
        EXPECT_EQ(c.launchFlagIsOne, plan.launchFlagIsOne);
        EXPECT_EQ(c.log, plan.log);
        if (c.logPath) {
            EXPECT_STREQ(c.logPath, plan.logPath);
        }
    }
}

// Switches are read only after the silent switch: "/SILENT" there, or anything else, is the wizard.
TEST(ReadCommandLine, SwitchesWithoutTheSilentSwitchStartTheWizard) {
    for (auto args : std::vector<std::vector<const wchar_t*>>{
             {L"setup.exe", L"/SILENT", L"/DIR=C:\\x"},
             {L"setup.exe", L"/LOG=C:\\x.log"},
             {L"setup.exe", L"/DIR=C:\\x", L"/verysilent"},
             {L"setup.exe", L"/BOGUS"}}) {
        const StartPlan plan = Plan(args);
        EXPECT_EQ(RunMode::Interactive, plan.mode) << args[1];
        EXPECT_EQ(CommandLineFault::None, plan.fault) << args[1];
        EXPECT_EQ(LogRequest::None, plan.log) << args[1];
    }
}

TEST(DescribeFault, EveryFaultHasItsLine) {
    for (CommandLineFault fault : {CommandLineFault::UnknownSwitch, CommandLineFault::TwoDirectories,
                                   CommandLineFault::TwoLogs, CommandLineFault::DirectoryNotVerbatim}) {
        EXPECT_GT(std::wcslen(DescribeFault(fault)), 10u) << int(fault);
    }
    EXPECT_STREQ(L"", DescribeFault(CommandLineFault::None));
}

}  // namespace
