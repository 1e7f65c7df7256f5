// Special folders, the shell-link writer and the two shortcut steps, read back through the
// shell's link object. The folders are shared with the end-to-end installs of the same prefix:
// every test removes the shortcuts it checks before it runs and again afterwards.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "base/bounded_copy.h"
#include "base/handles.h"
#include "engine/install_settings.h"
#include "engine/shell_link.h"
#include "engine/shortcut_steps.h"
#include "engine/special_folders.h"

namespace fs = std::filesystem;

namespace {

// Exercises the shortcut code against the real shell and reads the results back from disk. The
// writer and the two steps save .lnk files, LoadLink reopens them, and operator== compares them
// with a Link that Expected builds from the wanted target and arguments. The path helpers are
// checked separately, over tables of buffer sizes with a sentinel behind the usable part. The
// steps take their target folder from the global gInstallSettings.installDir, so the ShortcutSteps
// fixture saves, replaces and restores it around each test. Scratch and shell folders are fixed
// paths, so two runs at once would delete each other's files.
const char kTestDir[] = "C:\\vt-unit\\My Games\\vemtar";
// Must name the same folder as kTestDir: the steps read the narrow text, while the expectations
// are built from this one.
const std::wstring kWideTestDir = L"C:\\vt-unit\\My Games\\vemtar";
// Clean deletes by this name, so if it differed from the name the steps use, shortcuts would stay
// behind in the shared folders.
const std::wstring kName = L"Vemtar_zi2专版";
const fs::path kScratch = L"C:\\vt-unit\\links";

// The defaults describe a failed load. As Expected sets loaded to true, a link that could not be
// read never equals a wanted one.
struct Link {
    bool loaded = false;
    std::wstring path, arguments, workingDir;
    int showCmd = -1;
    std::wstring idListPath;  // the target as the shell's item list holds it
};

// The target matches when either form of it does: Wine keeps the plain path of a link only in
// the ANSI code page of the prefix, so a Chinese target survives in the item list alone.
bool SameTarget(const Link& a, const Link& b) {
    // The item list of either side is used only when it is not empty; otherwise a missing list
    // would match an empty plain path on the other side.
    return a.path == b.path || (!a.idListPath.empty() && a.idListPath == b.path) ||
           (!b.idListPath.empty() && b.idListPath == a.path);
}

// The item list is not compared as a field of its own, because Expected leaves it empty; it counts
// only as another form of the target.
bool operator==(const Link& a, const Link& b) {
    return a.loaded == b.loaded && SameTarget(a, b) && a.arguments == b.arguments && a.workingDir == b.workingDir &&
           a.showCmd == b.showCmd;
}

// gtest finds this operator when an EXPECT_EQ fails and prints both links with it. It relies on
// u8string returning std::string, as in C++17; C++20 returns a type that a narrow stream does not
// accept.
std::ostream& operator<<(std::ostream& out, const Link& link) {
    return out << (link.loaded ? "" : "(not loaded) ") << fs::path(link.path).u8string() << " ["
               << fs::path(link.arguments).u8string() << "] in " << fs::path(link.workingDir).u8string() << " show "
               << link.showCmd << " id list " << fs::path(link.idListPath).u8string();
}

// Any failure up to and including Load returns the default Link, so a missing file appears as a
// mismatch instead of ending the test. The getters after that are independent: one that fails
// leaves its own field at the default.
Link LoadLink(const fs::path& file) {
    Link link;
    // Has to be declared before the two interface pointers. Locals are destroyed in reverse order,
    // and the interfaces must be released while COM is still running on this thread.
    ScopedComInit com;
    ComPtr<IShellLinkW> shellLink;
    ComPtr<IPersistFile> persist;
    if (FAILED(
            CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, shellLink.ReceiveAny())) ||
        FAILED(shellLink->QueryInterface(IID_IPersistFile, persist.ReceiveAny())) ||
        FAILED(persist->Load(file.c_str(), STGM_READ))) {
        return link;
    }
    wchar_t text[1024];
    link.loaded = true;
    if (SUCCEEDED(shellLink->GetPath(text, 1024, nullptr, SLGP_RAWPATH))) link.path = text;
    PIDLIST_ABSOLUTE idList = nullptr;
    // The shell allocates the list and passes ownership to the caller, so it is freed even when it
    // has no file system path. The conversion writes at most MAX_PATH units, which text can hold.
    if (SUCCEEDED(shellLink->GetIDList(&idList)) && idList) {
        if (SHGetPathFromIDListW(idList, text)) link.idListPath = text;
        CoTaskMemFree(idList);
    }
    if (SUCCEEDED(shellLink->GetArguments(text, 1024))) link.arguments = text;
    if (SUCCEEDED(shellLink->GetWorkingDirectory(text, 1024))) link.workingDir = text;
    shellLink->GetShowCmd(&link.showCmd);
    return link;
}

// The working directory is derived from the target: "C:\old\vemtar.exe" gives "C:\old". Without a
// backslash rfind returns npos and the whole target is kept, which is also what WorkingDirectoryOf
// gives.
Link Expected(const std::wstring& target, const std::wstring& arguments) {
    Link link;
    link.loaded = true;
    link.path = target;
    link.arguments = arguments;
    link.workingDir = target.substr(0, target.rfind(L'\\'));
    link.showCmd = SW_SHOWNORMAL;
    return link;
}

// Asks the shell directly instead of SpecialFolderPath, so the answer can serve as the reference
// for it. A failed query is recorded, but the function still returns, since ASSERT cannot be used
// where a value is returned.
fs::path ShellFolder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    EXPECT_EQ(S_OK, SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path));
    return path;
}

// Looks at direct entries only. A folder that cannot be opened counts as 0, because the error_code
// overload then gives an end iterator, so 0 does not prove that the folder exists.
size_t LinkCount(const fs::path& folder) {
    size_t count = 0;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        if (entry.path().extension() == L".lnk") ++count;
    }
    return count;
}

// Takes a file or a whole tree. A missing path is no error, and other errors are dropped, so an
// item that is still in use may stay without notice.
void Remove(const fs::path& path) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

TEST(ShouldPinToTaskbar, OnlyAKnownVersionFrom10OnIsLeftUnpinned) {
    const struct {
        bool known;
        unsigned major;
        bool pin;
    } cases[] = {
        {false, 0, true}, {false, 10, true}, {true, 5, true},   {true, 6, true},
        {true, 9, true},  {true, 10, false}, {true, 11, false}, {true, 0xFFFFFFFFu, false},
    };
    // The limit lies between known 9 and known 10, and the largest unsigned value catches a signed
    // comparison. An unknown version pins whatever its number is, as {false, 10} shows.
    for (const auto& c : cases) EXPECT_EQ(c.pin, ShouldPinToTaskbar(c.known, c.major)) << c.known << ' ' << c.major;
}

TEST(JoinPath, JoinsWhatFitsAndRefusesTheRestWhole) {
    const struct {
        size_t units;
        const wchar_t *a, *b, *c;
        bool fits;
        const wchar_t* joined;
    } cases[] = {
        {8, L"C:", L"\\", L"ab.lnk", false, L""},
        {9, L"C:", L"\\", L"ab.lnk", false, L""},
        {10, L"C:", L"\\", L"ab.lnk", true, L"C:\\ab.lnk"},
        {10, L"C:\\ab.lnk", L"", L"", true, L"C:\\ab.lnk"},
        {1, L"", L"", L"", true, L""},
        {1, L"x", L"", L"", false, L""},
        {3, L"", L"", L"xyz", false, L""},
    };
    // units includes the terminator: "C:", "\" and "ab.lnk" are 2 + 1 + 6 = 9 characters, so 10
    // units hold them and 9 do not. A refusal gives an empty string, not a shortened path.
    for (const auto& c : cases) {
        // One unit more than JoinPath is told about, so a write past its limit destroys the '#'.
        std::vector<wchar_t> out(c.units + 1, L'#');
        out[0] = L'?';
        EXPECT_EQ(c.fits, JoinPath(out.data(), c.units, {c.a, c.b, c.c})) << c.units << ' ' << c.a;
        EXPECT_STREQ(c.joined, out.data()) << c.units;
        EXPECT_EQ(L'#', out[c.units]) << "written past the end";
    }
}

// Narrow joins fill fixed fields: a refused one writes nothing but the empty result's terminator.
TEST(JoinPath, NarrowPartsAndNothingWrittenBeyondTheTerminatorWhenRefused) {
    const struct {
        size_t size;
        bool fits;
        const char* joined;
    } cases[] = {{13, true, "\"C:\\v\\a.exe\""}, {12, false, ""}, {1, false, ""}};
    // The quoted path has 1 + 4 + 1 + 5 + 1 = 12 bytes, which makes 13 the smallest size that
    // fits.
    for (const auto& c : cases) {
        std::string out(16, '#');
        EXPECT_EQ(c.fits, JoinPath(&out[0], c.size, {"\"", "C:\\v", "\\", "a.exe", "\""})) << c.size;
        EXPECT_STREQ(c.joined, out.c_str()) << c.size;
        // For a refusal end is 1, so 15 bytes must still be '#'. This catches a join that copies
        // the first parts and empties the result afterwards.
        const size_t end = std::strlen(c.joined) + 1;
        EXPECT_EQ(std::string(16 - end, '#'), out.substr(end)) << c.size;
    }
}

TEST(AppendBounded, AppendsWhatFitsAndLeavesTheTextOtherwise) {
    const struct {
        const char *before, *text;
        size_t size;
        bool fits;
        const char* after;
    } cases[] = {
        {"C:/x", "   ", 8, true, "C:/x   "},
        {"C:/x", "   ", 7, false, "C:/x"},
        {"", "", 1, true, ""},
        {"", "a", 1, false, ""},
        {"ab", "", 3, true, "ab"},
    };
    // size is the whole buffer with its terminator: 4 + 3 + 1 = 8 takes the three spaces, 7
    // refuses them and keeps "C:/x". Appending nothing to a full buffer succeeds, as "ab" in 3
    // bytes shows.
    for (const auto& c : cases) {
        std::string out(c.size + 1, '#');
        std::memcpy(&out[0], c.before, std::strlen(c.before) + 1);
        EXPECT_EQ(c.fits, AppendBounded(&out[0], c.size, c.text)) << c.before << '+' << c.text;
        EXPECT_STREQ(c.after, out.c_str());
        EXPECT_EQ('#', out[c.size]) << "written past the end";
    }
    char full[3] = {'a', 'b', 'c'};  // no terminator inside the buffer
    // Refused although nothing is to be added: the search for the end of the text has to stop at
    // the given size.
    EXPECT_FALSE(AppendBounded(full, sizeof full, ""));
}

TEST(WorkingDirectoryOf, CutsAtTheLastBackslash) {
    const struct {
        const wchar_t* target;
        size_t units;
        bool fits;
        const wchar_t* folder;
    } cases[] = {
        {L"C:\\My Games\\vemtar\\vemtar.exe", 260, true, L"C:\\My Games\\vemtar"},
        {L"D:\\vemtar.exe", 260, true, L"D:"},
        {L"vemtar.exe", 260, true, L"vemtar.exe"},
        {L"C:\\a\\b.exe", 11, true, L"C:\\a"},
        {L"C:\\a\\b.exe", 10, false, L""},
    };
    // The limit applies to the whole target, not to the shorter folder: "C:\a\b.exe" has 10
    // characters and needs 11 units, although "C:\a" would fit in 5.
    for (const auto& c : cases) {
        // Left uninitialised, so the refused case depends on the function writing the terminator
        // itself.
        wchar_t out[260];
        EXPECT_EQ(c.fits, WorkingDirectoryOf(c.target, out, c.units)) << c.target;
        EXPECT_STREQ(c.folder, out);
    }
}

// The folder's path, or "-" when it could not be given.
std::wstring SpecialFolderText(int csidl, size_t units = kSpecialFolderUnits) {
    std::vector<wchar_t> out(units + 1, L'#');
    const bool found = SpecialFolderPath(csidl, out.data(), units);
    EXPECT_EQ(L'#', out[units]) << "written past the end";
    // A failed lookup must also leave an empty string. The "-" keeps a failure apart from a
    // success with empty text.
    if (!found) {
        EXPECT_STREQ(L"", out.data());
    }
    return found ? std::wstring(out.data()) : L"-";
}

TEST(SpecialFolderPath, ShellFoldersAndTheQuickLaunchFolder) {
    // The first two ids give the shell's own path unchanged. CSIDL_APPDATA is the special case: it
    // yields the quick-launch folder below it.
    EXPECT_EQ(ShellFolder(CSIDL_COMMON_PROGRAMS).wstring(), SpecialFolderText(CSIDL_COMMON_PROGRAMS));
    EXPECT_EQ(ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY).wstring(), SpecialFolderText(CSIDL_COMMON_DESKTOPDIRECTORY));
    EXPECT_EQ(ShellFolder(CSIDL_APPDATA).wstring() + L"\\Microsoft\\Internet Explorer\\Quick Launch",
              SpecialFolderText(CSIDL_APPDATA));
    EXPECT_EQ(L"-", SpecialFolderText(0x7F));  // no such folder

    // A buffer one unit short of the quick-launch folder gets nothing.
    const size_t quickLaunchUnits = SpecialFolderText(CSIDL_APPDATA).size() + 1;
    EXPECT_EQ(L"-", SpecialFolderText(CSIDL_APPDATA, quickLaunchUnits - 1));
    EXPECT_EQ(SpecialFolderText(CSIDL_APPDATA), SpecialFolderText(CSIDL_APPDATA, quickLaunchUnits));
}

// Gives each test an empty scratch folder, so leftovers of a run that was broken off cannot
// satisfy an existence check or raise a link count.
class ShellLinkWriter : public ::testing::Test {
protected:
    void SetUp() override {
        Remove(kScratch);
        fs::create_directories(kScratch);
    }
    void TearDown() override { Remove(kScratch); }
};

TEST_F(ShellLinkWriter, WritesPathArgumentsWorkingDirectoryAndShowState) {
    const struct {
        std::wstring target;
        const wchar_t* arguments;
    } cases[] = {
        {kWideTestDir + L"\\vemtar.exe", L"-e=4"},
        {kWideTestDir + L"\\Uninstall.exe", nullptr},
        {(kScratch / L"维姆塔 目录" / L"ZuvuvUduZidu.exe").wstring(), L"-e=1 \"two words\""},
    };
    // An installed target exists: the shell keeps a path it can resolve in full Unicode.
    fs::create_directories(kScratch / L"维姆塔 目录");
    // The stream is a temporary, so the file is closed at the end of this statement, before the
    // shell looks at it.
    std::ofstream(kScratch / L"维姆塔 目录" / L"ZuvuvUduZidu.exe") << "x";
    // The cases share one link file. The second, with null arguments, follows one that stored
    // "-e=4" and must read back as empty text.
    for (const auto& c : cases) {
        const fs::path link = kScratch / L"one.lnk";
        WriteShellLink(c.target.c_str(), link.c_str(), c.arguments);
        EXPECT_EQ(Expected(c.target, c.arguments ? c.arguments : L""), LoadLink(link));
    }
}

TEST_F(ShellLinkWriter, OverwritesAnExistingShortcut) {
    const fs::path link = kScratch / L"again.lnk";
    const std::wstring target = kWideTestDir + L"\\vemtar.exe";
    // The old arguments are longer than the new ones, so a remainder of the old file would show in
    // the comparison.
    WriteShellLink(L"C:\\elsewhere\\old.exe", link.c_str(), L"-e=9 and more");
    WriteShellLink(target.c_str(), link.c_str(), L"-e=5");
    EXPECT_EQ(Expected(target, L"-e=5"), LoadLink(link));
    EXPECT_EQ(1u, LinkCount(kScratch));
}

TEST_F(ShellLinkWriter, AFolderThatCannotHoldItLeavesNoShortcut) {
    for (const fs::path& link : {kScratch / L"missing" / L"x.lnk", kScratch / L"bad|name" / L"x.lnk"}) {
        // The writer's result is not looked at, so failure is judged by the disk. One folder does
        // not exist; the other has a '|' in its name, which Windows forbids.
        WriteShellLink(L"C:\\vt-unit\\x.exe", link.c_str(), L"-e=4");
        EXPECT_FALSE(fs::exists(link)) << link.u8string();
    }
    EXPECT_EQ(0u, LinkCount(kScratch));
}

// The writer pairs its own COM start with its own end: a thread without COM is left without it,
// and a thread already in the multithreaded apartment keeps it.
TEST_F(ShellLinkWriter, LeavesTheThreadsComStateAsItFoundIt) {
    const std::wstring target = kWideTestDir + L"\\vemtar.exe";
    const fs::path plain = kScratch / L"plain.lnk";
    const fs::path mta = kScratch / L"mta.lnk";
    // E_FAIL remains if a thread ends early. The ASSERT below leaves only its lambda, and the
    // checks after the join then fail.
    HRESULT afterPlain = E_FAIL, afterMta = E_FAIL;
    // COM state belongs to a thread, so each case gets a fresh one. Joining before the results are
    // read makes further synchronisation unnecessary.
    std::thread([&] {
        WriteShellLink(target.c_str(), plain.c_str(), L"-e=4");
        // S_OK means that this is the thread's first start. S_FALSE would mean that COM was still
        // running in this mode, so a plain success test would not be enough.
        afterPlain = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        if (SUCCEEDED(afterPlain)) CoUninitialize();
    }).join();
    std::thread([&] {
        ASSERT_EQ(S_OK, CoInitializeEx(nullptr, COINIT_MULTITHREADED));
        WriteShellLink(target.c_str(), mta.c_str(), L"-e=5");
        afterMta = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        // S_FALSE also counts as a start and needs its own end. The next call pairs with the start
        // at the top of the thread.
        if (SUCCEEDED(afterMta)) CoUninitialize();
        CoUninitialize();
    }).join();
    EXPECT_EQ(S_OK, afterPlain) << "COM was left initialised";
    EXPECT_EQ(S_FALSE, afterMta) << "the caller's COM was ended";
    EXPECT_EQ(Expected(target, L"-e=4"), LoadLink(plain));
    EXPECT_EQ(Expected(target, L"-e=5"), LoadLink(mta));
}

// The steps over the install settings and the edition's names.
class ShortcutSteps : public ::testing::Test {
protected:
    void SetUp() override {
        // Saves the whole array rather than its text, so TearDown also restores the bytes behind
        // the terminator.
        std::memcpy(savedDir_, gInstallSettings.installDir, sizeof savedDir_);
        std::strcpy(gInstallSettings.installDir, kTestDir);
        // A Windows profile has the quick-launch and pinned-taskbar folders; a Wine prefix
        // lacks them. Whatever this test adds is removed again.
        const fs::path appData = ShellFolder(CSIDL_APPDATA);
        // Goes from the outer folder inwards and keeps the first one missing. If quickLaunch_ is
        // missing, removing it in TearDown takes the pinned folder inside it along.
        for (const fs::path& part : {appData / L"Microsoft" / L"Internet Explorer", quickLaunch_, pinned_}) {
            if (!fs::exists(part)) {
                addedFolder_ = part;
                break;
            }
        }
        // Has to follow the search above, which would otherwise find all folders present and leave
        // TearDown nothing to remove.
        fs::create_directories(pinned_);
        Clean();
    }
    // Also runs when a test stopped at an ASSERT, so the global directory is restored in that case
    // too.
    void TearDown() override {
        Clean();
        if (!addedFolder_.empty()) Remove(addedFolder_);
        std::memcpy(gInstallSettings.installDir, savedDir_, sizeof savedDir_);
    }
    // The start menu folder bears the shortcut's own name and goes as a whole. The other three may
    // hold shortcuts of other programs, so only the one file is deleted there.
    void Clean() {
        Remove(startMenu_);
        for (const fs::path& folder : {quickLaunch_, pinned_, desktop_}) Remove(folder / (kName + L".lnk"));
    }

    const fs::path startMenu_ = ShellFolder(CSIDL_COMMON_PROGRAMS) / kName;
    const fs::path quickLaunch_ = ShellFolder(CSIDL_APPDATA) / L"Microsoft" / L"Internet Explorer" / L"Quick Launch";
    // Built from quickLaunch_, which therefore has to be declared first: members are initialised
    // in declaration order.
    const fs::path pinned_ = quickLaunch_ / L"User Pinned" / L"TaskBar";
    const fs::path desktop_ = ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY);
    const std::wstring mainProgram_ = kWideTestDir + L"\\vemtar.exe";
    // Stays empty when SetUp found all the folders; TearDown then removes none.
    fs::path addedFolder_;
    char savedDir_[kInstallDirSize];
};

TEST_F(ShortcutSteps, TheStartMenuFolderGetsItsThreeShortcuts) {
    // The second run meets the files of the first and must end with the same three: no duplicates,
    // and no failure because the folder exists.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        CreateStartMenuShortcuts();
        EXPECT_EQ(Expected(mainProgram_, L"-e=4"), LoadLink(startMenu_ / (kName + L".lnk")));
        EXPECT_EQ(Expected(kWideTestDir + L"\\ZuvuvUduZidu.exe", L""), LoadLink(startMenu_ / L"网络修复工具.lnk"));
        EXPECT_EQ(Expected(kWideTestDir + L"\\Uninstall.exe", L""),
                  LoadLink(startMenu_ / (L"卸载 " + kName + L".lnk")));
        EXPECT_EQ(3u, LinkCount(startMenu_));
    }
    // Nothing of the other step.
    for (const fs::path& folder : {quickLaunch_, pinned_, desktop_}) {
        EXPECT_FALSE(fs::exists(folder / (kName + L".lnk"))) << folder.u8string();
    }
}

TEST_F(ShortcutSteps, StartMenuShortcutsReplaceOlderOnes) {
    // The writer does not create folders, so the older shortcuts need this one beforehand. The
    // uninstall shortcut is left out, which mixes replacing with creating.
    fs::create_directories(startMenu_);
    WriteShellLink(L"C:\\old\\vemtar.exe", (startMenu_ / (kName + L".lnk")).c_str(), L"-e=9");
    WriteShellLink(L"C:\\old\\ZuvuvUduZidu.exe", (startMenu_ / L"网络修复工具.lnk").c_str(), L"-x");
    CreateStartMenuShortcuts();
    EXPECT_EQ(Expected(mainProgram_, L"-e=4"), LoadLink(startMenu_ / (kName + L".lnk")));
    EXPECT_EQ(Expected(kWideTestDir + L"\\ZuvuvUduZidu.exe", L""), LoadLink(startMenu_ / L"网络修复工具.lnk"));
    EXPECT_EQ(3u, LinkCount(startMenu_));
}

// A target of more than 259 characters is passed over; the shortcuts that fit are still made.
TEST_F(ShortcutSteps, AStartMenuTargetThatWouldNotFitIsLeftOut) {
    // 245 bytes: "\Uninstall.exe" still fits (259), "\ZuvuvUduZidu.exe" does not (262).
    const std::string longDir = "C:\\vt-unit\\" + std::string(245 - 11, 'd');
    ASSERT_EQ(245u, longDir.size());
    std::strcpy(gInstallSettings.installDir, longDir.c_str());
    // Widening byte by byte is correct only because this path is pure ASCII.
    const std::wstring wideDir(longDir.begin(), longDir.end());
    CreateStartMenuShortcuts();
    EXPECT_EQ(Expected(wideDir + L"\\vemtar.exe", L"-e=4"), LoadLink(startMenu_ / (kName + L".lnk")));
    EXPECT_EQ(Expected(wideDir + L"\\Uninstall.exe", L""), LoadLink(startMenu_ / (L"卸载 " + kName + L".lnk")));
    EXPECT_FALSE(fs::exists(startMenu_ / L"网络修复工具.lnk"));
    EXPECT_EQ(2u, LinkCount(startMenu_));
}

TEST_F(ShortcutSteps, QuickLaunchPinnedTaskbarAndDesktopShortcuts) {
    // Other programs may have shortcuts in these two folders, so the counts are compared with the
    // state before the step.
    const size_t desktopBefore = LinkCount(desktop_);
    const size_t quickLaunchBefore = LinkCount(quickLaunch_);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        CreateDesktopAndTaskbarShortcuts();
        EXPECT_EQ(Expected(mainProgram_, L"-e=5"), LoadLink(quickLaunch_ / (kName + L".lnk")));
        EXPECT_EQ(Expected(mainProgram_, L"-e=5"), LoadLink(pinned_ / (kName + L".lnk")));
        EXPECT_EQ(Expected(mainProgram_, L"-e=1"), LoadLink(desktop_ / (kName + L".lnk")));
        EXPECT_EQ(desktopBefore + 1, LinkCount(desktop_));
        EXPECT_EQ(quickLaunchBefore + 1, LinkCount(quickLaunch_));
        EXPECT_EQ(1u, LinkCount(pinned_));
    }
    EXPECT_FALSE(fs::exists(startMenu_));
}

TEST_F(ShortcutSteps, OlderQuickLaunchPinnedAndDesktopShortcutsAreReplaced) {
    const struct {
        bool quickLaunch, pinned, desktop;
    } cases[] = {
        {true, true, true},
        {false, true, false},  // a pinned file without its quick-launch shortcut
        {true, false, false},
        {false, false, true},
    };
    for (const auto& c : cases) {
        // The bools print as digits, so the case with only the pinned file is traced as "010".
        SCOPED_TRACE(std::to_string(c.quickLaunch) + std::to_string(c.pinned) + std::to_string(c.desktop));
        // Without this, the shortcuts made for the previous case would count as older ones in a
        // case that wants none.
        Clean();
        if (c.quickLaunch) WriteShellLink(L"C:\\old\\vemtar.exe", (quickLaunch_ / (kName + L".lnk")).c_str(), L"-e=9");
        if (c.pinned) WriteShellLink(L"C:\\old\\vemtar.exe", (pinned_ / (kName + L".lnk")).c_str(), L"-e=9");
        if (c.desktop) WriteShellLink(L"C:\\old\\vemtar.exe", (desktop_ / (kName + L".lnk")).c_str(), L"-e=9");
        CreateDesktopAndTaskbarShortcuts();
        EXPECT_EQ(Expected(mainProgram_, L"-e=5"), LoadLink(quickLaunch_ / (kName + L".lnk")));
        EXPECT_EQ(Expected(mainProgram_, L"-e=5"), LoadLink(pinned_ / (kName + L".lnk")));
        EXPECT_EQ(Expected(mainProgram_, L"-e=1"), LoadLink(desktop_ / (kName + L".lnk")));
        EXPECT_EQ(1u, LinkCount(pinned_));
    }
}

// Without the quick-launch folder only those two shortcuts are missing; the desktop one is made.
TEST_F(ShortcutSteps, AMissingQuickLaunchFolderStillGivesTheDesktopShortcut) {
    // Renamed instead of deleted, because the folder may hold shortcuts that do not belong to this
    // test.
    const fs::path aside = quickLaunch_.wstring() + L" (vt-unit aside)";
    // MoveFileW fails when the new name is taken, so a copy left by a run that was broken off has
    // to go first.
    Remove(aside);
    ASSERT_TRUE(MoveFileW(quickLaunch_.c_str(), aside.c_str()));
    CreateDesktopAndTaskbarShortcuts();
    // Only noted here and checked once the folder is back in place. The removal that follows
    // clears the way for the move if the step did make the folder.
    const bool quickLaunchMade = fs::exists(quickLaunch_);
    Remove(quickLaunch_);
    ASSERT_TRUE(MoveFileW(aside.c_str(), quickLaunch_.c_str()));

    EXPECT_FALSE(quickLaunchMade);
    EXPECT_EQ(Expected(mainProgram_, L"-e=1"), LoadLink(desktop_ / (kName + L".lnk")));
}

}  // namespace
