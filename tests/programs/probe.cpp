// The smallest program of a build. Its exit code is its own bitness (32 or 64), so a runner can
// tell whether programs of this build run at all. Given DLL names, it first loads each by name
// with the default search, which looks in the program's own folder before System32; the exit
// code is then the count of names that could not be loaded.
#include <windows.h>

#include <cstdlib>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    if (__argc <= 1) return int(sizeof(void*) * 8);
    int missing = 0;
    for (int i = 1; i < __argc; ++i) missing += LoadLibraryW(__wargv[i]) == nullptr;
    return missing;
}
