/*
 * Runs one of two report lists in order, chosen by whether the vendor root key exists. Each entry
 * yields a quoted command line and, separately, the program's own path, which is opened and held
 * before the command is launched. An entry that fails at one of these steps is skipped and the
 * next one is tried.
 */
#include "engine/install_report.h"

#include <windows.h>

#include <cstring>

#include "base/handles.h"
#include "engine/edition.h"
#include "engine/install_report_command.h"
#include "engine/path_table.h"
#include "engine/payload_files.h"
#include "engine/process_launch.h"
#include "engine/registry_view.h"
#include "engine/verified_payload.h"

namespace {

constexpr DWORD kReportWaitMs = 3000;
constexpr size_t kReportCommandUnits = 260;

// The entry's program (up to its first space) as a payload path; false when it does not fit.
bool ProgramOfEntry(const char* entry, char* out, size_t outSize) {
    const char* space = std::strchr(entry, ' ');
    // "setup.exe /s" gives length 9 and so "setup.exe"; an entry without a space is taken whole.
    const size_t length = space ? size_t(space - entry) : std::strlen(entry);
    if (length >= outSize) return false;
    std::memcpy(out, entry, length);
    out[length] = '\0';
    return true;
}

}  // namespace

bool VendorRootKeyExists() {
    ScopedKey key;
    // Any failure counts as an absent key, a denied read included.
    return RegOpenKeyExW(HKEY_LOCAL_MACHINE, kVendorRootKeyPath, 0, KEY_READ | kRegistryView, key.Receive()) ==
           ERROR_SUCCESS;
}

void RunInstallReports(const char* jobFormDir) {
    // Chosen once before the loop, so a key created by a report does not switch lists midway.
    const PathTable& reports = VendorRootKeyExists() ? RepeatInstallReports : FirstInstallReports;
    wchar_t command[kReportCommandUnits];
    wchar_t dir[kReportCommandUnits];
    wchar_t program[kReportCommandUnits];
    char programEntry[kPathRecordSize];
    if (!JoinInstallPath(jobFormDir, "", dir, kReportCommandUnits)) return;
    for (int32_t i = 0; i < reports.count; ++i) {
        if (!ComposeReportCommand(jobFormDir, reports.entries[i], command, kReportCommandUnits) ||
            !ProgramOfEntry(reports.entries[i], programEntry, sizeof programEntry) ||
            !JoinInstallPath(jobFormDir, programEntry, program, kReportCommandUnits)) {
            continue;
        }
        // Held unchangeable, and checked to be the payload's program, until it has started.
        const ScopedHandle held(OpenInstalledPayload(program, programEntry));
        if (!held.IsValid()) continue;
        RunAndWait(command, dir, kReportWaitMs);
    }
}
