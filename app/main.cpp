// Entry point: traces the command line, picks the run mode and hands over to it.
#include <windows.h>

#include <cstdlib>
#include <cwchar>

#include "app/command_line.h"
#include "app/interactive_start.h"
#include "app/silent_install.h"
#include "app/silent_switch.h"
#include "engine/dll_search.h"
#include "winui/GrowableArray.h"

namespace {

constexpr int kExitCode = 2;

// Every argument followed by a space, as one debugger line; none when memory runs out.
void TraceCommandLine(int argc, wchar_t** argv) {
    winui::GrowableArray<wchar_t> line;
    for (int i = 0; i < argc; ++i) {
        if (!line.Append(argv[i], std::wcslen(argv[i])) || !line.Append(L' ')) return;
    }
    if (line.Append(L'\0')) OutputDebugStringW(line.begin());
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    // Before anything can load a DLL by name: none may come from the program's own folder.
    RestrictDllSearchToSystem32();
    TraceCommandLine(__argc, __wargv);
    const wchar_t* commandLine = GetCommandLineW();
    const StartPlan plan = ReadCommandLine(__argc, __wargv, commandLine, IsSilentSwitch);
    if (plan.mode != RunMode::Interactive) return RunSilentInstall(plan, commandLine);
    RunInteractive(instance, showCommand);
    return kExitCode;
}
