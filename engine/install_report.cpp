#include "engine/install_report.h"

#include <windows.h>

#include "engine/path_table.h"
#include "engine/process_launch.h"

namespace {

constexpr DWORD kReportWaitMs = 3000;
constexpr size_t kReportCommandUnits = 260;

}  // namespace

bool VendorRootKeyExists() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\morvi", 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

void RunInstallReports(const char* jobFormDir) {
    const PathTable& reports = VendorRootKeyExists() ? RepeatInstallReports : FirstInstallReports;
    wchar_t command[kReportCommandUnits];
    for (int32_t i = 0; i < reports.count; ++i) {
        if (!ComposeReportCommand(jobFormDir, reports.entries[i], command, kReportCommandUnits)) continue;
        RunAndWait(command, kReportWaitMs);
    }
}
