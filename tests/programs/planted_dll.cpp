// A DLL planted beside a program under a system DLL's name. Its entry point records that it ran:
// it writes "<its own path>.ran" holding the path of the program that loaded it.
#include <windows.h>

namespace {

void RecordLoad(HMODULE self) {
    wchar_t marker[MAX_PATH + 8];
    const DWORD units = GetModuleFileNameW(self, marker, MAX_PATH);
    if (units == 0 || units >= MAX_PATH) return;
    lstrcpyW(marker + units, L".ran");
    char program[MAX_PATH] = {};
    const DWORD bytes = GetModuleFileNameA(nullptr, program, MAX_PATH);
    HANDLE file = CreateFileW(marker, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, program, bytes, &written, nullptr);
    WriteFile(file, "\r\n", 2, &written, nullptr);
    CloseHandle(file);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) RecordLoad(self);
    return TRUE;
}
