/*
 * Checks how the setup program's arguments turn into a StartPlan: run mode, install folder, launch
 * rule and shortcut switch. The number reader and the switch matcher are tested alone, and
 * ReadCommandLine takes the matcher as a parameter. Its first test uses a local matcher to check
 * chosen rows in full, and the last one crosses the argument counts with many spellings using
 * IsSilentSwitch.
 */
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

// The arguments are string literals, so a plan that points at one of them stays valid after the
// local argv is gone. The casts only satisfy the parameter type.
StartPlan Plan(std::vector<const wchar_t*> args) {
    std::vector<wchar_t*> argv;
    for (const wchar_t* a : args) argv.push_back(const_cast<wchar_t*>(a));
    return ReadCommandLine(int(argv.size()), argv.data(), SwitchForTest);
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
    // Fills the arguments from index 2 on, so the folder lands at index 3, the launch flag at 4
    // and the shortcut switch at 5. Six entries are just enough for a count of 8.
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
            const StartPlan plan = ReadCommandLine(count, argv.data(), IsSilentSwitch);
            // A count of 1 is decided first, since the spelling is then not in argv at all.
            const RunMode expected = count < 2 || !spelling.isSwitch ? RunMode::Interactive
                                     : count >= 4 && count <= 6   ? RunMode::SilentExplicitDir
                                                                  : RunMode::SilentDefaultDir;
            EXPECT_EQ(expected, plan.mode) << "\"" << spelling.text << "\" with " << count << " arguments";
            if (expected == RunMode::SilentExplicitDir) {
                EXPECT_STREQ(L"D:\\Games", plan.installDirArg);
                // Only a count of 6 reaches the "0" for shortcuts, and only counts from 5 on reach
                // the "1" for launching.
                EXPECT_EQ(count == 6 ? 0 : 1, plan.allowShortcuts);
                EXPECT_EQ(count >= 5, plan.launchFlagIsOne);
            }
        }
    }
}

}  // namespace
