// Silent installs of the sample edition, checked by what they leave on disk.
#include <gtest/gtest.h>

#include <algorithm>

#include "../support/setup_runner.h"

namespace e2e {
namespace {

const fs::path kRoot = L"C:\\vt-e2e";

// The installed tree is the product tree plus the install's own uninstall data file.
void ExpectSameTree(const fs::path& expected, const fs::path& actual) {
    const std::vector<std::string> files = FilesUnder(expected);
    ASSERT_EQ(148u, files.size());
    std::vector<std::string> installed = FilesUnder(actual);
    const auto own = std::find(installed.begin(), installed.end(), "uninstall.dat");
    ASSERT_NE(installed.end(), own);
    EXPECT_EQ(832u, fs::file_size(actual / L"uninstall.dat"));
    installed.erase(own);
    ASSERT_EQ(files, installed);
    size_t empty = 0;
    for (const std::string& file : files) {
        const std::string bytes = ReadBytes(actual / fs::u8path(file));
        EXPECT_TRUE(SameBytes(ReadBytes(expected / fs::u8path(file)), bytes)) << file;
        empty += bytes.empty();
    }
    EXPECT_EQ(2u, empty);
}

RunResult InstallInto(const fs::path& dir) {
    return RunSetup({L"/verysilent", L"x", dir.wstring(), L"0", L"0"});
}

TEST(SilentInstall, FreshInstallWritesEveryPayloadFile) {
    SKIP_UNLESS_SETUP_RUNS();
    const fs::path target = kRoot / L"fresh" / L"vemtar_va2";
    RemoveTree(kRoot / L"fresh");
    const RunResult run = InstallInto(target);
    ASSERT_TRUE(run.started);
    EXPECT_EQ(2u, run.exitCode);
    ExpectSameTree(SampleTree(), target);
}

TEST(SilentInstall, ReinstallRemovesStaleFoldersFirst) {
    const fs::path target = kRoot / L"again";
    RemoveTree(target);
    ASSERT_EQ(2u, InstallInto(target).exitCode);

    WriteBytes(target / L"config" / L"user_added.cfg", "mine");
    WriteBytes(target / L"data" / L"extra.dat", "extra");
    WriteBytes(target / L"gamelogo" / L"lol.png", "logo");
    WriteBytes(target / L"log" / L"old.log", "log");
    WriteBytes(target / L"linkicons" / L"a.ico", "icon");
    WriteBytes(target / L"tmp" / L"download.part", "partial");
    WriteBytes(target / L"skin" / L"my_theme.png", "the user's own skin");
    WriteBytes(target / L"special.txt", "changed by the user");
    WriteBytes(target / L"vtuninst.dat", "stale uninstall data");
    WriteBytes(target / L"keep.me", "not stale");

    ASSERT_EQ(2u, InstallInto(target).exitCode);
    for (const wchar_t* gone : {L"gamelogo", L"log", L"linkicons", L"tmp", L"vtuninst.dat", L"skin\\my_theme.png"})
        EXPECT_FALSE(fs::exists(target / gone)) << fs::path(gone).string();
    EXPECT_FALSE(fs::exists(target / L"config" / L"user_added.cfg"));
    EXPECT_FALSE(fs::exists(target / L"data" / L"extra.dat"));
    EXPECT_TRUE(SameBytes(ReadBytes(SampleTree() / L"special.txt"), ReadBytes(target / L"special.txt")));
    EXPECT_EQ("not stale", ReadBytes(target / L"keep.me"));
    fs::remove(target / L"keep.me");
    ExpectSameTree(SampleTree(), target);
}

TEST(SilentInstall, DirectoryFormsLandInTheSameFolder) {
    RemoveTree(kRoot / L"forms");
    struct Case {
        std::wstring argument;
        fs::path installed;
    } cases[] = {
        {L"C:\\vt-e2e\\forms\\spaces  ", kRoot / L"forms" / L"spaces"},
        {L"C:/vt-e2e/forms/slashes", kRoot / L"forms" / L"slashes"},
        {L"C:\\vt-e2e\\forms\\trailing\\", kRoot / L"forms" / L"trailing"},
        // A separator after a double-byte character is a separator.
        {L"C:\\vt-e2e\\forms\\\u6e38\u620f\\x", kRoot / L"forms" / L"\u6e38\u620f" / L"x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.installed.string());
        EXPECT_EQ(2u, RunSetup({L"/verysilent", L"x", c.argument}).exitCode);
        EXPECT_TRUE(SameBytes(ReadBytes(SampleTree() / L"vemtar.exe"), ReadBytes(c.installed / L"vemtar.exe")));
        EXPECT_TRUE(SameBytes(ReadBytes(SampleTree() / L"data" / L"games" / L"lol.dat"),
                              ReadBytes(c.installed / L"data" / L"games" / L"lol.dat")));
    }
    // A character code page 936 cannot hold, also one it has a look-alike for (superscript two,
    // not '2'), would name another folder: refused, nothing made.
    for (const wchar_t* lost : {L"C:\\vt-e2e\\forms\\lost\\a\u0e01b", L"C:\\vt-e2e\\forms\\lost\\x\u00b2y"}) {
        EXPECT_EQ(87u, RunSetup({L"/verysilent", L"x", lost}).exitCode);
        EXPECT_FALSE(fs::exists(kRoot / L"forms" / L"lost"));
    }
}

// Wine gives every process the prefix's program-files folder, so this is the prefix's own (the
// 32-bit one for a 32-bit program). Unset and odd values are covered by
// tests/e2e/program_files_variants.sh.
TEST(SilentInstall, SwitchAloneInstallsIntoTheDefaultDirectory) {
    SKIP_UNLESS_SETUP_RUNS();
    const fs::path target = DefaultInstallDir();
    RemoveTree(target);
    EXPECT_EQ(2u, RunSetup({L"/s"}).exitCode);
    ExpectSameTree(SampleTree(), target);
    RemoveTree(target);
}

// A refused run reports nothing: no reporter starts (the trace file stays absent) and no
// reporter copy appears in the temporary folder.
void ExpectNothingReported(const fs::path& trace, const fs::path& temp) {
    EXPECT_FALSE(fs::exists(trace));
    for (const auto& entry : fs::directory_iterator(temp)) ADD_FAILURE() << "left in the temporary folder: " << entry.path();
}

TEST(SilentInstall, RefusedDirectoriesEndWith87AndTouchNothing) {
    const fs::path refused = kRoot / L"refused";
    const fs::path temp = kRoot / L"refused-temp";
    const fs::path trace = kRoot / L"refused-trace.txt";
    RemoveTree(refused);
    RemoveTree(temp);
    fs::create_directories(temp);
    std::error_code ignored;
    fs::remove(trace, ignored);
    // A root stands for a drive whose stale folders would go: the drive of this folder is C:.
    const fs::path cwd = kRoot / L"refused-cwd";
    fs::create_directories(cwd);
    const fs::path before = fs::current_path();
    fs::current_path(cwd);

    const std::string logBefore = ReadBytes(L"C:\\Windows\\install.log");
    const std::wstring base = refused.wstring() + L"\\";
    const std::wstring cases[] = {
        L"",
        L"   ",
        base + std::wstring(300, L'a'),
        base + std::wstring(130, L'\u6e38'),
        // The job form is one byte too long for the longest payload path.
        base + std::wstring(217 - base.size(), L'b'),
        base + L"a|b",
        base + L"a*b",
        base + L"a<b",
        base + L"a>b",
        base + L"a\"b",
        // Roots of the current drive, of a drive and of a share.
        L"\\",
        L"/",
        L"\\  ",
        L"C:\\",
        L"C:",
        L"C:/",
        L"D:\\",
        L"C:\\vt-e2e\\..",
        L"\\\\vt-nohost\\share",
        // Relative ones that climb to the root, resolved against the current directory first.
        L"..\\..",
        L"x\\..\\..\\..\\.",
        // The device namespaces: a share's root, and a name whose root the bytes cannot tell.
        L"\\\\.\\UNC\\vt-nohost\\share",
        L"\\\\.\\GLOBALROOT\\Device\\vt-none\\vemtar",
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const RunResult run = RunSetup({L"/verysilent", L"x", cases[i], L"0", L"0"},
                                       {{L"VEMTAR_SAMPLE_TRACE", trace.wstring()}, {L"TMP", temp.wstring()},
                                        {L"TEMP", temp.wstring()}});
        EXPECT_EQ(87u, run.exitCode) << "case " << i << ", " << cases[i].size() << " characters";
    }
    fs::current_path(before);
    EXPECT_FALSE(fs::exists(refused));
    EXPECT_TRUE(FilesUnder(cwd).empty());
    EXPECT_FALSE(fs::exists(L"C:\\vemtar.exe"));
    EXPECT_EQ(logBefore, ReadBytes(L"C:\\Windows\\install.log"));
    ExpectNothingReported(trace, temp);
}

TEST(SilentInstall, LongestAcceptedDirectoryStillWritesEveryFile) {
    const fs::path edge = kRoot / L"edge";
    RemoveTree(edge);
    const std::wstring base = edge.wstring() + L"\\";
    const fs::path target = base + std::wstring(216 - 1 - base.size(), L'c');  // job form of 216 bytes
    EXPECT_EQ(2u, InstallInto(target).exitCode);
    ExpectSameTree(SampleTree(), target);
}

}  // namespace
}  // namespace e2e
