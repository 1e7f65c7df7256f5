// The product is started only where a user is: a silent install run on a window station nobody
// sees (as a service runs) installs completely and starts nothing.
#include <gtest/gtest.h>
#include <windows.h>

#include "../support/install_effects.h"
#include "../support/setup_runner.h"

namespace e2e {
namespace {

const fs::path kRoot = L"C:\\vt-no-shell";

size_t ProductStarts(const std::vector<TraceLine>& trace) {
    size_t starts = 0;
    for (const TraceLine& line : trace) starts += _wcsicmp(line.program.c_str(), L"vemtar.exe") == 0 ? 1 : 0;
    return starts;
}

TEST(ProductStart, NotStartedOnAWindowStationNobodySees) {
    SKIP_UNLESS_SETUP_RUNS();
    RemoveTree(kRoot);
    fs::create_directories(kRoot);
    const fs::path dir = kRoot / L"vemtar";
    const fs::path trace = kRoot / L"trace.txt";
    HWINSTA station = CreateWindowStationW(L"vt-service", 0, WINSTA_ALL_ACCESS, nullptr);
    ASSERT_NE(nullptr, station) << GetLastError();
    USEROBJECTFLAGS flags = {};
    ASSERT_TRUE(GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, nullptr));
    ASSERT_EQ(0u, flags.dwFlags & WSF_VISIBLE);
    const HWINSTA own = GetProcessWindowStation();
    ASSERT_TRUE(SetProcessWindowStation(station));
    HDESK desktop = CreateDesktopW(L"Default", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    SetProcessWindowStation(own);
    ASSERT_NE(nullptr, desktop) << GetLastError();
    std::vector<wchar_t> env = EnvironmentBlock({{L"VEMTAR_SAMPLE_TRACE", trace.wstring()}});
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    wchar_t desktopName[] = L"vt-service\\Default";
    startup.lpDesktop = desktopName;
    std::wstring commandLine = CommandLineOf(SetupExe(), {L"/verysilent", L"x", dir.wstring(), L"1", L"0"});
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessW(SetupExe().c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                               CREATE_UNICODE_ENVIRONMENT, env.data(), nullptr, &startup, &process))
        << GetLastError();
    const DWORD exitCode = ExitCodeAfterWaiting(process, 120000);
    CloseDesktop(desktop);
    CloseWindowStation(station);
    EXPECT_EQ(2u, exitCode);
    EXPECT_EQ(ReadBytes(SampleTree() / L"vemtar.exe"), ReadBytes(dir / L"vemtar.exe"));
    Sleep(1000);  // a product start would not be waited for: give its line time to come
    EXPECT_EQ(0u, ProductStarts(ReadTrace(trace)));
    EXPECT_NE(std::string::npos,
              ReadBytes(L"C:\\Windows\\install.log").find("product not started: no user's desktop in this session"));
    RemoveTree(kRoot);
}

}  // namespace
}  // namespace e2e
