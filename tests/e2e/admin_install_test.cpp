// An administrator's silent install: command lines written for other installers, and the log of
// one's own that /LOG asks for. Each row is one run as a deployment script types it, checked by
// what it installed (or left alone), what it said on the debugger output and what its log holds.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <functional>

#include "../support/install_effects.h"
#include "../support/setup_runner.h"

namespace e2e {
namespace {

const fs::path kRoot = L"C:\\vt-admin";
const fs::path kTrace = kRoot / L"trace.txt";
const fs::path kLogs = kRoot / L"logs";
const fs::path kTemp = kRoot / L"temp";
const std::wstring kName = L"Vemtar_zi2\u4e13\u7248";
const std::wstring kUninstallKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + kName;

fs::path DesktopShortcut() { return SpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY) / (kName + L".lnk"); }

bool HoldsTheProduct(const fs::path& dir) {
    for (const wchar_t* file : {L"vemtar.exe", L"js.dll", L"data\\games\\lol.dat", L"uninstall.dat"})
        if (!fs::exists(dir / file)) return false;
    return ReadBytes(dir / L"vemtar.exe") == ReadBytes(SampleTree() / L"vemtar.exe");
}

size_t ProductStarts() {
    size_t count = 0;
    for (const TraceLine& line : ReadTrace(kTrace)) count += line.program == L"vemtar.exe";
    return count;
}

// The product is started without waiting for it: its trace line may come a little later. A run
// that should not start it is given two seconds to show that it did.
bool ProductStarted(bool expected) {
    for (int i = 0; i < (expected ? 300 : 20) && ProductStarts() == 0; ++i) Sleep(100);
    return ProductStarts() == 1;
}

// The run log's lines, read as strict UTF-8 (its encoding mark left out), each ended by CR LF.
std::vector<std::wstring> LogLines(const fs::path& log) {
    std::string bytes = ReadBytes(log);
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
        const std::string line = bytes.substr(start, end - start);
        EXPECT_EQ(std::string::npos, line.find_first_of("\r\n")) << "a line break without CR LF";
        std::wstring wide(line.size(), L'\0');
        const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, line.data(), int(line.size()), &wide[0],
                                              int(wide.size()));
        EXPECT_TRUE(line.empty() || units > 0) << "not UTF-8: " << line;
        wide.resize(size_t(std::max(units, 0)));
        lines.push_back(wide);
    }
    EXPECT_EQ(bytes.size(), start) << "the last line ends with CR LF";
    return lines;
}

bool Holds(const std::vector<std::wstring>& lines, const std::wstring& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::wstring& line) { return line.find(text) != std::wstring::npos; });
}

// Installs the product and holds one of its files open without sharing, so that the next install
// cannot replace it.
HANDLE HoldPayloadFile(const fs::path& dir) {
    if (RunSetup({L"/verysilent", L"x", dir.wstring(), L"0", L"0"}).exitCode != 2) return INVALID_HANDLE_VALUE;
    return CreateFileW((dir / L"vemtar.ini").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::string Utf8(const std::wstring& text) { return fs::path(text).u8string(); }

TEST(AdministratorsInstall, OtherInstallersSwitchesAndTheRunLog) {
    SKIP_UNLESS_SETUP_RUNS();
    const fs::path inno = L"C:\\inno";
    const fs::path nsis = L"C:\\nsis";
    const fs::path spaced = kRoot / L"nsis dir";
    struct Case {
        const char* what;
        std::wstring arguments;                    // as typed after the program's path
        std::function<HANDLE()> prepare;           // a handle to close after the run, or null
        unsigned long exitCode;
        fs::path installedInto;                    // empty: nothing installed anywhere
        std::vector<fs::path> absent;              // what the run must not make
        bool productStarted;
        bool desktopShortcut;
        std::wstring debuggerLine;                 // a line the run must say, or empty
        fs::path log;                              // the run log, or empty
        std::vector<std::wstring> logHolds;        // texts among its lines
        fs::path untouched = {};                   // a file whose bytes the run must keep, or empty
    } cases[] = {
        {"Inno Setup's silent line", L"/VERYSILENT /SUPPRESSMSGBOXES /NORESTART \"/DIR=" + inno.wstring() + L"\"",
         nullptr, 2, inno, {L"C:\\NORESTART", L"C:\\SUPPRESSMSGBOXES", DefaultInstallDir()}, true, true, L"", L"", {}},
        {"NSIS's silent line", L"/S \"/D=" + nsis.wstring() + L"\"", nullptr, 2, nsis, {DefaultInstallDir()}, true,
         true, L"", L"", {}},
        {"/D= takes the rest of the line, spaces included; /NOICONS",
         L"/S /NOICONS /D=" + spaced.wstring(), nullptr, 2, spaced, {kRoot / L"nsis", DefaultInstallDir()}, true, false,
         L"", L"", {}},
        {"an unknown switch at the directory's position", L"/verysilent x /BOGUS 0 0", nullptr, 87, L"",
         {L"C:\\BOGUS", DefaultInstallDir()}, false, false, L"vemtar setup: unknown switch /BOGUS\n", L"", {}},
        {"positions as before", L"/verysilent x " + (kRoot / L"positions").wstring() + L" 0 0", nullptr, 2,
         kRoot / L"positions", {}, false, false, L"", L"", {}},
        {"switches that change nothing between the positions",
         L"/verysilent /SP- x /NOCANCEL " + (kRoot / L"mixed").wstring() + L" /CLOSEAPPLICATIONS 0 /nocloseapplications 0",
         nullptr, 2, kRoot / L"mixed", {kRoot / L"0"}, false, false, L"", L"", {}},
        {"/LOG= with a complete install, appended to an earlier log",
         L"/verysilent x " + (kRoot / L"logged").wstring() + L" 0 0 \"/LOG=" + (kLogs / L"complete.log").wstring() + L"\"",
         [] {
             WriteBytes(kLogs / L"complete.log", "\xEF\xBB\xBF" "an earlier run's line\r\n");
             return HANDLE(nullptr);
         },
         2, kRoot / L"logged", {}, false, false, L"", kLogs / L"complete.log",
         {L"an earlier run's line", L"command line: ", L"directory: " + (kRoot / L"logged").wstring(),
          L"create file succeed", L"value data: " + (kRoot / L"logged").wstring() + L"\\vemtar.exe"}},
        {"/LOG= with a refused directory", L"/verysilent x \"\" 0 0 /LOG=" + (kLogs / L"refused.log").wstring(), nullptr,
         87, L"", {DefaultInstallDir()}, false, false, L"vemtar setup: the install directory is empty\n",
         kLogs / L"refused.log", {L"vemtar setup: the install directory is empty"}},
        {"/LOG= with an unknown switch",
         L"/verysilent x " + (kRoot / L"unknown").wstring() + L" 0 0 /NOPE /LOG=" + (kLogs / L"unknown.log").wstring(),
         nullptr, 87, L"", {kRoot / L"unknown"}, false, false, L"vemtar setup: unknown switch /NOPE\n",
         kLogs / L"unknown.log", {L"vemtar setup: unknown switch /NOPE"}},
        {"/LOG= with an incomplete install",
         L"/verysilent x " + (kRoot / L"held").wstring() + L" 1 0 /LOG=" + (kLogs / L"incomplete.log").wstring(),
         [] { return HoldPayloadFile(kRoot / L"held"); }, 1603, L"", {}, false, false,
         L"vemtar setup: vemtar.ini cannot be replaced, close the product and retry (error 32), nothing was changed\n",
         kLogs / L"incomplete.log",
         {L"vemtar setup: vemtar.ini cannot be replaced, close the product and retry (error 32), nothing was changed"}},
        {"/LOG with another install running",
         L"/verysilent x " + (kRoot / L"second").wstring() + L" 0 0 /LOG=" + (kLogs / L"second.log").wstring(),
         [] { return CreateMutexW(nullptr, TRUE, L"OnlyOneZRN"); }, 1618, L"", {kRoot / L"second"}, false, false,
         L"vemtar setup: another installation is in progress\n", kLogs / L"second.log",
         {L"vemtar setup: another installation is in progress"}},
        {"/LOG inside the install directory",
         L"/verysilent x " + (kRoot / L"inside").wstring() + L" 0 0 /LOG=" + (kRoot / L"inside" / L"setup.log").wstring(),
         nullptr, 87, L"", {kRoot / L"inside"}, false, false,
         L"vemtar setup: the log lies inside the install directory: " + (kRoot / L"inside" / L"setup.log").wstring() +
             L"\n",
         L"", {}},
        {"/LOG below a file",
         L"/verysilent x " + (kRoot / L"nolog").wstring() + L" 0 0 \"/LOG=" + (kRoot / L"a file" / L"x.log").wstring() + L"\"",
         [] {
             WriteBytes(kRoot / L"a file", "a file, not a folder");
             return HANDLE(nullptr);
         },
         87, L"", {kRoot / L"nolog"}, false, false,
         L"vemtar setup: the log cannot be made: " + (kRoot / L"a file" / L"x.log").wstring() + L" (error 3)\n", L"", {},
         kRoot / L"a file"},
        {"/LOG held by another program",
         L"/verysilent x " + (kRoot / L"busylog").wstring() + L" 0 0 /LOG=" + (kLogs / L"busy.log").wstring(),
         [] {
             WriteBytes(kLogs / L"busy.log", "another program's");
             return CreateFileW((kLogs / L"busy.log").c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
         },
         87, L"", {kRoot / L"busylog"}, false, false,
         L"vemtar setup: the log cannot be made: " + (kLogs / L"busy.log").wstring() + L" (error 32)\n", L"", {},
         kLogs / L"busy.log"},
    };
    const std::map<std::wstring, std::wstring> env = {
        {L"VEMTAR_SAMPLE_TRACE", kTrace.wstring()}, {L"TMP", kTemp.wstring()}, {L"TEMP", kTemp.wstring()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const fs::path& dir : {inno, nsis, kRoot}) RemoveTree(dir);
        RemoveTree(DefaultInstallDir());
        fs::create_directories(kLogs);
        fs::create_directories(kTemp);
        std::error_code ignored;
        fs::remove(DesktopShortcut(), ignored);
        const HANDLE held = c.prepare ? c.prepare() : nullptr;
        const std::string logBefore = c.log.empty() ? "" : ReadBytes(c.log);
        const std::string untouchedBefore = c.untouched.empty() ? "" : ReadBytes(c.untouched);
        const std::string installLogBefore = ReadBytes(L"C:\\Windows\\install.log");
        std::vector<std::wstring> debugLines;
        const RunResult run = RunSetupDebuggedAsTyped(c.arguments, debugLines, env);
        if (held && held != INVALID_HANDLE_VALUE) CloseHandle(held);
        ASSERT_TRUE(run.started);
        EXPECT_EQ(c.exitCode, run.exitCode);

        if (!c.installedInto.empty()) {
            EXPECT_TRUE(HoldsTheProduct(c.installedInto)) << c.installedInto.string();
            EXPECT_EQ(c.installedInto.wstring(),
                      ReadRegistryString(HKEY_LOCAL_MACHINE, kUninstallKey, L"InstallLocation").value_or(L""));
            EXPECT_EQ(c.productStarted, ProductStarted(c.productStarted));
            EXPECT_EQ(c.desktopShortcut, fs::exists(DesktopShortcut()));
        }
        for (const fs::path& path : c.absent) EXPECT_FALSE(fs::exists(path)) << path.string();
        if (!c.untouched.empty()) {
            EXPECT_FALSE(untouchedBefore.empty());
            EXPECT_EQ(untouchedBefore, ReadBytes(c.untouched));
        }
        if (c.exitCode == 87 || c.exitCode == 1618) {
            // Refused before anything is reported or written: no reporter ran, the install log stands.
            EXPECT_FALSE(fs::exists(kTrace));
            EXPECT_EQ(installLogBefore, ReadBytes(L"C:\\Windows\\install.log"));
        }
        if (!c.debuggerLine.empty()) {
            EXPECT_NE(debugLines.end(), std::find(debugLines.begin(), debugLines.end(), c.debuggerLine))
                << Utf8(c.debuggerLine);
        }

        if (c.log.empty()) continue;
        const std::string bytes = ReadBytes(c.log);
        ASSERT_GT(bytes.size(), logBefore.size());
        EXPECT_EQ(logBefore, bytes.substr(0, logBefore.size())) << "the earlier contents are kept";
        EXPECT_EQ(0u, bytes.rfind("\xEF\xBB\xBF", 0)) << "the encoding mark first";
        EXPECT_EQ(std::string::npos, bytes.find("\xEF\xBB\xBF", 3)) << "one encoding mark, once";
        const std::vector<std::wstring> lines = LogLines(c.log);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(L"exit code: " + std::to_wstring(c.exitCode), lines.back());
        EXPECT_TRUE(Holds(lines, L"command line: " + QuoteArgument(SetupExe().wstring()) + L" " + c.arguments));
        for (const std::wstring& text : c.logHolds) EXPECT_TRUE(Holds(lines, text)) << Utf8(text);
    }
    for (const fs::path& dir : {inno, nsis, kRoot}) RemoveTree(dir);
    RemoveTree(DefaultInstallDir());
}

// A bare /LOG writes the log into the temporary folder, named after the date and time.
TEST(AdministratorsInstall, BareLogGoesToTheTemporaryFolder) {
    SKIP_UNLESS_SETUP_RUNS();
    const fs::path temp = kRoot / L"bare-temp";
    const fs::path dir = kRoot / L"bare";
    RemoveTree(temp);
    RemoveTree(dir);
    fs::create_directories(temp);
    std::vector<std::wstring> debugLines;
    const RunResult run = RunSetupDebuggedAsTyped(L"/verysilent x " + dir.wstring() + L" 0 0 /LOG", debugLines,
                                                  {{L"TMP", temp.wstring()}, {L"TEMP", temp.wstring()}});
    ASSERT_TRUE(run.started);
    EXPECT_EQ(2u, run.exitCode);
    std::vector<std::wstring> logs;
    for (const std::wstring& name : FileNamesIn(temp))
        if (name.rfind(L"vemtar-setup-", 0) == 0 && name.size() == 32 && name.substr(28) == L".log") logs.push_back(name);
    ASSERT_EQ(1u, logs.size());
    const std::vector<std::wstring> lines = LogLines(temp / logs[0]);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(L"exit code: 2", lines.back());
    EXPECT_TRUE(Holds(lines, L"vemtar setup: this run's log is " + (temp / logs[0]).wstring()));
    EXPECT_NE(debugLines.end(), std::find(debugLines.begin(), debugLines.end(),
                                          L"vemtar setup: this run's log is " + (temp / logs[0]).wstring() + L"\n"));
    EXPECT_TRUE(HoldsTheProduct(dir));
    RemoveTree(kRoot);
}

}  // namespace
}  // namespace e2e
