// Byte rules of the install directory: trimming, job and final forms, default expansion and the
// checks that refuse a directory before anything is written.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "../support/root_forms.h"
#include "app/default_install_dir.h"
#include "engine/install_dir_check.h"
#include "engine/install_dir_judge.h"
#include "base/code_page.h"
#include "engine/install_dir_forms.h"

namespace {

struct Forms {
    std::string job, backslash, final;
};

Forms FormsOf(const std::string& incoming) {
    char dir[260] = {};
    char backslash[260] = {};
    std::memcpy(dir, incoming.c_str(), incoming.size() + 1);
    TrimTrailingSpaces(dir);
    EXPECT_TRUE(ToJobForm(dir, backslash, sizeof dir));
    Forms forms{dir, backslash, ""};
    ToFinalForm(dir);
    forms.final = dir;
    return forms;
}

// "\x81\x5C" is one double-byte character whose second byte has the value of '\'.
const std::string kDoubleByteBackslash = "\x81\x5C";
// 游戏: both second bytes are 128 or more.
const std::string kGames = "\xD3\xCE\xCF\xB7";

TEST(InstallDirForms, JobFormAndFinalForm) {
    struct Case {
        std::string incoming, job, backslash, final;
    } cases[] = {
        {"D:\\Games\\x  ", "D:/Games/x/", "D:\\Games\\x", "D:\\Games\\x"},
        {"D:/Games/x", "D:/Games/x/", "D:\\Games\\x", "D:\\Games\\x"},
        {"D:\\Games\\x\\", "D:/Games/x/", "D:\\Games\\x\\", "D:\\Games\\x"},
        {"D:\\", "D:/", "D:\\", "D:"},
        {"D:", "D:/", "D:", "D:"},
        {" ", " /", " ", " "},
        {"D:\\Games\\" + kDoubleByteBackslash + "x", "D:/Games/" + kDoubleByteBackslash + "x/",
         "D:\\Games\\" + kDoubleByteBackslash + "x", "D:\\Games\\" + kDoubleByteBackslash + "x"},
        // A directory ending in such a character keeps its last byte.
        {"D:\\" + kDoubleByteBackslash, "D:/" + kDoubleByteBackslash + "/", "D:\\" + kDoubleByteBackslash,
         "D:\\" + kDoubleByteBackslash},
        // A separator after a double-byte character is still a separator.
        {"D:\\" + kGames + "\\x", "D:/" + kGames + "/x/", "D:\\" + kGames + "\\x", "D:\\" + kGames + "\\x"},
    };
    for (const Case& c : cases) {
        Forms forms = FormsOf(c.incoming);
        EXPECT_EQ(c.job, forms.job) << "incoming: " << c.incoming;
        EXPECT_EQ(c.backslash, forms.backslash) << "incoming: " << c.incoming;
        EXPECT_EQ(c.final, forms.final) << "incoming: " << c.incoming;
    }
}

// The install job's record: every form made at once from the settings' directory, which stays
// as it was.
TEST(InstallDirForms, OneRecordHoldsEveryForm) {
    struct Case {
        std::string incoming, job, final;
        std::wstring wide, wideFinal;
    } cases[] = {
        {"D:\\Games\\x  ", "D:/Games/x/", "D:\\Games\\x", L"D:\\Games\\x", L"D:\\Games\\x"},
        {"D:/Games/x", "D:/Games/x/", "D:\\Games\\x", L"D:\\Games\\x", L"D:\\Games\\x"},
        // The wide form keeps a trailing separator as it came; the final form has none.
        {"D:\\Games\\x\\", "D:/Games/x/", "D:\\Games\\x", L"D:\\Games\\x\\", L"D:\\Games\\x"},
        {"D:\\", "D:/", "D:", L"D:\\", L"D:"},
        {"D:\\" + kGames + "\\x", "D:/" + kGames + "/x/", "D:\\" + kGames + "\\x", L"D:\\\u6E38\u620F\\x",
         L"D:\\\u6E38\u620F\\x"},
    };
    for (const Case& c : cases) {
        char settings[kInstallDirSize] = {};
        std::memcpy(settings, c.incoming.c_str(), c.incoming.size() + 1);
        const InstallDirForms forms = MakeInstallDirForms(settings);
        EXPECT_EQ(c.job, forms.jobForm) << "incoming: " << c.incoming;
        EXPECT_EQ(c.final, forms.finalForm) << "incoming: " << c.incoming;
        EXPECT_EQ(c.wide, forms.wide) << "incoming: " << c.incoming;
        EXPECT_EQ(c.wideFinal, forms.wideFinalForm) << "incoming: " << c.incoming;
        EXPECT_EQ(c.incoming, settings);
    }
}

TEST(InstallDirForms, JobFormNeverWritesPastTheBuffer) {
    char dir[260];
    char backslash[260];
    std::memset(dir, 'a', 259);
    dir[259] = '\0';
    EXPECT_FALSE(ToJobForm(dir, backslash, sizeof dir));
    EXPECT_EQ(259u, std::strlen(dir));
    EXPECT_EQ(259u, std::strlen(backslash));

    std::memset(dir, 'a', 258);
    dir[258] = '\0';
    EXPECT_TRUE(ToJobForm(dir, backslash, sizeof dir));
    EXPECT_EQ('/', dir[258]);
    EXPECT_EQ('\0', dir[259]);
}

TEST(InstallDirForms, BlankQuestionMarksAndTrim) {
    char text[] = "C:\\a?b??";
    BlankQuestionMarks(text);
    EXPECT_STREQ("C:\\a b  ", text);
    TrimTrailingSpaces(text);
    EXPECT_STREQ("C:\\a b", text);
    char spaces[] = "    ";
    TrimTrailingSpaces(spaces);
    EXPECT_STREQ(" ", spaces);
}

using Environment = std::map<std::string, std::string>;

ExpansionText Whole(const std::string& text) { return {text.data(), text.size(), false}; }

// The context is an Environment; a name it lacks is unset.
ExpansionText ReadFrom(void* context, const char* name) {
    const Environment& env = *static_cast<const Environment*>(context);
    const auto found = env.find(name);
    return found == env.end() ? ExpansionText{"", 0, false} : Whole(found->second);
}

std::string Expand(const std::string& dir, Environment env, const std::string& cwd, bool expectFits = true) {
    char buffer[260] = {};
    std::memcpy(buffer, dir.c_str(), dir.size() + 1);
    const VariableLookup lookup = {&ReadFrom, &env};
    EXPECT_EQ(expectFits, ExpandInstallDirTemplate(buffer, sizeof buffer, lookup, Whole(cwd))) << dir;
    return buffer;
}

TEST(ExpandInstallDirTemplate, Cases) {
    const std::string def = "{PROGRAMFILES}/vemtar_va2";
    EXPECT_EQ("C:\\program files\\vemtar", Expand(def, {}, "C:\\work"));
    EXPECT_EQ("C:\\program files\\vemtar", Expand(def, {{"PROGRAMFILES", ""}}, "C:\\work"));
    EXPECT_EQ("C:\\Program Files\\vemtar_va2", Expand(def, {{"PROGRAMFILES", "C:\\Program Files"}}, "C:\\w"));
    EXPECT_EQ("C:\\Program Files\\vemtar_va2", Expand(def, {{"PROGRAMFILES", "C:\\Program Files\\"}}, "C:\\w"));
    EXPECT_EQ("C:\\work\\Programs\\vemtar_va2", Expand(def, {{"PROGRAMFILES", "Programs"}}, "C:\\work"));
    EXPECT_EQ("C:\\work\\x\\y", Expand("x\\y", {}, "C:\\work"));
    EXPECT_EQ("C:\\work\\x\\y", Expand("x/y", {}, "C:\\work"));
    EXPECT_EQ("C:\\x\\y", Expand("x/y", {}, "C:\\"));
    EXPECT_EQ("D:\\Games", Expand("D:/Games", {}, "C:\\work"));
    EXPECT_EQ("E:\\Apps\\", Expand("{APPS}", {{"APPS", "E:\\Apps"}}, "C:\\"));
    EXPECT_EQ("C:\\program files\\vemtar", Expand("{UNCLOSED/x", {}, "C:\\"));
}

TEST(ExpandInstallDirTemplate, RefusesWhatDoesNotFitAndKeepsTheBuffer) {
    const std::string def = "{PROGRAMFILES}/vemtar_va2";
    EXPECT_EQ(def, Expand(def, {{"PROGRAMFILES", "C:\\" + std::string(300, 'p')}}, "C:\\", false));
    EXPECT_EQ(def, Expand(def, {{"PROGRAMFILES", "C:\\" + std::string(246, 'p')}}, "C:\\", false));
    EXPECT_EQ("x", Expand("x", {}, "C:\\" + std::string(257, 'c'), false));
    const std::string fits = Expand(def, {{"PROGRAMFILES", "C:\\" + std::string(245, 'p')}}, "C:\\");
    EXPECT_EQ(259u, fits.size());
}

ExpansionText ReadTooLong(void*, const char*) { return {"", 0, true}; }
ExpansionText ReadUnset(void*, const char*) { return {"", 0, false}; }

// A value or current directory its reader could not hold makes a result that cannot fit: refused
// when the result would contain it, of no matter when not.
TEST(ExpandInstallDirTemplate, TextsTooLongForTheirReaderAreRefusedOnlyWhenUsed) {
    const ExpansionText cwd = {"C:\\work", 7, false};
    const ExpansionText longCwd = {"", 0, true};
    struct Case {
        const char* dir;
        ExpansionText (*read)(void*, const char*);
        ExpansionText currentDir;
        const char* expected;  // nullptr: refused, the buffer as it was
    } cases[] = {
        {"{PROGRAMFILES}/vemtar_va2", &ReadTooLong, cwd, nullptr},
        {"{PROGRAMFILES}/vemtar_va2", &ReadUnset, longCwd, "C:\\program files\\vemtar"},
        {"D:/Games", &ReadTooLong, longCwd, "D:\\Games"},
        {"x/y", &ReadUnset, longCwd, nullptr},
        {"x/y", &ReadTooLong, cwd, "C:\\work\\x\\y"},
    };
    for (const Case& c : cases) {
        char buffer[260] = {};
        std::strcpy(buffer, c.dir);
        const VariableLookup lookup = {c.read, nullptr};
        EXPECT_EQ(c.expected != nullptr, ExpandInstallDirTemplate(buffer, sizeof buffer, lookup, c.currentDir)) << c.dir;
        EXPECT_STREQ(c.expected ? c.expected : c.dir, buffer);
    }
}

TEST(InstallDirCheck, NarrowVerdicts) {
    const int longest = 43;
    EXPECT_EQ(DirVerdict::Empty, CheckNarrowInstallDir("", longest));
    EXPECT_EQ(DirVerdict::Empty, CheckNarrowInstallDir("   ", longest));
    EXPECT_EQ(DirVerdict::Accepted, CheckNarrowInstallDir("D:\\Games", longest));
    // The job form of C:\ followed by 212 bytes is 216 bytes: room for 43 more.
    const std::string edge = "C:\\" + std::string(212, 'a');
    EXPECT_EQ(DirVerdict::Accepted, CheckNarrowInstallDir(edge.c_str(), longest));
    EXPECT_EQ(DirVerdict::NoRoomForPayload, CheckNarrowInstallDir((edge + "a").c_str(), longest));
    // Trailing spaces and a trailing separator do not count.
    EXPECT_EQ(DirVerdict::Accepted, CheckNarrowInstallDir((edge + "\\    ").c_str(), longest));
    EXPECT_EQ(DirVerdict::NoRoomForPayload, CheckNarrowInstallDir(std::string(259, 'a').c_str(), longest));
    EXPECT_EQ(DirVerdict::TooLong, CheckNarrowInstallDir(std::string(260, 'a').c_str(), longest));
}

// A root would have the job remove its stale folders right below a drive or share: refused,
// however it is written, by the silent modes' checks (narrow default, wide argument) and by the
// rule the wizard applies; a folder below one is accepted.
TEST(InstallDirCheck, RootsAreRefusedInEveryForm) {
    char out[260];
    wchar_t wide[260];
    for (const char* root : root_forms::kRoots) {
        EXPECT_EQ(DirVerdict::Root, CheckNarrowInstallDir(root, 43)) << root;
        EXPECT_TRUE(DirectoryNamesARoot(root)) << root;
        ASSERT_TRUE(NarrowToWide(root, wide, 260));
        EXPECT_EQ(DirVerdict::Root, JudgeDirectoryArgument(wide, out, sizeof out)) << root;
    }
    for (const char* folder : root_forms::kFolders) {
        EXPECT_EQ(DirVerdict::Accepted, CheckNarrowInstallDir(folder, 43)) << folder;
        EXPECT_FALSE(DirectoryNamesARoot(folder)) << folder;
        EXPECT_TRUE(IsFullyQualified(folder)) << folder;
    }
    // Relative directories are no roots by their bytes: each entry point resolves them first.
    for (const char* relative : {"games", "..", "D:Games", "\\Games"}) {
        EXPECT_EQ(DirVerdict::Accepted, CheckNarrowInstallDir(relative, 43)) << relative;
        EXPECT_FALSE(IsFullyQualified(relative)) << relative;
    }
}

// A name ending in a dot, and "." or ".." after a device prefix, are refused in every form the
// checks receive: the narrow default, the wide argument and the wizard's rule.
TEST(InstallDirCheck, DotNamesAreRefused) {
    char out[260];
    wchar_t wide[260];
    for (const char* dots : root_forms::kDotNames) {
        EXPECT_EQ(DirVerdict::DotName, CheckNarrowInstallDir(dots, 43)) << dots;
        EXPECT_TRUE(DirectoryHasDotName(dots)) << dots;
        ASSERT_TRUE(NarrowToWide(dots, wide, 260));
        EXPECT_EQ(DirVerdict::DotName, JudgeDirectoryArgument(wide, out, sizeof out)) << dots;
    }
    for (const char* folder : root_forms::kFolders) EXPECT_FALSE(DirectoryHasDotName(folder)) << folder;
}

// A relative directory is resolved against the current directory once, before the checks: one
// that climbs to a root is a root, any other is accepted in its absolute form.
TEST(InstallDirCheck, RelativeDirectoriesAreResolvedFirst) {
    const std::filesystem::path cwd = L"C:\\vt-unit-cwd\\b";
    std::filesystem::create_directories(cwd);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(cwd);
    struct Case {
        const wchar_t* dir;
        DirVerdict verdict;
        const char* accepted;
    } cases[] = {
        {L"..\\..", DirVerdict::Root, ""},
        {L"..\\..\\..\\.", DirVerdict::Root, ""},
        {L"x\\..\\..\\..\\", DirVerdict::Root, ""},
        {L"..\\..  ", DirVerdict::Root, ""},
        {L"C:", DirVerdict::Root, ""},
        {L"\\", DirVerdict::Root, ""},
        {L"rel\\vemtar", DirVerdict::Accepted, "C:\\vt-unit-cwd\\b\\rel\\vemtar"},
        {L"..", DirVerdict::Accepted, "C:\\vt-unit-cwd"},
        {L"C:x", DirVerdict::Accepted, "C:\\vt-unit-cwd\\b\\x"},
        {L"\\vemtar", DirVerdict::Accepted, "C:\\vemtar"},
        // A full path is resolved too: the job then names one folder in every step.
        {L"D:\\Games\\..\\vemtar", DirVerdict::Accepted, "D:\\vemtar"},
        {L"D:\\Games\\.\\vemtar\\", DirVerdict::Accepted, "D:\\Games\\vemtar\\"},
    };
    for (const Case& c : cases) {
        char out[260] = {};
        EXPECT_EQ(c.verdict, JudgeDirectoryArgument(c.dir, out, sizeof out)) << c.dir;
        if (c.verdict == DirVerdict::Accepted) {
            EXPECT_STREQ(c.accepted, out);
        }
        char narrow[260] = {};
        ASSERT_TRUE(WideToNarrow(c.dir, narrow, sizeof narrow));
        EXPECT_EQ(c.verdict, JudgeInstallDir(narrow, sizeof narrow)) << c.dir;
        if (c.verdict == DirVerdict::Accepted) {
            EXPECT_STREQ(c.accepted, narrow);
        }
    }
    std::filesystem::current_path(before);
}

TEST(InstallDirCheck, WideArguments) {
    char out[260];
    EXPECT_EQ(DirVerdict::Empty, AcceptDirectoryArgument(L"", out, sizeof out, 43));
    for (const wchar_t* bad : {L"C:\\a|b", L"C:\\a*b", L"C:\\a\"b", L"C:\\a<b", L"C:\\a>b", L"C:\\a\tb"})
        EXPECT_EQ(DirVerdict::ForbiddenCharacter, AcceptDirectoryArgument(bad, out, sizeof out, 43)) << bad;
    EXPECT_EQ(DirVerdict::TooLong,
              AcceptDirectoryArgument(std::wstring(260, L'a').c_str(), out, sizeof out, 43));
    // 130 Chinese characters are 260 bytes in code page 936.
    EXPECT_EQ(DirVerdict::TooLong,
              AcceptDirectoryArgument(std::wstring(130, L'\u6e38').c_str(), out, sizeof out, 43));

    ASSERT_EQ(DirVerdict::Accepted, AcceptDirectoryArgument(L"D:\\\u6e38\u620f\\x", out, sizeof out, 43));
    EXPECT_STREQ("D:\\\xD3\xCE\xCF\xB7\\x", out);
    // A character code page 936 cannot hold is refused, never blanked: as a space at the end it
    // would be trimmed and name the parent. So is one the system gives a look-alike for
    // (superscript two, Y acute), and a '?' typed anywhere but in the device prefix.
    for (const wchar_t* lost : {L"D:\\a\u0e01b", L"D:\\Games\\\uac8c\uc784", L"D:\\x\u00b2y\u00dd"})
        EXPECT_EQ(DirVerdict::LostCharacter, AcceptDirectoryArgument(lost, out, sizeof out, 43)) << lost;
    for (const wchar_t* mark : {L"D:\\Games\\?", L"D:\\a?b", L"\\\\.\\?\\x", L"?\\\\C:\\x"})
        EXPECT_EQ(DirVerdict::ForbiddenCharacter, AcceptDirectoryArgument(mark, out, sizeof out, 43)) << mark;
    ASSERT_EQ(DirVerdict::Accepted, AcceptDirectoryArgument(L"\\\\?\\D:\\x", out, sizeof out, 43));
    EXPECT_STREQ("\\\\?\\D:\\x", out);
}

// Directory arguments by length and form: the caller's buffer is never written past, and
// relative and UNC directories are taken as given by the byte checks (the silent modes resolve a
// relative one before them).
TEST(InstallDirCheck, ArgumentsByLengthAndForm) {
    const std::wstring base = L"C:\\";
    struct Case {
        std::wstring dir;
        DirVerdict verdict;
        std::string accepted;
    } cases[] = {
        {L"", DirVerdict::Empty, ""},
        {base + std::wstring(256, L'a'), DirVerdict::NoRoomForPayload, ""},  // 259 bytes
        {base + std::wstring(257, L'a'), DirVerdict::TooLong, ""},           // 260 bytes
        {base + std::wstring(997, L'a'), DirVerdict::TooLong, ""},           // 1000 bytes
        {L"games\\vemtar", DirVerdict::Accepted, "games\\vemtar"},
        {L"\\\\server\\share\\vemtar", DirVerdict::Accepted, "\\\\server\\share\\vemtar"},
        {L"D:\\a\u0e01b\u0627c", DirVerdict::LostCharacter, ""},
    };
    for (const Case& c : cases) {
        char out[261];
        std::memset(out, 'z', sizeof out);
        EXPECT_EQ(c.verdict, AcceptDirectoryArgument(c.dir.c_str(), out, 260, 43)) << c.dir.size() << " characters";
        EXPECT_EQ('z', out[260]);
        if (c.verdict == DirVerdict::Accepted) {
            EXPECT_EQ(c.accepted, std::string(out));
        }
    }
}

}  // namespace
