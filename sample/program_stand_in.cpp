// Stand-in for every program of the sample edition (the product, its helpers, the uninstaller
// and the statistics reporter). It records how it was started: one UTF-8 line, "file name TAB
// command line TAB current directory", appended to the file named by VEMTAR_SAMPLE_TRACE.
#include <windows.h>

#include "trace_line.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    AppendTraceLine();
    return 0;
}
