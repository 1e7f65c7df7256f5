#include "app/interactive_start.h"

#include <commctrl.h>
#include <objbase.h>

#include "app/default_install_dir.h"
#include "app/single_instance.h"
#include "base/code_page.h"
#include "base/handles.h"
#include "engine/build_settings.h"
#include "engine/dll_search.h"
#include "engine/edition.h"
#include "engine/install_dir_judge.h"
#include "engine/install_settings.h"
#include "engine/path_table.h"
#include "engine/process_launch.h"
#include "winui/MessageLoop.h"
#include "winui/Module.h"
#include "wizard/CCommonDlg.h"
#include "wizard/FirstMainDlg.h"
#include "wizard/wizard_messages.h"
#include "wizard/wizard_texts.h"

namespace {

using InitCommonControlsExFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);

// The common controls are not a KnownDLL: loaded by name from System32 only, never linked.
void InitBarControls() {
    HMODULE controls = LoadSystemLibrary(L"comctl32.dll");
    if (!controls) return;
    const InitCommonControlsExFn init = reinterpret_cast<InitCommonControlsExFn>(
        reinterpret_cast<void*>(GetProcAddress(controls, "InitCommonControlsEx")));
    if (!init) return;
    INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_BAR_CLASSES};
    init(&classes);
}

}  // namespace

int RunWizard(int showCommand) {
    // A default the silent modes would refuse (too long for the buffer or for the deepest
    // payload file, or a root) shows the fixed fallback instead, which the user can change in
    // the custom-install window.
    if (!ExpandDefaultInstallDir() ||
        JudgeInstallDir(gInstallSettings.installDir, kInstallDirSize) != DirVerdict::Accepted) {
        CopyBounded(gInstallSettings.installDir, kInstallDirSize, kFallbackInstallDir);
    }
    if (!TakeSingleInstanceMutex()) {
        CCommonDlg message(kAlreadyRunningText, kMessageOneButton);
        message.Show(nullptr);
        return 0;
    }
    ReportInstallEvent(kBuildSettings.startInstallReport);

    winui::MessageLoop loop;
    winui::Module::AddMessageLoop(&loop);
    FirstMainDlg welcome;
    const HWND window = welcome.Open();
    if (!window) {
        winui::Module::RemoveMessageLoop();
        return 0;
    }
    SetPropW(window, kWelcomeWindowProperty, window);
    ShowWindow(window, showCommand);
    const int result = loop.Run();
    winui::Module::RemoveMessageLoop();
    return result;
}

void RunInteractive(HINSTANCE instance, int showCommand) {
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    InitBarControls();
    winui::Module::Init(instance);
    RunWizard(showCommand);
    if (SUCCEEDED(com)) CoUninitialize();
}
