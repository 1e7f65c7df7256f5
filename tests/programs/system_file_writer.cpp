// Tries to change a file of a system folder the way a program of a test might: append to it,
// rename it, delete it, and make a new file beside it. Prints each attempt with the system's
// error code; the exit code has a bit set for each attempt that succeeded (1 append, 2 new file,
// 4 rename, 8 delete), so 0 means the folder refused every change.
//   system_file_writer.exe FOLDER NAME
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

bool Report(const wchar_t* what, bool done) {
    std::printf("%ls: %s (error %lu)\n", what, done ? "done" : "refused", done ? 0UL : GetLastError());
    return done;
}

bool Append(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool done = WriteFile(file, "x", 1, &written, nullptr) && written == 1;
    const DWORD error = GetLastError();
    CloseHandle(file);
    SetLastError(error);
    return done;
}

bool CreateNew(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

// Wine removes a file marked for deletion when its last handle closes and does not report a
// removal that then fails, so the file's absence is what says it was deleted.
bool Delete(const std::wstring& path) {
    const BOOL reported = DeleteFileW(path.c_str());
    const DWORD error = GetLastError();
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
        std::printf("delete: %s, the file is still there\n", reported ? "reported done" : "refused");
        SetLastError(error);
        return false;
    }
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) return 255;
    const std::wstring folder = argv[1];
    const std::wstring file = folder + L"\\" + argv[2];
    const std::wstring moved = file + L".moved";
    int done = 0;
    if (Report(L"append", Append(file))) done |= 1;
    if (Report(L"new file", CreateNew(folder + L"\\vemtar-test-new.txt"))) done |= 2;
    if (Report(L"rename", MoveFileW(file.c_str(), moved.c_str()) != FALSE)) {
        done |= 4;
        MoveFileW(moved.c_str(), file.c_str());
    }
    if (Report(L"delete", Delete(file))) done |= 8;
    std::fflush(stdout);
    return done;
}
