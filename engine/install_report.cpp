#include "engine/install_report.h"

#include <windows.h>

#include "base/handles.h"
#include "engine/edition.h"
#include "engine/install_report_command.h"
#include "engine/path_table.h"
#include "engine/process_launch.h"
#include "engine/registry_view.h"

namespace {

constexpr DWORD kReportWaitMs = 3000;
constexpr size_t kReportCommandUnits = 260;

}  // namespace

bool VendorRootKeyExists() {
    ScopedKey key;
    return RegOpenKeyExW(HKEY_LOCAL_MACHINE, kVendorRootKeyPath, 0, KEY_READ | kRegistryView, key.Receive()) ==
           ERROR_SUCCESS;
}

void RunInstallReports(const char* jobFormDir) {
    const PathTable& reports = VendorRootKeyExists() ? RepeatInstallReports : FirstInstallReports;
    wchar_t command[kReportCommandUnits];
    for (int32_t i = 0; i < reports.count; ++i) {
        if (!ComposeReportCommand(jobFormDir, reports.entries[i], command, kReportCommandUnits)) continue;
        RunAndWait(command, kReportWaitMs);
    }
}
