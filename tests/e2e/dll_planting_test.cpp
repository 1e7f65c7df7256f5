// A DLL named like a system DLL and placed beside setup.exe (a downloads folder) must never run
// inside the installer. The planted DLL records each load in "<name>.ran" beside itself. Wine
// prefers its own builtin DLLs; the override "native, then builtin" for the two programs run here
// (Wine's AppDefaults\<program>\DllOverrides) makes it search like Windows does for a DLL outside
// the KnownDLLs: the program's folder first.
#include <gtest/gtest.h>

#include "../support/install_effects.h"
#include "../support/setup_runner.h"
#include "../support/wizard_driver.h"

namespace e2e {
namespace {

const fs::path kFolder = L"C:\\vt-plant\\Downloads";

// The DLLs the program imported outside the KnownDLLs, and the theme library, which the common
// controls load on its behalf. Not planted, because Wine itself loads them from the program's
// folder whatever the program does: imm32 and version, which Wine's own DLLs import before the
// program's first instruction (imm32 is a KnownDLL on Windows), and windowscodecs and propsys,
// which Wine's GDI+ imports (Wine searches a DLL's imports beside the program even when the DLL
// itself came from System32; Windows searches them where the DLL was searched for).
const wchar_t* const kPlantedNames[] = {L"msimg32", L"netapi32", L"gdiplus", L"comctl32", L"uxtheme"};

class DllPlanting : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_UNLESS_SETUP_RUNS();
        RemoveTree(kFolder.parent_path());
        fs::create_directories(kFolder);
        fs::copy_file(SetupExe(), PlantedSetup());
        fs::copy_file(SetupBuildFile(L"tests/programs/probe.exe"), kFolder / L"probe.exe");
        for (const wchar_t* name : kPlantedNames) {
            fs::copy_file(SetupBuildFile(L"tests/programs/planted.dll"), kFolder / (std::wstring(name) + L".dll"));
            for (const wchar_t* program : kPrograms)
                SetRegistryString(HKEY_CURRENT_USER, OverridesKey(program), name, L"native,builtin", kOwnView);
        }
        ExpectEveryPlantedDllLoadsBesideAProgram();
    }
    void TearDown() override {
        for (const wchar_t* program : kPrograms) DeleteRegistryTree(HKEY_CURRENT_USER, OverridesKey(program), kOwnView);
        RemoveTree(kFolder.parent_path());
    }

    static constexpr const wchar_t* kPrograms[] = {L"setup.exe", L"probe.exe"};
    static std::wstring OverridesKey(const wchar_t* program) {
        return std::wstring(L"Software\\Wine\\AppDefaults\\") + program + L"\\DllOverrides";
    }

    static fs::path PlantedSetup() { return kFolder / L"setup.exe"; }

    static std::map<std::wstring, std::wstring> Env() {
        return {{L"VEMTAR_SAMPLE_TRACE", (kFolder / L"trace.txt").wstring()}};
    }

    // The names whose planted copy ran, and the markers removed again.
    static std::vector<std::wstring> TakeMarkers() {
        std::vector<std::wstring> ran;
        for (const wchar_t* name : kPlantedNames) {
            const fs::path marker = kFolder / (std::wstring(name) + L".dll.ran");
            if (!fs::exists(marker)) continue;
            ran.push_back(name);
            fs::remove(marker);
        }
        return ran;
    }

    // Without it the checks below could not fail: a program of the same build that loads each
    // name with the default search gets the planted copy.
    void ExpectEveryPlantedDllLoadsBesideAProgram() {
        std::vector<std::wstring> args;
        for (const wchar_t* name : kPlantedNames) args.push_back(std::wstring(name) + L".dll");
        const RunResult probe = RunProgram(kFolder / L"probe.exe", args, Env());
        ASSERT_TRUE(probe.started);
        EXPECT_EQ(0u, probe.exitCode) << "names the probe could not load";
        std::vector<std::wstring> expected(std::begin(kPlantedNames), std::end(kPlantedNames));
        ASSERT_EQ(expected, TakeMarkers()) << "Wine did not load these from the program's folder";
    }
};

TEST_F(DllPlanting, ASilentInstallLoadsNoneOfThem) {
    const fs::path target = L"C:\\vt-plant\\installed";
    EXPECT_EQ(2u, RunProgram(PlantedSetup(), {L"/verysilent", L"x", target.wstring(), L"0", L"0"}, Env()).exitCode);
    EXPECT_TRUE(fs::exists(target / L"vemtar.exe")) << "the install ran";
    EXPECT_EQ(std::vector<std::wstring>{}, TakeMarkers());
}

TEST_F(DllPlanting, TheWizardsStartLoadsNoneOfThem) {
    RunningSetup setup(PlantedSetup(), {}, Env());
    ASSERT_TRUE(setup.Started());
    const HWND welcome = WaitForWindow([&] { return FindMarkedWindowOf(setup.ProcessId(), kWelcomeProperty); }, 30000);
    ASSERT_NE(nullptr, welcome) << "the welcome window did not appear";
    EXPECT_TRUE(WaitUntilOpaque(welcome, 10000));  // its pictures are drawn by then
    EXPECT_EQ(std::vector<std::wstring>{}, TakeMarkers());
}

}  // namespace
}  // namespace e2e
