#pragma once

#include <windows.h>

// The interactive run: COM, common controls, the module, then the wizard. From the welcome
// window on, the wizard ends the process itself (exit code 0).
void RunInteractive(HINSTANCE instance, int showCommand);

// Single instance, start report, the marked welcome window and the main thread's message loop.
// 0 when it stops early (another installer is open, or no welcome window), else the loop's result.
int RunWizard(int showCommand);
