// The channel id carried in the setup program's file name, and the taskbar pin that depends on
// the Windows version.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>

#include "../support/install_effects.h"
#include "../support/setup_runner.h"

namespace e2e {
namespace {

const fs::path kRoot = L"C:\\vt-e2e";
const std::wstring kName = L"Vemtar_zi2\u4e13\u7248";

// The sample encoder: "VT1:" and two hex digits per byte XOR 0x5A.
std::string SampleEncoding(const std::string& id) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = "VT1:";
    for (unsigned char c : id) {
        out += kHex[(c ^ 0x5A) >> 4];
        out += kHex[(c ^ 0x5A) & 15];
    }
    return out;
}

struct ChannelCase {
    std::wstring folder, program, encoderMode;
    bool written;
    std::string content;
};

TEST(ChannelId, FromTheProgramsOwnFileName) {
    SKIP_UNLESS_SETUP_RUNS();
    const std::string id10086 = SampleEncoding("10086");
    const ChannelCase cases[] = {
        {L"plain", L"setup.exe", L"", false, ""},
        {L"empty", L"setup+.exe", L"", false, ""},
        {L"dotted", L"setup+ab.c.exe", L"", true, SampleEncoding("ab.c")},
        {L"a+b", L"setup.exe", L"", false, ""},
        {L"normal", L"setup+10086.exe", L"", true, id10086},
        {L"fails", L"setup+10086.exe", L"fail", false, ""},
        {L"overlong", L"setup+10086.exe", L"report=5000", true, id10086 + std::string(500 - id10086.size(), '\0')},
        {L"nothing", L"setup+10086.exe", L"empty", true, ""},
        {L"lines", L"setup+10086.exe", L"newline", true, "line1\r\nline2"},
    };
    for (const ChannelCase& c : cases) {
        SCOPED_TRACE(fs::path(c.folder + L"\\" + c.program).string() + " " + fs::path(c.encoderMode).string());
        const fs::path folder = kRoot / L"channel" / c.folder;
        const fs::path target = kRoot / L"channel-install" / c.folder;
        RemoveTree(folder);
        RemoveTree(target);
        fs::create_directories(folder);
        fs::copy_file(SetupExe(), folder / c.program);
        // An earlier file stays untouched when nothing is written.
        WriteBytes(target / L"keep" / L"marker", "earlier");
        const RunResult run = RunProgram(folder / c.program, {L"/verysilent", L"x", target.wstring(), L"0", L"0"},
                                         {{L"VEMTAR_SAMPLE_ENCODER", c.encoderMode}});
        EXPECT_EQ(2u, run.exitCode);
        const fs::path output = target / L"config" / L"subSalesID.txt";
        ASSERT_EQ(c.written, fs::exists(output));
        if (c.written) {
            EXPECT_TRUE(SameBytes(c.content, ReadBytes(output)));
        }
        EXPECT_EQ("earlier", ReadBytes(target / L"keep" / L"marker"));
        RemoveTree(folder);
        RemoveTree(target);
    }
}

fs::path QuickLaunchLink() {
    return SpecialFolder(CSIDL_APPDATA) / L"Microsoft" / L"Internet Explorer" / L"Quick Launch" / (kName + L".lnk");
}
fs::path PinnedLink() {
    return QuickLaunchLink().parent_path() / L"User Pinned" / L"TaskBar" / (kName + L".lnk");
}

// The shell verbs are made visible by registering them for shortcut files: each runs the sample
// stand-in, which records the shortcut it was given.
class TaskbarPin : public ::testing::Test {
protected:
    void SetUp() override {
        const std::wstring standIn = L"\"" + (BuildDir() / L"sample" / L"vemtar_stand_in.exe").wstring() + L"\" ";
        for (const wchar_t* verb : {L"taskbarpin", L"taskbarunpin"})
            SetRegistryString(HKEY_CLASSES_ROOT, std::wstring(L"lnkfile\\shell\\") + verb + L"\\command", L"",
                              standIn + verb + L" \"%1\"", kOwnView);
        fs::create_directories(PinnedLink().parent_path());  // as in a Windows profile
        std::error_code ignored;
        fs::remove(QuickLaunchLink(), ignored);
        fs::remove(PinnedLink(), ignored);
        RemoveTree(dir_);
    }
    void TearDown() override {
        DeleteRegistryTree(HKEY_CLASSES_ROOT, L"lnkfile\\shell\\taskbarpin", kOwnView);
        DeleteRegistryTree(HKEY_CLASSES_ROOT, L"lnkfile\\shell\\taskbarunpin", kOwnView);
        DeleteRegistryTree(HKEY_CURRENT_USER, L"Software\\Wine\\AppDefaults\\setup.exe", kOwnView);
    }

    // Installs with Wine reporting the given Windows version; returns the verbs run, with their
    // shortcut, sorted: each verb's handler is a process of its own, so the order in which they
    // record themselves is the order in which Wine happened to start them, not the installer's.
    std::vector<std::wstring> InstallAs(const wchar_t* version) {
        SetRegistryString(HKEY_CURRENT_USER, L"Software\\Wine\\AppDefaults\\setup.exe", L"Version", version, kOwnView);
        std::error_code ignored;
        fs::remove(trace_, ignored);
        EXPECT_EQ(2u, RunSetup({L"/verysilent", L"x", dir_.wstring(), L"0"},
                               {{L"VEMTAR_SAMPLE_TRACE", trace_.wstring()}})
                          .exitCode);
        std::vector<std::wstring> verbs;
        for (const TraceLine& line : ReadTrace(trace_)) {
            if (line.program != L"vemtar_stand_in.exe") continue;
            const size_t verb = line.commandLine.find(L"taskbar");
            verbs.push_back(line.commandLine.substr(verb));
        }
        std::sort(verbs.begin(), verbs.end());
        return verbs;
    }

    const fs::path dir_ = kRoot / L"pin";
    const fs::path trace_ = kRoot / L"pin-trace.txt";
};

TEST_F(TaskbarPin, PinnedOnlyBeforeWindows10AndRewrittenOnBoth) {
    const std::wstring quick = L"\"" + QuickLaunchLink().wstring() + L"\"";
    const std::wstring pinned = L"\"" + PinnedLink().wstring() + L"\"";

    EXPECT_EQ(std::vector<std::wstring>{L"taskbarpin " + quick}, InstallAs(L"win7"));
    EXPECT_EQ(L"-e=5", ReadShortcut(PinnedLink()).arguments);

    // Again on Windows 7: both old shortcuts are unpinned, the new one pinned.
    std::vector<std::wstring> again{L"taskbarunpin " + quick, L"taskbarunpin " + pinned, L"taskbarpin " + quick};
    std::sort(again.begin(), again.end());
    EXPECT_EQ(again, InstallAs(L"win7"));

    fs::remove(PinnedLink());
    EXPECT_EQ((std::vector<std::wstring>{L"taskbarunpin " + quick}), InstallAs(L"win10"));
    EXPECT_EQ(L"-e=5", ReadShortcut(PinnedLink()).arguments);
    EXPECT_EQ(L"-e=5", ReadShortcut(QuickLaunchLink()).arguments);
}

}  // namespace
}  // namespace e2e
