#include "real_input.h"

#include <string>

namespace e2e {

namespace {

// xdotool's Unix path, as Wine opens Unix files outside every drive of the prefix.
const wchar_t kXdotool[] = L"\\\\?\\unix\\usr\\bin\\xdotool";
constexpr DWORD kRunMs = 250;

bool RunXdotool(const std::string& arguments) {
    std::wstring command = std::wstring(L"\"") + kXdotool + L"\" ";
    for (const char c : arguments) command += wchar_t(static_cast<unsigned char>(c));
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    // Wine gives no handle to wait on for a Unix program: it gets a moment to run, and the caller
    // waits for the effect it expects.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    Sleep(kRunMs);
    return true;
}

}  // namespace

bool RealInputAvailable() { return GetFileAttributesW(kXdotool) != INVALID_FILE_ATTRIBUTES; }

bool PressRealKey(const char* keys) { return RunXdotool(std::string("key --delay 30 ") + keys); }

bool TypeRealText(const char* text) { return RunXdotool(std::string("type --delay 20 \"") + text + "\""); }

bool MoveRealPointer(POINT screen) {
    POINT now = {};
    // "mousemove --sync" to where the pointer already is waits for a move that never comes.
    if (GetCursorPos(&now) && now.x == screen.x && now.y == screen.y) return true;
    return RunXdotool("mousemove --sync " + std::to_string(screen.x) + " " + std::to_string(screen.y));
}

}  // namespace e2e
