// Entry point: traces the command line, picks the run mode and hands over to it.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "app/command_line.h"
#include "app/interactive_start.h"
#include "app/silent_install.h"

namespace {

constexpr int kExitCode = 2;

void TraceCommandLine(int argc, wchar_t** argv) {
    std::wstring line;
    for (int i = 0; i < argc; ++i) line += std::wstring(argv[i]) + L" ";
    OutputDebugStringW(line.c_str());
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    TraceCommandLine(__argc, __wargv);
    const StartPlan plan = ReadCommandLine(__argc, __wargv, IsSilentSwitch);
    if (plan.mode != RunMode::Interactive) return RunSilentInstall(plan);
    RunInteractive(instance, showCommand);
    return kExitCode;
}
