// The interactive installer driven from outside, as another program would: by window
// properties, posted click notifications and a registered progress observer.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>

#include "../support/install_effects.h"
#include "../support/real_input.h"
#include "../support/setup_runner.h"
#include "../support/wizard_driver.h"

namespace e2e {
namespace {

const fs::path kRoot = L"C:\\vt-wiz";
const std::wstring kName = L"Vemtar_zi2\u4e13\u7248";
const std::wstring kUninstallKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + kName;
const std::wstring kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kConsentText[] = L"\u60a8\u672a\u9009\u62e9\u540c\u610f\u8bb8\u53ef\u534f\u8bae\n"
                               L"\u8bf7\u9009\u62e9\u540c\u610f\u540e\u624d\u80fd\u5b89\u88c5";
const wchar_t kAlreadyRunningText[] = L"Vemtar\u5b89\u88c5\u7a0b\u5e8f\u5df2\u7ecf\u5728\u8fd0\u884c\n"
                                      L"\u53ea\u80fd\u8fd0\u884c\u4e00\u4e2a";
const wchar_t kProductQuestion[] = L"\u5b89\u88c5\u7a0b\u5e8f\u68c0\u6d4b\u5230Vemtar\u6b63\u5728\u8fd0\u884c\n"
                                   L"\u662f\u5426\u5173\u95ed\u7a0b\u5e8f\u7ee7\u7eed\u5b89\u88c5\uff1f";
const wchar_t kIllegalPathText[] = L"\u5b89\u88c5\u8def\u5f84\u5b58\u5728\u975e\u6cd5\u5b57\u7b26\u4e32\n"
                                   L"\u8def\u5f84\u540d\u79f0\u4e2d\u4e0d\u80fd\u5305\u542b\u4ee5\u4e0b\u5b57\u7b26\n"
                                   L"/ : * ? \" < > |";
const wchar_t kExistingQuestion[] = L"\u6587\u4ef6\u5939\u5df2\u7ecf\u5b58\u5728\n"
                                   L"\u662f\u5426\u8986\u76d6\u539f\u6709\u5185\u5bb9";
const wchar_t kPathMissingAgainText[] = L"\u5b89\u88c5\u8def\u5f84\u4e0d\u5b58\u5728\n"
                                        L"\u8bf7\u91cd\u65b0\u8bbe\u7f6e\u5b89\u88c5\u8def\u5f84";
constexpr int kFastInstall = 2000;
constexpr int kChangePath = 2003;
// The custom-install window's controls.
constexpr int kPathBox = 2006;
constexpr int kBrowse = 2007;
constexpr int kCustomInstall = 2008;
constexpr int kBack = 2011;
constexpr int kCustomClose = 2002;

fs::path ScreenshotDir() { return SetupBuildDir() / L"screenshots"; }

std::wstring Lower(std::wstring text) {
    std::transform(text.begin(), text.end(), text.begin(), ::towlower);
    return text;
}

size_t CountTrace(const fs::path& trace, const std::wstring& program, const std::wstring& needle = L"") {
    size_t count = 0;
    for (const TraceLine& line : ReadTrace(trace))
        count += (program.empty() || Lower(line.program) == program) && line.commandLine.find(needle) != std::wstring::npos;
    return count;
}

// The path box of the custom-install window, read and written across processes.
std::wstring PathBoxText(HWND custom) {
    wchar_t text[300] = {};
    SendMessageW(GetDlgItem(custom, kPathBox), WM_GETTEXT, 300, reinterpret_cast<LPARAM>(text));
    return text;
}
void SetPathBoxText(HWND custom, const std::wstring& text) {
    SendMessageW(GetDlgItem(custom, kPathBox), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}
// A release over a check box toggles it.
void Toggle(HWND parent, const wchar_t* name) {
    const HWND box = FindWindowExW(parent, nullptr, nullptr, name);
    ASSERT_NE(nullptr, box) << name;
    PostMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

fs::path DesktopLink() { return SpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY) / (kName + L".lnk"); }
fs::path QuickLaunchLink() {
    return SpecialFolder(CSIDL_APPDATA) / L"Microsoft" / L"Internet Explorer" / L"Quick Launch" / (kName + L".lnk");
}
fs::path PinnedLink() { return QuickLaunchLink().parent_path() / L"User Pinned" / L"TaskBar" / (kName + L".lnk"); }

// The product, staying up with its marked windows (the sample stand-in in its staying mode).
class RunningProduct {
public:
    // stay "wrongmark": the program runs with windows that do not carry the mark.
    explicit RunningProduct(const fs::path& trace, const fs::path& program = StandIn(), const wchar_t* stay = L"1") {
        std::error_code ignored;
        fs::remove(trace, ignored);
        SetEnvironmentVariableW(L"VEMTAR_SAMPLE_STAY", stay);
        SetEnvironmentVariableW(L"VEMTAR_SAMPLE_TRACE", trace.c_str());
        PROCESS_INFORMATION info = {};
        if (StartProcess(program, QuoteArgument(program.wstring()), 0, nullptr, info)) {
            CloseHandle(info.hThread);
            process_ = info.hProcess;
        }
        SetEnvironmentVariableW(L"VEMTAR_SAMPLE_STAY", nullptr);
        SetEnvironmentVariableW(L"VEMTAR_SAMPLE_TRACE", nullptr);
        const std::wstring name = Lower(program.filename().wstring());
        for (int i = 0; i < 200 && CountTrace(trace, name, L"ready") == 0; ++i) Sleep(50);
    }
    static fs::path StandIn() { return BuildDir() / L"sample" / L"vemtar_stand_in.exe"; }
    // True when the process ends within timeoutMs.
    bool Ended(DWORD timeoutMs) const { return process_ && WaitForSingleObject(process_, timeoutMs) == WAIT_OBJECT_0; }
    ~RunningProduct() {
        if (!process_) return;
        TerminateProcess(process_, 0);
        WaitForSingleObject(process_, 5000);
        CloseHandle(process_);
    }

private:
    HANDLE process_ = nullptr;
};

class Wizard : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_UNLESS_SETUP_RUNS();
        DeleteRegistryTree(HKEY_LOCAL_MACHINE, L"SOFTWARE\\morvi");
        DeleteRegistryTree(HKEY_LOCAL_MACHINE, kUninstallKey);
        DeleteRegistryValue(HKEY_LOCAL_MACHINE, kRunKey, L"vemtar");
        RemoveTree(dir_);
        std::error_code ignored;
        fs::remove(trace_, ignored);
        fs::create_directories(kRoot);
        // The welcome window takes an earlier installation's location as its directory.
        SetRegistryString(HKEY_LOCAL_MACHINE, kUninstallKey, L"InstallLocation", dir_.wstring());
    }
    void TearDown() override { DeleteRegistryTree(HKEY_LOCAL_MACHINE, kUninstallKey); }

    std::map<std::wstring, std::wstring> Env() const { return {{L"VEMTAR_SAMPLE_TRACE", trace_.wstring()}}; }

    HWND WaitForWelcome(const RunningSetup& setup) {
        const HWND welcome =
            WaitForWindow([&] { return FindMarkedWindowOf(setup.ProcessId(), kWelcomeProperty); }, 30000);
        if (welcome) {
            EXPECT_TRUE(WaitUntilOpaque(welcome, 10000));
        }
        return welcome;
    }
    HWND WaitForMessage(const RunningSetup& setup) {
        return WaitForWindow([&] { return FindMarkedWindowOf(setup.ProcessId(), kMessageProperty); }, 30000);
    }
    HWND WaitForQuitDialog(const RunningSetup& setup) {
        return WaitForWindow(
            [&] {
                for (HWND window : WindowsOfSize(setup.ProcessId(), 300, 150))
                    if (!GetPropW(window, kMessageProperty)) return window;
                return HWND(nullptr);
            },
            30000);
    }
    // Cancels through the confirmation dialog; the wizard ends with 0.
    void CancelAndExpectExit(RunningSetup& setup, HWND welcome) {
        PostMessageW(welcome, WM_CLOSE, 0, 0);
        const HWND quit = WaitForQuitDialog(setup);
        ASSERT_NE(nullptr, quit);
        PostClick(quit, 2);
        DWORD exitCode = 99;
        ASSERT_TRUE(setup.WaitForExit(30000, exitCode));
        EXPECT_EQ(0u, exitCode);
    }

    // The custom-install window: the setup's other visible 550x400 window, faded in.
    HWND WaitForCustom(const RunningSetup& setup, HWND welcome) {
        return WaitForCustomWindow(setup.ProcessId(), welcome);
    }
    // Waits for the process to end by itself with 0.
    void ExpectExitZero(RunningSetup& setup) {
        DWORD exitCode = 99;
        ASSERT_TRUE(setup.WaitForExit(120000, exitCode));
        EXPECT_EQ(0u, exitCode);
    }
    void RemoveUserShortcuts() {
        std::error_code ignored;
        for (const fs::path& link : {DesktopLink(), QuickLaunchLink(), PinnedLink()}) fs::remove(link, ignored);
    }

    size_t CancelReports() const {
        size_t count = 0;
        for (const TraceLine& line : ReadTrace(trace_))
            count += line.commandLine.find(L"/3 cancelinstall") != std::wstring::npos;
        return count;
    }

    const fs::path dir_ = kRoot / L"install";
    const fs::path trace_ = kRoot / L"trace.txt";
};

TEST_F(Wizard, FastInstallRunsToTheFinishNotice) {
    RunningSetup setup({}, Env());
    ASSERT_TRUE(setup.Started());
    const HWND welcome = WaitForWelcome(setup);
    ASSERT_NE(nullptr, welcome);
    RECT rect;
    GetClientRect(welcome, &rect);
    EXPECT_EQ(550, rect.right);
    EXPECT_EQ(400, rect.bottom);
    SaveScreenshot(ScreenshotDir() / L"welcome.bmp");

    ProgressObserver observer;
    SendMessageW(welcome, 11224, reinterpret_cast<WPARAM>(observer.Hwnd()), 0);
    SendMessageW(welcome, 11224, reinterpret_cast<WPARAM>(observer.Hwnd()), 0);  // twice: still told once
    PostClick(welcome, kFastInstall);

    bool sawFinish = false, shotProgress = false, shotFinish = false, sawProgress = false;
    int finishMaxAlpha = 0;
    DWORD exitCode = 99;
    for (int waited = 0; waited < 120000 && !setup.WaitForExit(0, exitCode); waited += 20) {
        observer.Pump();
        if (!shotProgress && !observer.Values().empty() && observer.Values().back() >= 50) {
            shotProgress = SaveScreenshot(ScreenshotDir() / L"progress.bmp");
        }
        for (HWND progress : WindowsOfSize(setup.ProcessId(), 550, 400)) {
            if (progress == welcome) continue;
            EXPECT_TRUE(HasTaskbarButton(progress)) << "progress window";
            EXPECT_EQ(0, GetWindowTextLengthW(progress));
            sawProgress = true;
        }
        for (HWND finish : WindowsOfSize(setup.ProcessId(), 306, 93)) {
            EXPECT_TRUE(GetWindowLongPtrW(finish, GWL_EXSTYLE) & WS_EX_TOPMOST);
            EXPECT_TRUE(HasTaskbarButton(finish)) << "finish notice";
            EXPECT_EQ(0, GetWindowTextLengthW(finish));
            BYTE alpha = 0;
            DWORD flags = 0;
            if (GetLayeredWindowAttributes(finish, nullptr, &alpha, &flags)) finishMaxAlpha = std::max<int>(finishMaxAlpha, alpha);
            if (!shotFinish && alpha >= 120) shotFinish = SaveScreenshot(ScreenshotDir() / L"finish.bmp");
            sawFinish = true;
        }
        Sleep(20);
    }
    observer.Pump();
    EXPECT_EQ(0u, exitCode);
    EXPECT_TRUE(sawFinish);
    EXPECT_TRUE(sawProgress);
    EXPECT_GT(finishMaxAlpha, 0);
    EXPECT_LE(finishMaxAlpha, 153);

    // The observer heard every percentage from 0 to 100, in order.
    const std::vector<int>& values = observer.Values();
    ASSERT_FALSE(values.empty());
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    for (int percent = 0; percent <= 100; ++percent)
        EXPECT_TRUE(std::find(values.begin(), values.end(), percent) != values.end()) << percent;

    // What a silent install leaves, with the run-at-start value off.
    EXPECT_EQ(149u, FilesUnder(dir_).size());
    EXPECT_EQ(dir_.wstring(), ReadRegistryString(HKEY_LOCAL_MACHINE, kUninstallKey, L"InstallLocation").value_or(L""));
    EXPECT_FALSE(ReadRegistryString(HKEY_LOCAL_MACHINE, kRunKey, L"vemtar").has_value());
    EXPECT_TRUE(ReadShortcut(SpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY) / (kName + L".lnk")).loaded);

    // Start report, quick-install report, install report, icon animation, then the product once.
    for (int i = 0; i < 100 && CountTrace(trace_, L"vemtar.exe") == 0; ++i) Sleep(50);
    Sleep(300);
    const std::vector<TraceLine> trace = ReadTrace(trace_);
    ASSERT_EQ(5u, trace.size());
    EXPECT_NE(std::wstring::npos, trace[0].commandLine.find(L"/2 startinstall"));
    EXPECT_NE(std::wstring::npos, trace[1].commandLine.find(L"/4 quickinstall"));
    EXPECT_NE(std::wstring::npos, trace[2].commandLine.find(L"/0 install"));
    EXPECT_EQ(L"revuziz64.exe", Lower(trace[3].program));
    EXPECT_EQ(L"vemtar.exe", Lower(trace[4].program));
}

TEST_F(Wizard, WithoutConsentNothingStartsAndCancelEndsTheWizard) {
    RunningSetup setup({}, Env());
    const HWND welcome = WaitForWelcome(setup);
    ASSERT_NE(nullptr, welcome);
    ProgressObserver observer;
    SendMessageW(welcome, 11224, reinterpret_cast<WPARAM>(observer.Hwnd()), 0);

    const HWND consent = FindWindowExW(welcome, nullptr, nullptr, L"checkButton");
    ASSERT_NE(nullptr, consent);
    PostMessageW(consent, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));  // untick
    for (int control : {kFastInstall, kChangePath}) {
        PostClick(welcome, control);
        const HWND message = WaitForMessage(setup);
        ASSERT_NE(nullptr, message);
        EXPECT_EQ(kConsentText, MessageText(message));
        if (control == kFastInstall) SaveScreenshot(ScreenshotDir() / L"message.bmp");
        PostClick(message, 1);
        EXPECT_TRUE(WaitForWindow([&] { return IsWindow(message) ? HWND(nullptr) : welcome; }, 10000));
    }
    EXPECT_FALSE(fs::exists(dir_));

    CancelAndExpectExit(setup, welcome);
    observer.Pump();
    EXPECT_EQ(std::vector<int>{-100}, observer.Values());
    EXPECT_EQ(1u, CancelReports());
}

TEST_F(Wizard, ASecondInteractiveStartIsTurnedAway) {
    RunningSetup first({}, Env());
    const HWND welcome = WaitForWelcome(first);
    ASSERT_NE(nullptr, welcome);

    RunningSetup second({}, Env());
    const HWND message = WaitForMessage(second);
    ASSERT_NE(nullptr, message);
    EXPECT_EQ(kAlreadyRunningText, MessageText(message));
    PostClick(message, 1);
    DWORD exitCode = 99;
    ASSERT_TRUE(second.WaitForExit(20000, exitCode));
    EXPECT_EQ(2u, exitCode);

    EXPECT_TRUE(IsWindow(welcome));
    CancelAndExpectExit(first, welcome);
}

TEST_F(Wizard, ARunningProductIsAskedToClose) {
    const fs::path productTrace = kRoot / L"product-trace.txt";
    std::error_code ignored;
    fs::remove(productTrace, ignored);
    RunningProduct product(productTrace);

    RunningSetup setup({}, Env());
    const HWND question = WaitForMessage(setup);
    ASSERT_NE(nullptr, question);
    EXPECT_EQ(kProductQuestion, MessageText(question));
    PostClick(question, 1);  // yes

    const HWND welcome = WaitForWelcome(setup);
    ASSERT_NE(nullptr, welcome);
    Sleep(500);
    EXPECT_EQ(1u, CountTrace(productTrace, L"vemtar_stand_in.exe", L"WM_CLOSE 1 main"));
    EXPECT_EQ(1u, CountTrace(productTrace, L"vemtar_stand_in.exe", L"WM_CLOSE 1 child"));
    CancelAndExpectExit(setup, welcome);
}

TEST_F(Wizard, RefusingToCloseTheProductEndsTheInstaller) {
    RunningSetup setup({}, Env());
    const HWND welcome = WaitForWelcome(setup);
    ASSERT_NE(nullptr, welcome);
    ProgressObserver observer;
    SendMessageW(welcome, 11224, reinterpret_cast<WPARAM>(observer.Hwnd()), 0);

    const fs::path productTrace = kRoot / L"product-trace.txt";
    RunningProduct product(productTrace);
    PostClick(welcome, kFastInstall);
    const HWND question = WaitForMessage(setup);
    ASSERT_NE(nullptr, question);
    PostClick(question, 2);  // no
    DWORD exitCode = 99;
    ASSERT_TRUE(setup.WaitForExit(20000, exitCode));
    EXPECT_EQ(0u, exitCode);
    observer.Pump();
    EXPECT_EQ(std::vector<int>{-100}, observer.Values());
    EXPECT_EQ(1u, CancelReports());
    EXPECT_FALSE(fs::exists(dir_ / L"vemtar.exe"));
}

TEST_F(Wizard, CustomInstallIntoATypedDirectoryWithoutShortcuts) {
    const fs::path chosen = kRoot / L"typed dir";
    RemoveTree(chosen);
    RemoveUserShortcuts();
    RunningSetup setup({}, Env());
    const HWND welcome = WaitForWelcome(setup);
    ASSERT_NE(nullptr, welcome);
    PostClick(welcome, kChangePath);
    const HWND custom = WaitForCustom(setup, welcome);
    ASSERT_NE(nullptr, custom);
    EXPECT_TRUE(WaitForWindow([&] { return IsWindowVisible(welcome) ? HWND(nullptr) : welcome; }, 10000));
    RECT rect;
    GetClientRect(custom, &rect);
    EXPECT_EQ(550, rect.right);
    EXPECT_EQ(400, rect.bottom);
    EXPECT_EQ(dir_.wstring(), PathBoxText(custom));  // the welcome window's directory
    SaveScreenshot(ScreenshotDir() / L"custom.bmp");

    SetPathBoxText(custom, chosen.wstring() + L"\\");
    Toggle(custom, L"quicklaunch");
    PostClick(custom, kCustomInstall);
    ExpectExitZero(setup);

    EXPECT_EQ(149u, FilesUnder(chosen).size());
    EXPECT_FALSE(fs::exists(dir_));
    EXPECT_EQ(chosen.wstring(),
              ReadRegistryString(HKEY_LOCAL_MACHINE, kUninstallKey, L"InstallLocation").value_or(L""));
    EXPECT_TRUE(ReadRegistryString(HKEY_LOCAL_MACHINE, kRunKey, L"vemtar").has_value());  // run-at-start kept
    EXPECT_FALSE(fs::exists(DesktopLink()));
    EXPECT_FALSE(fs::exists(QuickLaunchLink()));
    EXPECT_FALSE(fs::exists(PinnedLink()));
}

TEST_F(Wizard, BackRestoresTheWelcomeDirectoryAndPlace) {
    RunningSetup setup({}, Env());
    const HWND welcome = WaitForWelcome(setup);
    ASSERT_NE(nullptr, welcome);
    PostClick(welcome, kChangePath);
    const HWND custom = WaitForCustom(setup, welcome);
    ASSERT_NE(nullptr, custom);

    // A refused attempt still takes the typed path as the install directory.
    const std::wstring refused = (kRoot / L"bad?name").wstring();
    SetPathBoxText(custom, refused);
    PostClick(custom, kCustomInstall);
    const HWND message = WaitForMessage(setup);
    ASSERT_NE(nullptr, message);
    EXPECT_EQ(kIllegalPathText, MessageText(message));
    PostClick(message, 1);
    ASSERT_TRUE(WaitForWindow([&] { return IsWindow(message) ? HWND(nullptr) : custom; }, 10000));

    // A cancelled folder browser puts the install directory back into the box.
    SetPathBoxText(custom, L"D:\\typed only");
    PostClick(custom, kBrowse);
    const HWND browser = WaitForWindow([&] { return FindOwnedWindow(custom); }, 10000);
    ASSERT_NE(nullptr, browser);
    PostMessageW(browser, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitForWindow([&] { return IsWindow(browser) ? HWND(nullptr) : custom; }, 10000));
    EXPECT_TRUE(WaitForWindow([&] { return PathBoxText(custom) == refused ? custom : HWND(nullptr); }, 5000));

    // Left of and above the screen's origin.
    SetWindowPos(custom, nullptr, -40, -25, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    PostClick(custom, kBack);
    ASSERT_TRUE(WaitForWindow([&] { return IsWindow(custom) ? HWND(nullptr) : welcome; }, 10000));
    ASSERT_TRUE(WaitForWindow([&] { return IsWindowVisible(welcome) ? welcome : HWND(nullptr); }, 10000));
    EXPECT_TRUE(WaitUntilOpaque(welcome, 10000));
    RECT place;
    GetWindowRect(welcome, &place);
    EXPECT_EQ(-40, place.left);
    EXPECT_EQ(-25, place.top);

    // The welcome window installs where it did before the custom-install window opened.
    PostClick(welcome, kFastInstall);
    ExpectExitZero(setup);
    EXPECT_EQ(149u, FilesUnder(dir_).size());
    EXPECT_EQ(dir_.wstring(), ReadRegistryString(HKEY_LOCAL_MACHINE, kUninstallKey, L"InstallLocation").value_or(L""));
}

TEST_F(Wizard, CancelFromTheCustomInstallWindow) {
    RunningSetup setup({}, Env());
    const HWND welcome = WaitForWelcome(setup);
    ASSERT_NE(nullptr, welcome);
    ProgressObserver observer;
    SendMessageW(welcome, 11224, reinterpret_cast<WPARAM>(observer.Hwnd()), 0);
    PostClick(welcome, kChangePath);
    const HWND custom = WaitForCustom(setup, welcome);
    ASSERT_NE(nullptr, custom);

    PostClick(custom, kCustomClose);
    const HWND quit = WaitForQuitDialog(setup);
    ASSERT_NE(nullptr, quit);
    PostClick(quit, 1);  // continue installing: nothing happens
    ASSERT_TRUE(WaitForWindow([&] { return IsWindow(quit) ? HWND(nullptr) : custom; }, 10000));
    EXPECT_TRUE(IsWindowVisible(custom));

    PostMessageW(custom, WM_CLOSE, 0, 0);
    const HWND again = WaitForQuitDialog(setup);
    ASSERT_NE(nullptr, again);
    PostClick(again, 2);
    ExpectExitZero(setup);
    observer.Pump();
    EXPECT_EQ(std::vector<int>{-100}, observer.Values());
    EXPECT_EQ(1u, CancelReports());
    EXPECT_FALSE(fs::exists(dir_));
}

TEST_F(Wizard, CustomInstallTerminatesTheFirstRunningProduct) {
    RunningSetup setup({}, Env());
    const HWND welcome = WaitForWelcome(setup);
    ASSERT_NE(nullptr, welcome);
    PostClick(welcome, kChangePath);
    const HWND custom = WaitForCustom(setup, welcome);
    ASSERT_NE(nullptr, custom);

    // Two copies of the product under its own name, each in its own folder.
    const fs::path programs[] = {kRoot / L"product1" / L"vemtar.exe", kRoot / L"product2" / L"vemtar.exe"};
    for (const fs::path& program : programs) {
        fs::create_directories(program.parent_path());
        fs::copy_file(RunningProduct::StandIn(), program, fs::copy_options::overwrite_existing);
    }
    RunningProduct first(kRoot / L"product1-trace.txt", programs[0]);
    RunningProduct second(kRoot / L"product2-trace.txt", programs[1]);
    ASSERT_FALSE(first.Ended(0));
    ASSERT_FALSE(second.Ended(0));

    Toggle(custom, L"autorun");
    PostClick(custom, kCustomInstall);
    const HWND question = WaitForMessage(setup);
    ASSERT_NE(nullptr, question);
    EXPECT_EQ(kProductQuestion, MessageText(question));
    PostClick(question, 1);  // yes

    ASSERT_TRUE(WaitForWindow([&] { return first.Ended(0) || second.Ended(0) ? welcome : HWND(nullptr); }, 10000));
    Sleep(300);
    EXPECT_EQ(1, int(first.Ended(0)) + int(second.Ended(0)));

    ExpectExitZero(setup);
    EXPECT_EQ(149u, FilesUnder(dir_).size());
    EXPECT_FALSE(ReadRegistryString(HKEY_LOCAL_MACHINE, kRunKey, L"vemtar").has_value());  // run-at-start off
    EXPECT_EQ(1, int(first.Ended(0)) + int(second.Ended(0)));
}

// Only the process behind the marked window is ended, and only when it is the product's program:
// an unmarked vemtar.exe started earlier stays, as does a marked window of another program.
TEST_F(Wizard, CustomInstallTerminatesOnlyTheMarkedProduct) {
    struct Case {
        const char* what;
        const wchar_t* markedName;
        bool markedEnds;
    } cases[] = {
        {"marked vemtar.exe", L"vemtar.exe", true},
        {"marked window of another program", L"other.exe", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveTree(dir_);
        RunningSetup setup({}, Env());
        const HWND welcome = WaitForWelcome(setup);
        ASSERT_NE(nullptr, welcome);
        PostClick(welcome, kChangePath);
        const HWND custom = WaitForCustom(setup, welcome);
        ASSERT_NE(nullptr, custom);

        const fs::path unmarkedProgram = kRoot / L"unmarked" / L"vemtar.exe";
        const fs::path markedProgram = kRoot / L"marked" / c.markedName;
        for (const fs::path& program : {unmarkedProgram, markedProgram}) {
            RemoveTree(program.parent_path());
            fs::create_directories(program.parent_path());
            fs::copy_file(RunningProduct::StandIn(), program);
        }
        RunningProduct unmarked(kRoot / L"unmarked-trace.txt", unmarkedProgram, L"wrongmark");
        RunningProduct marked(kRoot / L"marked-trace.txt", markedProgram);
        ASSERT_FALSE(unmarked.Ended(0));
        ASSERT_FALSE(marked.Ended(0));

        PostClick(custom, kCustomInstall);
        const HWND question = WaitForMessage(setup);
        ASSERT_NE(nullptr, question);
        EXPECT_EQ(kProductQuestion, MessageText(question));
        PostClick(question, 1);  // yes
        ExpectExitZero(setup);
        EXPECT_EQ(c.markedEnds, marked.Ended(c.markedEnds ? 10000 : 0));
        EXPECT_FALSE(unmarked.Ended(0));
        EXPECT_EQ(149u, FilesUnder(dir_).size());
    }
}

// A stored location naming a root, also a relative one that climbs to one from wherever the
// wizard runs, is not installed into: the fast install answers as for a directory that does not
// exist, and nothing is written there.
TEST_F(Wizard, AStoredRootIsNotInstalledInto) {
    const wchar_t kPathMissingText[] = L"\u5b89\u88c5\u8def\u5f84\u4e0d\u5b58\u5728\n\u8bf7\u8bbe\u7f6e\u5b89\u88c5\u8def\u5f84";
    for (const wchar_t* stored : {L"C:\\", L"C:\\Windows\\..", L"..\\..\\..\\..\\..\\.."}) {
        SCOPED_TRACE(fs::path(stored).string());
        SetRegistryString(HKEY_LOCAL_MACHINE, kUninstallKey, L"InstallLocation", stored);
        RunningSetup setup({}, Env());
        const HWND welcome = WaitForWelcome(setup);
        ASSERT_NE(nullptr, welcome);
        PostClick(welcome, kFastInstall);
        const HWND message = WaitForMessage(setup);
        ASSERT_NE(nullptr, message);
        EXPECT_EQ(kPathMissingText, MessageText(message));
        PostClick(message, 1);
        ASSERT_TRUE(WaitForWindow([&] { return IsWindow(message) ? HWND(nullptr) : welcome; }, 10000));
        CancelAndExpectExit(setup, welcome);
        EXPECT_FALSE(fs::exists(L"C:\\vemtar.exe"));
        EXPECT_EQ(0u, CountTrace(trace_, L"", L"/4 quickinstall"));
    }
}

// A drive's root typed in any form is refused with the path message, also after yes to the
// existing-folder question, and nothing at the drive's root is touched.
TEST_F(Wizard, TypedRootsAreRefusedInEveryForm) {
    WriteBytes(L"C:\\data\\vt-keep.txt", "at the drive's root");
    RunningSetup setup({}, Env());
    const HWND welcome = WaitForWelcome(setup);
    ASSERT_NE(nullptr, welcome);
    PostClick(welcome, kChangePath);
    const HWND custom = WaitForCustom(setup, welcome);
    ASSERT_NE(nullptr, custom);
    struct Case {
        const wchar_t* typed;
        bool enter;
    } cases[] = {{L"C:\\.", false}, {L"C:\\ ", true}, {L"C:\\Windows\\..", false}, {L"C:\\Windows\\..\\", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(fs::path(c.typed).string() + (c.enter ? " (Enter)" : ""));
        SetPathBoxText(custom, c.typed);
        if (c.enter) {
            PostMessageW(custom, WM_COMMAND, IDOK, 0);
        } else {
            PostClick(custom, kCustomInstall);
        }
        HWND message = WaitForMessage(setup);
        ASSERT_NE(nullptr, message);
        if (MessageText(message) == kExistingQuestion) {
            PostClick(message, 1);  // yes
            ASSERT_TRUE(WaitForWindow([&] { return IsWindow(message) ? HWND(nullptr) : custom; }, 10000));
            message = WaitForMessage(setup);
            ASSERT_NE(nullptr, message);
        }
        EXPECT_EQ(kPathMissingAgainText, MessageText(message));
        PostClick(message, 1);
        ASSERT_TRUE(WaitForWindow([&] { return IsWindow(message) ? HWND(nullptr) : custom; }, 10000));
    }
    PostMessageW(custom, WM_CLOSE, 0, 0);
    const HWND quit = WaitForQuitDialog(setup);
    ASSERT_NE(nullptr, quit);
    PostClick(quit, 2);
    ExpectExitZero(setup);
    EXPECT_EQ("at the drive's root", ReadBytes(L"C:\\data\\vt-keep.txt"));
    EXPECT_FALSE(fs::exists(L"C:\\vemtar.exe"));
    EXPECT_FALSE(ReadRegistryString(HKEY_LOCAL_MACHINE, kUninstallKey, L"UninstallString").has_value());
    RemoveTree(L"C:\\data");
}

// Back and install in the custom-install window within one fade, in both orders: the directory
// that was checked and confirmed is the one installed into. Back first: the install is not
// taken, the welcome window comes back and installs its own directory. Install first (its
// existing-folder question open): back is not taken, and yes installs the typed directory.
TEST_F(Wizard, BackAndInstallTogetherInstallOnlyTheConfirmedDirectory) {
    const fs::path typed = kRoot / L"exist";
    for (const bool backFirst : {true, false}) {
        SCOPED_TRACE(backFirst ? "back first" : "install first");
        SetUp();
        RemoveTree(typed);
        WriteBytes(typed / L"keep.txt", "the user's");
        RunningSetup setup({}, Env());
        const HWND welcome = WaitForWelcome(setup);
        ASSERT_NE(nullptr, welcome);
        PostClick(welcome, kChangePath);
        const HWND custom = WaitForCustom(setup, welcome);
        ASSERT_NE(nullptr, custom);
        ASSERT_TRUE(WaitForWindow([&] { return IsWindowVisible(welcome) ? HWND(nullptr) : welcome; }, 10000));
        SetPathBoxText(custom, typed.wstring());
        if (backFirst) {
            PostClick(custom, kBack);
            PostClick(custom, kCustomInstall);
            ASSERT_TRUE(WaitForWindow([&] { return IsWindow(custom) ? HWND(nullptr) : welcome; }, 10000));
            ASSERT_TRUE(WaitForWindow([&] { return IsWindowVisible(welcome) ? welcome : HWND(nullptr); }, 10000));
            EXPECT_TRUE(WaitUntilOpaque(welcome, 10000));
            EXPECT_EQ(nullptr, FindMarkedWindowOf(setup.ProcessId(), kMessageProperty));
            PostClick(welcome, kFastInstall);
            ExpectExitZero(setup);
            EXPECT_EQ(149u, FilesUnder(dir_).size());
            EXPECT_EQ(std::vector<std::string>{"keep.txt"}, FilesUnder(typed));
            EXPECT_EQ(dir_.wstring(),
                      ReadRegistryString(HKEY_LOCAL_MACHINE, kUninstallKey, L"InstallLocation").value_or(L""));
        } else {
            PostClick(custom, kCustomInstall);
            const HWND question = WaitForMessage(setup);
            ASSERT_NE(nullptr, question);
            ASSERT_EQ(kExistingQuestion, MessageText(question));
            PostClick(custom, kBack);
            // A back notice would bring the welcome window up at once; it must not come.
            EXPECT_EQ(nullptr, WaitForWindow([&] { return IsWindowVisible(welcome) ? welcome : HWND(nullptr); }, 3000));
            PostClick(question, 1);  // yes
            ExpectExitZero(setup);
            EXPECT_FALSE(fs::exists(dir_));
            EXPECT_EQ(150u, FilesUnder(typed).size());
            EXPECT_EQ(typed.wstring(),
                      ReadRegistryString(HKEY_LOCAL_MACHINE, kUninstallKey, L"InstallLocation").value_or(L""));
        }
    }
    RemoveTree(typed);
}

// The folder browser asked for while the welcome window's fast install is being checked (its
// running-product question open): nothing opens, the path box keeps its text, and the install
// goes where the fast install checked.
TEST_F(Wizard, BrowseWhileTheFastInstallIsCheckedChangesNothing) {
    RunningSetup setup({}, Env());
    const HWND welcome = WaitForWelcome(setup);
    ASSERT_NE(nullptr, welcome);
    PostClick(welcome, kChangePath);
    const HWND custom = WaitForCustom(setup, welcome);
    ASSERT_NE(nullptr, custom);
    const fs::path productTrace = kRoot / L"product-trace.txt";
    RunningProduct product(productTrace);
    PostClick(welcome, kFastInstall);
    const HWND question = WaitForMessage(setup);
    ASSERT_NE(nullptr, question);
    ASSERT_EQ(kProductQuestion, MessageText(question));

    PostClick(custom, kBrowse);
    const HWND browser = WaitForWindow([&] { return FindOwnedWindow(custom); }, 3000);
    EXPECT_EQ(nullptr, browser);
    if (browser) {  // choose the first folder offered (the desktop)
        const HWND tree = FindWindowExW(browser, nullptr, L"SysTreeView32", nullptr);
        if (tree) {
            PostMessageW(tree, WM_KEYDOWN, VK_HOME, 0);
            PostMessageW(tree, WM_KEYUP, VK_HOME, 0);
        }
        Sleep(300);
        PostMessageW(browser, WM_COMMAND, IDOK, 0);
        WaitForWindow([&] { return IsWindow(browser) ? HWND(nullptr) : custom; }, 10000);
    }
    EXPECT_EQ(dir_.wstring(), PathBoxText(custom));

    PostClick(question, 1);  // yes, close the product
    ExpectExitZero(setup);
    EXPECT_EQ(149u, FilesUnder(dir_).size());
    EXPECT_EQ(dir_.wstring(), ReadRegistryString(HKEY_LOCAL_MACHINE, kUninstallKey, L"InstallLocation").value_or(L""));
}

// A typed character code page 936 lacks is refused as illegal, never installed as a look-alike.
TEST_F(Wizard, TypedCharacterWithALookAlikeIsRefused) {
    RunningSetup setup({}, Env());
    const HWND welcome = WaitForWelcome(setup);
    ASSERT_NE(nullptr, welcome);
    PostClick(welcome, kChangePath);
    const HWND custom = WaitForCustom(setup, welcome);
    ASSERT_NE(nullptr, custom);
    SetPathBoxText(custom, (kRoot / L"x\u00b2y").wstring());  // superscript two
    PostClick(custom, kCustomInstall);
    const HWND message = WaitForMessage(setup);
    ASSERT_NE(nullptr, message);
    EXPECT_EQ(kIllegalPathText, MessageText(message));
    PostClick(message, 1);
    ASSERT_TRUE(WaitForWindow([&] { return IsWindow(message) ? HWND(nullptr) : custom; }, 10000));
    EXPECT_FALSE(fs::exists(kRoot / L"x2y"));
    PostMessageW(custom, WM_CLOSE, 0, 0);
    const HWND quit = WaitForQuitDialog(setup);
    ASSERT_NE(nullptr, quit);
    PostClick(quit, 2);
    ExpectExitZero(setup);
}

// Waits for the wizard to end by itself with 0, answering yes to any question it asks on the way
// (an earlier folder to be overwritten): a second install request would go on from there.
void ExpectExitZeroAnsweringYes(RunningSetup& setup) {
    DWORD exitCode = 99;
    for (int waited = 0; waited < 120000 && !setup.WaitForExit(0, exitCode); waited += 50) {
        if (const HWND question = FindMarkedWindowOf(setup.ProcessId(), kMessageProperty)) PostClick(question, 1);
        Sleep(50);
    }
    EXPECT_EQ(0u, exitCode);
}

// Install requests repeated while the first is handled (a double click, or another program):
// the fast-install button twice; the custom-install window's button twice and Enter.
TEST_F(Wizard, RepeatedInstallRequestsRunOneJob) {
    for (const bool custom : {false, true}) {
        SCOPED_TRACE(custom ? "custom install" : "fast install");
        SetUp();
        RunningSetup setup({}, Env());
        const HWND welcome = WaitForWelcome(setup);
        ASSERT_NE(nullptr, welcome);
        if (custom) {
            PostClick(welcome, kChangePath);
            const HWND window = WaitForCustom(setup, welcome);
            ASSERT_NE(nullptr, window);
            PostClick(window, kCustomInstall);
            PostClick(window, kCustomInstall);
            PostMessageW(window, WM_COMMAND, IDOK, 0);
        } else {
            PostClick(welcome, kFastInstall);
            PostClick(welcome, kFastInstall);
        }
        ExpectExitZeroAnsweringYes(setup);
        EXPECT_EQ(1u, CountTrace(trace_, L"rerararadezoda.exe"));
        EXPECT_EQ(1u, CountTrace(trace_, L"revuziz64.exe"));
        EXPECT_EQ(custom ? 0u : 1u, CountTrace(trace_, L"", L"/4 quickinstall"));
        EXPECT_EQ(149u, FilesUnder(dir_).size());
    }
}

// Show-window notices reaching the welcome window while the job runs (the fade-out's own hide
// sends one) leave the job's directory alone: a re-install removes its own stale folders, not a
// sibling whose name is the directory joined with a stale folder's name.
TEST_F(Wizard, ShowNoticesDuringTheJobLeaveItsDirectoryAlone) {
    ASSERT_EQ(2u, RunSetup({L"/verysilent", L"x", dir_.wstring(), L"0", L"0"}).exitCode);
    SetRegistryString(HKEY_LOCAL_MACHINE, kUninstallKey, L"InstallLocation", dir_.wstring());
    // Many files in the first stale folder keep the removal busy while the notices arrive.
    for (int i = 0; i < 2000; ++i) WriteBytes(dir_ / L"config" / (L"user" + std::to_wstring(i) + L".cfg"), "mine");
    for (const wchar_t* stale : {L"log\\old.log", L"gamelogo\\a.png", L"tmp\\t.tmp"}) WriteBytes(dir_ / stale, "stale");
    const fs::path sibling = kRoot / L"installlog";
    RemoveTree(sibling);
    WriteBytes(sibling / L"keep.txt", "a sibling folder");

    RunningSetup setup({}, Env());
    const HWND welcome = WaitForWelcome(setup);
    ASSERT_NE(nullptr, welcome);
    PostClick(welcome, kFastInstall);
    DWORD exitCode = 99;
    for (int waited = 0; waited < 120000 && !setup.WaitForExit(0, exitCode); waited += 10) {
        PostMessageW(welcome, WM_SHOWWINDOW, FALSE, 0);
        Sleep(10);
    }
    EXPECT_EQ(0u, exitCode);
    EXPECT_EQ("a sibling folder", ReadBytes(sibling / L"keep.txt"));
    for (const wchar_t* gone : {L"log", L"gamelogo", L"tmp", L"config\\user0.cfg", L"config\\user1999.cfg"})
        EXPECT_FALSE(fs::exists(dir_ / gone)) << fs::path(gone).string();
    EXPECT_EQ(149u, FilesUnder(dir_).size());
    RemoveTree(sibling);
}

// Registrations keep arriving at the welcome window while a custom install finishes and the
// finish window ends the process from the custom-install thread.
TEST_F(Wizard, RegistrationsWhileTheProcessEnds) {
    RunningSetup setup({}, Env());
    const HWND welcome = WaitForWelcome(setup);
    ASSERT_NE(nullptr, welcome);
    ProgressObserver observer;
    SendMessageW(welcome, 11224, reinterpret_cast<WPARAM>(observer.Hwnd()), 0);
    PostClick(welcome, kChangePath);
    const HWND custom = WaitForCustom(setup, welcome);
    ASSERT_NE(nullptr, custom);
    PostClick(custom, kCustomInstall);

    // Handles of windows that do not exist, each taken off again so the list stays short: it
    // takes any value and only posts to it.
    DWORD exitCode = 99;
    const ULONGLONG deadline = GetTickCount64() + 120000;
    // They start near the job's end, where they meet the process ending (not spinning all along).
    while (!setup.WaitForExit(0, exitCode) && GetTickCount64() < deadline &&
           (observer.Values().empty() || observer.Values().back() < 90)) {
        Sleep(50);
        observer.Pump();
    }
    for (UINT_PTR fake = 0x7ff00000; !setup.WaitForExit(0, exitCode) && GetTickCount64() < deadline; fake += 2) {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(welcome, 11224, fake, 0, SMTO_ABORTIFHUNG, 1000, &ignored);
        SendMessageTimeoutW(welcome, 11225, fake, 0, SMTO_ABORTIFHUNG, 1000, &ignored);
        observer.Pump();
    }
    EXPECT_EQ(0u, exitCode);
    observer.Pump();
    ASSERT_FALSE(observer.Values().empty());
    EXPECT_EQ(100, observer.Values().back());
    EXPECT_EQ(149u, FilesUnder(dir_).size());
}

// One real press and release of `key` (through the system's input queue, to the foreground
// window's focused control), with Shift held around it when asked.
void PressKey(WORD key, bool shift = false) {
    INPUT inputs[4] = {};
    UINT count = 0;
    auto add = [&](WORD vk, bool up) {
        inputs[count].type = INPUT_KEYBOARD;
        inputs[count].ki.wVk = vk;
        inputs[count].ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        ++count;
    };
    if (shift) add(VK_SHIFT, false);
    add(key, false);
    add(key, true);
    if (shift) add(VK_SHIFT, true);
    SendInput(count, inputs, sizeof(INPUT));
}

// The id of the control that has the keyboard focus in `window`'s thread, 0 when none.
int FocusedId(HWND window) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) || !info.hwndFocus) return 0;
    return GetDlgCtrlID(info.hwndFocus);
}

bool WaitForFocus(HWND window, int id) {
    for (int i = 0; i < 200; ++i) {
        if (FocusedId(window) == id) return true;
        Sleep(25);
    }
    return false;
}

// The welcome window and its dialogs with the keyboard alone: the focus starts on the install
// button, Tab and Shift+Tab go round in reading order with a visible mark, Space toggles the
// consent box and presses the message's button (where Enter and Escape do nothing), and Enter
// on the install button installs.
TEST_F(Wizard, TheKeyboardAloneInstalls) {
    constexpr int kMinimise = 2001, kClose = 2002, kConsent = 2004, kAgreement = 2005;
    RunningSetup setup({}, Env());
    const HWND welcome = WaitForWelcome(setup);
    ASSERT_NE(nullptr, welcome);
    SetForegroundWindow(welcome);
    ASSERT_TRUE(WaitForFocus(welcome, kFastInstall)) << "focus on " << FocusedId(welcome);

    struct Step {
        bool shift;
        int want;
    };
    const Step round[] = {
        {false, kChangePath}, {false, kConsent}, {false, kAgreement}, {false, kMinimise}, {false, kClose},
        {false, kFastInstall}, {true, kClose}, {true, kMinimise}, {false, kClose}, {false, kFastInstall},
    };
    for (const Step& step : round) {
        PressKey(VK_TAB, step.shift);
        ASSERT_TRUE(WaitForFocus(welcome, step.want)) << "wanted " << step.want << ", focus on " << FocusedId(welcome);
    }
    // The mark's dots on the install button's top edge, as the screen shows them.
    const HWND install = GetDlgItem(welcome, kFastInstall);
    RECT rect = {};
    GetWindowRect(install, &rect);
    Sleep(100);
    const HDC screen = GetDC(nullptr);
    const COLORREF corner = GetPixel(screen, rect.left, rect.top), next = GetPixel(screen, rect.left + 2, rect.top);
    const COLORREF gap = GetPixel(screen, rect.left + 1, rect.top);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(corner, RGB(40, 60, 45));
    EXPECT_EQ(next, RGB(40, 60, 45));
    EXPECT_NE(gap, RGB(40, 60, 45));
    SaveScreenshot(ScreenshotDir() / L"welcome-keyboard.bmp");

    // Tab twice to the consent box, Space toggles it, Shift+Tab twice back to the install button.
    const auto toggleConsent = [&] {
        PressKey(VK_TAB);
        PressKey(VK_TAB);
        ASSERT_TRUE(WaitForFocus(welcome, kConsent));
        PressKey(VK_SPACE);
        PressKey(VK_TAB, true);
        PressKey(VK_TAB, true);
        ASSERT_TRUE(WaitForFocus(welcome, kFastInstall));
    };

    // Untick the consent box; Enter on the install button then only brings the message.
    toggleConsent();
    if (HasFatalFailure()) return;
    PressKey(VK_RETURN);
    const HWND message = WaitForMessage(setup);
    ASSERT_NE(nullptr, message);
    EXPECT_EQ(kConsentText, MessageText(message));
    ASSERT_TRUE(WaitForFocus(message, 1));
    PressKey(VK_RETURN);
    PressKey(VK_ESCAPE);
    Sleep(300);
    EXPECT_TRUE(IsWindow(message)) << "Enter or Escape closed the message";
    PressKey(VK_SPACE);
    ASSERT_TRUE(WaitForWindow([&] { return IsWindow(message) ? HWND(nullptr) : welcome; }, 10000));
    EXPECT_FALSE(fs::exists(dir_));

    // Tick it again and install.
    ASSERT_TRUE(WaitForFocus(welcome, kFastInstall));
    toggleConsent();
    if (HasFatalFailure()) return;
    PressKey(VK_RETURN);
    ExpectExitZero(setup);
    EXPECT_EQ(149u, FilesUnder(dir_).size());
}

// The custom-install window from the keyboard: Space on the change-path link opens it with the
// focus on its install button, Tab goes round in reading order through the path box, and Space
// on the back button returns to the welcome window.
TEST_F(Wizard, TheCustomInstallWindowWithTheKeyboard) {
    constexpr int kMinimise = 2001, kShortcuts = 2010, kAutoRun = 2009;
    RunningSetup setup({}, Env());
    const HWND welcome = WaitForWelcome(setup);
    ASSERT_NE(nullptr, welcome);
    SetForegroundWindow(welcome);
    ASSERT_TRUE(WaitForFocus(welcome, kFastInstall));
    PressKey(VK_TAB);
    ASSERT_TRUE(WaitForFocus(welcome, kChangePath));
    PressKey(VK_SPACE);
    const HWND custom = WaitForCustom(setup, welcome);
    ASSERT_NE(nullptr, custom);
    ASSERT_TRUE(WaitForFocus(custom, kCustomInstall)) << "focus on " << FocusedId(custom);

    const int round[] = {kBack, kMinimise, kCustomClose, kPathBox, kBrowse, kShortcuts, kAutoRun, kCustomInstall};
    for (const int want : round) {
        PressKey(VK_TAB);
        ASSERT_TRUE(WaitForFocus(custom, want)) << "wanted " << want << ", focus on " << FocusedId(custom);
    }
    PressKey(VK_TAB, true);
    PressKey(VK_TAB, true);
    ASSERT_TRUE(WaitForFocus(custom, kShortcuts));
    for (int i = 0; i < 5; ++i) PressKey(VK_TAB, true);  // browse, path box, close, minimise, back
    ASSERT_TRUE(WaitForFocus(custom, kBack)) << "focus on " << FocusedId(custom);
    PressKey(VK_SPACE);
    ASSERT_TRUE(WaitForWindow([&] { return IsWindow(custom) ? HWND(nullptr) : welcome; }, 10000));
    ASSERT_TRUE(WaitForWindow([&] { return IsWindowVisible(welcome) ? welcome : HWND(nullptr); }, 10000));
    EXPECT_TRUE(WaitUntilOpaque(welcome, 10000));
    CancelAndExpectExit(setup, welcome);
}

// A file of the installed product held open without sharing: the bar waits at 94 %, then the
// message dialog says the install did not complete and why; no finish notice, no product, exit
// code 1603, and the installed product as it was.
TEST_F(Wizard, AnIncompleteInstallEndsWithItsMessage) {
    ASSERT_EQ(2u, RunSetup({L"/verysilent", L"x", dir_.wstring(), L"0", L"0"}).exitCode);
    const HANDLE held = CreateFileW((dir_ / L"vemtar.ini").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    RunningSetup setup({}, Env());
    const HWND welcome = WaitForWelcome(setup);
    ASSERT_NE(nullptr, welcome);
    ProgressObserver observer;
    SendMessageW(welcome, 11224, reinterpret_cast<WPARAM>(observer.Hwnd()), 0);
    PostClick(welcome, kFastInstall);

    const HWND message = WaitForWindow([&] { return FindMarkedWindowOf(setup.ProcessId(), kMessageProperty); },
                                       120000, &observer);
    CloseHandle(held);
    ASSERT_NE(nullptr, message);
    EXPECT_EQ(L"\u5b89\u88c5\u672a\u5b8c\u6210\uff1avemtar.ini \u65e0\u6cd5\u66ff\u6362\n"  // vemtar.ini cannot be replaced
              L"\u6587\u4ef6\u88ab\u5360\u7528\u6216\u6587\u4ef6\u5939\u53d7\u4fdd\u62a4\n"  // in use or protected
              L"\u8bf7\u5173\u95ed\u76f8\u5173\u7a0b\u5e8f\u540e\u91cd\u65b0\u5b89\u88c5\n" + dir_.wstring(),
              MessageText(message));
    EXPECT_TRUE(WindowsOfSize(setup.ProcessId(), 306, 93).empty());  // no finish notice
    PostClick(message, 1);
    DWORD exitCode = 99;
    ASSERT_TRUE(setup.WaitForExit(30000, exitCode));
    EXPECT_EQ(1603u, exitCode);

    // The observers heard the percentages up to 94, then -100; never 100.
    observer.Pump();
    const std::vector<int>& values = observer.Values();
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(-100, values.back());
    EXPECT_EQ(94, *std::max_element(values.begin(), values.end()));
    EXPECT_TRUE(SameBytes(ReadBytes(SampleTree() / L"vemtar.ini"), ReadBytes(dir_ / L"vemtar.ini")));
    EXPECT_FALSE(fs::exists(dir_ / L".setup-work"));
    EXPECT_EQ(0u, CountTrace(trace_, L"vemtar.exe"));
}

// The incomplete-install message with a folder too long for one line of the dialog: the folder
// shortened in its middle, drive and last folder kept, not broken off.
TEST_F(Wizard, AnIncompleteInstallIntoALongFolderShortensIt) {
    const fs::path longDir = kRoot / (L"games_" + std::wstring(40, L'g')) / (L"vemtar_" + std::wstring(40, L'v'));
    RemoveTree(longDir);
    SetRegistryString(HKEY_LOCAL_MACHINE, kUninstallKey, L"InstallLocation", longDir.wstring());
    WriteBytes(longDir / L"vemtar.ini", "held by another program");
    const HANDLE held = CreateFileW((longDir / L"vemtar.ini").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    RunningSetup setup({}, Env());
    const HWND welcome = WaitForWelcome(setup);
    ASSERT_NE(nullptr, welcome);
    PostClick(welcome, kFastInstall);
    const HWND message = WaitForWindow([&] { return FindMarkedWindowOf(setup.ProcessId(), kMessageProperty); }, 120000);
    CloseHandle(held);
    ASSERT_NE(nullptr, message);
    const std::wstring text = MessageText(message);
    const std::wstring folderLine = text.substr(text.rfind(L'\n') + 1);
    EXPECT_EQ(0u, folderLine.find(L"C:\\...\\vemtar_")) << std::string(folderLine.begin(), folderLine.end());
    EXPECT_NE(std::wstring::npos, folderLine.find(L"..."));
    EXPECT_LT(folderLine.size(), longDir.wstring().size());
    Sleep(300);
    SaveScreenshot(ScreenshotDir() / L"incomplete-long-folder.bmp");
    PostClick(message, 1);
    DWORD exitCode = 99;
    ASSERT_TRUE(setup.WaitForExit(30000, exitCode));
    EXPECT_EQ(1603u, exitCode);
    RemoveTree(longDir.parent_path());
}

// While the wizard installs, a silent start ends at once with 1618 and touches nothing.
TEST_F(Wizard, ASilentStartWhileTheWizardInstallsIsTurnedAway) {
    RunningSetup setup({}, Env());
    const HWND welcome = WaitForWelcome(setup);
    ASSERT_NE(nullptr, welcome);
    ProgressObserver observer;
    SendMessageW(welcome, 11224, reinterpret_cast<WPARAM>(observer.Hwnd()), 0);
    PostClick(welcome, kFastInstall);
    ASSERT_NE(nullptr, WaitForWindow([&] { return observer.Values().empty() ? HWND(nullptr) : welcome; }, 30000,
                                     &observer));

    const fs::path other = kRoot / L"silent-beside";
    RemoveTree(other);
    EXPECT_EQ(1618u, RunSetup({L"/verysilent", L"x", other.wstring(), L"0", L"0"}, Env()).exitCode);
    EXPECT_FALSE(fs::exists(other));
    EXPECT_EQ(1u, CountTrace(trace_, L"", L"startinstall"));  // the wizard's own

    DWORD exitCode = 99;
    for (int waited = 0; waited < 120000 && !setup.WaitForExit(0, exitCode); waited += 50) Sleep(50);
    EXPECT_EQ(0u, exitCode);
    EXPECT_EQ(149u, FilesUnder(dir_).size());
}

// A long last folder name on the welcome window: shown shortened in its middle, drive and both
// ends of the name kept, with the change-path link beside it inside the window.
TEST_F(Wizard, ALongLastFolderNameIsShortenedInItsMiddle) {
    const std::wstring longName = L"vemtar_" + std::wstring(90, L'x') + L"_end";
    SetRegistryString(HKEY_LOCAL_MACHINE, kUninstallKey, L"InstallLocation", (kRoot / longName).wstring());
    RunningSetup setup({}, Env());
    const HWND welcome = WaitForWelcome(setup);
    ASSERT_NE(nullptr, welcome);
    const HWND link = GetDlgItem(welcome, kChangePath);
    RECT client = {}, linkRect = {};
    GetClientRect(welcome, &client);
    GetWindowRect(link, &linkRect);
    MapWindowPoints(nullptr, welcome, reinterpret_cast<POINT*>(&linkRect), 2);
    EXPECT_LE(linkRect.right, client.right);
    EXPECT_GE(linkRect.left, 234 + 9);  // right of the path's centre
    Sleep(300);
    SaveScreenshot(ScreenshotDir() / L"welcome-long-folder.bmp");
    CancelAndExpectExit(setup, welcome);
}

// The path box keeps its 99 characters; typing past them brings the path message, not a silent cut.
TEST_F(Wizard, ThePathBoxSaysWhenTypingPassesItsLimit) {
    if (!RealInputAvailable()) GTEST_SKIP() << "xdotool is missing (tools/install-deps.sh installs it)";
    RunningSetup setup({}, Env());
    const HWND welcome = WaitForWelcome(setup);
    ASSERT_NE(nullptr, welcome);
    PostClick(welcome, kChangePath);
    const HWND custom = WaitForCustom(setup, welcome);
    ASSERT_NE(nullptr, custom);
    const HWND box = GetDlgItem(custom, kPathBox);
    SetPathBoxText(custom, L"");
    RECT rect = {};
    GetWindowRect(custom, &rect);
    ASSERT_TRUE(MoveRealPointer(POINT{(rect.left + rect.right) / 2, rect.top + 8}));
    SetForegroundWindow(custom);
    PostMessageW(custom, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(box), TRUE);
    Sleep(200);
    const std::string typed = "C:\\vt-wiz\\" + std::string(98, 'p');  // 110 characters
    ASSERT_TRUE(TypeRealText(typed.c_str()));
    const HWND message = WaitForMessage(setup);
    ASSERT_NE(nullptr, message);
    EXPECT_EQ(kPathMissingAgainText, MessageText(message));
    PostClick(message, 1);
    ASSERT_TRUE(WaitForWindow([&] { return IsWindow(message) ? HWND(nullptr) : custom; }, 10000));
    Sleep(1500);  // the rest of the typing, each key refused by the full box
    while (HWND more = FindMarkedWindowOf(setup.ProcessId(), kMessageProperty)) {
        PostClick(more, 1);
        WaitForWindow([&] { return IsWindow(more) ? HWND(nullptr) : custom; }, 10000);
    }
    const std::wstring kept = PathBoxText(custom);
    EXPECT_EQ(typed.substr(0, 99), std::string(kept.begin(), kept.end()));
    CancelAndExpectExit(setup, custom);
    EXPECT_FALSE(fs::exists(dir_));
}

// The disk-space message as the user reads it: the space the install needs on that drive, each
// file of the sample tree in whole clusters of the drive, with uninstall.dat and the largest
// channel-id file beside them, in MiB rounded up.
std::wstring DiskSpaceTextFor(const fs::path& drive) {
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
    EXPECT_TRUE(GetDiskFreeSpaceW(drive.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters));
    const uint64_t cluster = uint64_t(sectorsPerCluster) * bytesPerSector;
    const auto rounded = [cluster](uint64_t bytes) { return (bytes + cluster - 1) / cluster * cluster; };
    uint64_t needed = rounded(832) + rounded(500);
    for (const std::string& file : FilesUnder(SampleTree())) needed += rounded(fs::file_size(SampleTree() / file));
    const uint64_t megabytes = (needed + 1048575) / 1048576;
    return L"\u78c1\u76d8\u7a7a\u95f4\u4e0d\u591f\n\u8bf7\u9009\u62e9\u5176\u5b83\u5b89\u88c5\u8def\u5f84\n"
           L"\u786e\u4fdd\u78c1\u76d8\u6709" + std::to_wstring(megabytes) + L"M\u7684\u7a7a\u95f4";
}

// Run by tests/e2e/wizard_small_drive.sh, which maps a small drive X: into the prefix first: it
// holds more than the edition's 22 MiB but less than the payload needs. The fast install, the
// install button and Enter each refuse it, naming what the install really needs (more than the
// drive holds); nothing is written.
TEST_F(Wizard, DISABLED_SmallDriveGivesTheDiskMessage) {
    ULARGE_INTEGER free = {};
    ASSERT_TRUE(GetDiskFreeSpaceExW(L"X:\\", nullptr, nullptr, &free)) << "drive X: is not mapped";
    ASSERT_GT(free.QuadPart, 22ull << 20);
    ASSERT_LT(free.QuadPart, 60ull << 20);
    const std::wstring diskText = DiskSpaceTextFor(L"X:\\");
    SetRegistryString(HKEY_LOCAL_MACHINE, kUninstallKey, L"InstallLocation", L"X:\\vemtar");
    RunningSetup setup({}, Env());
    const HWND welcome = WaitForWelcome(setup);
    ASSERT_NE(nullptr, welcome);
    const auto expectDiskMessage = [&](const char* trigger) {
        const HWND message = WaitForMessage(setup);
        ASSERT_NE(nullptr, message) << trigger;
        EXPECT_EQ(diskText, MessageText(message)) << trigger;
        PostClick(message, 1);
        ASSERT_TRUE(WaitForWindow([&] { return IsWindow(message) ? HWND(nullptr) : welcome; }, 10000));
    };
    PostClick(welcome, kFastInstall);
    expectDiskMessage("fast install");

    PostClick(welcome, kChangePath);
    const HWND custom = WaitForCustom(setup, welcome);
    ASSERT_NE(nullptr, custom);
    SetPathBoxText(custom, L"X:\\vemtar");
    PostClick(custom, kCustomInstall);
    expectDiskMessage("install button");
    PostMessageW(custom, WM_COMMAND, IDOK, 0);  // the focus is on next: the Enter check
    expectDiskMessage("Enter");
    CancelAndExpectExit(setup, custom);
    EXPECT_FALSE(fs::exists(L"X:\\vemtar\\vemtar.exe"));  // nothing written
}

// A drive that does not exist is a path to correct: the path messages, never the disk-space one.
TEST_F(Wizard, AMissingDriveGivesThePathMessage) {
    const wchar_t kPathMissingText[] = L"\u5b89\u88c5\u8def\u5f84\u4e0d\u5b58\u5728\n"
                                       L"\u8bf7\u8bbe\u7f6e\u5b89\u88c5\u8def\u5f84";
    ASSERT_FALSE(GetDiskFreeSpaceExW(L"Q:\\", nullptr, nullptr, nullptr)) << "drive Q: exists here";
    SetRegistryString(HKEY_LOCAL_MACHINE, kUninstallKey, L"InstallLocation", L"Q:\\games");
    RunningSetup setup({}, Env());
    const HWND welcome = WaitForWelcome(setup);
    ASSERT_NE(nullptr, welcome);
    const auto expectMessage = [&](const wchar_t* text, const char* trigger) {
        const HWND message = WaitForMessage(setup);
        ASSERT_NE(nullptr, message) << trigger;
        EXPECT_EQ(text, MessageText(message)) << trigger;
        PostClick(message, 1);
        ASSERT_TRUE(WaitForWindow([&] { return IsWindow(message) ? HWND(nullptr) : welcome; }, 10000));
    };
    PostClick(welcome, kFastInstall);
    expectMessage(kPathMissingText, "fast install");

    PostClick(welcome, kChangePath);
    const HWND custom = WaitForCustom(setup, welcome);
    ASSERT_NE(nullptr, custom);
    EXPECT_EQ(L"Q:\\games", PathBoxText(custom));
    PostClick(custom, kCustomInstall);
    expectMessage(kPathMissingAgainText, "install button");
    PostMessageW(custom, WM_COMMAND, IDOK, 0);
    expectMessage(kPathMissingAgainText, "Enter");
    CancelAndExpectExit(setup, custom);
}

}  // namespace
}  // namespace e2e
