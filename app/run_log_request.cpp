#include "app/run_log_request.h"

#include <cwchar>

#include "base/bounded_copy.h"
#include "engine/edition.h"
#include "engine/install_dir_check.h"
#include "engine/run_log.h"

namespace {

// Room for a full path and the words around it.
constexpr size_t kLineUnits = 2 * MAX_PATH;

// Writes value in decimal with at least width digits (zeros in front) at out; returns the end.
wchar_t* PutDigits(wchar_t* out, unsigned value, int width) {
    wchar_t digits[10];
    int count = 0;
    do {
        digits[count++] = wchar_t(L'0' + value % 10);
        value /= 10;
    } while (value != 0 && count < 10);
    while (count < width) digits[count++] = L'0';
    while (count > 0) *out++ = digits[--count];
    return out;
}

int Refuse(std::initializer_list<const wchar_t*> parts) {
    wchar_t line[kLineUnits];
    if (JoinPath(line, kLineUnits, parts)) OutputDebugStringW(line);
    return kRefusedExitCode;
}

// The full path of the log the plan asks for, in out (MAX_PATH units); false when there is none.
bool RequestedLogPath(const StartPlan& plan, wchar_t* out) {
    if (plan.log == LogRequest::InTemporaryFolder) {
        wchar_t folder[MAX_PATH];
        wchar_t name[64];
        SYSTEMTIME now;
        GetLocalTime(&now);
        const DWORD length = GetTempPathW(MAX_PATH, folder);
        return length > 0 && length < MAX_PATH && TemporaryLogName(now, name, 64) &&
               JoinPath(out, MAX_PATH, {folder, name});
    }
    const DWORD units = GetFullPathNameW(plan.logPath, MAX_PATH, out, nullptr);
    return units > 0 && units < MAX_PATH;
}

// When the run started and its command line as the system passed it.
void WriteRunLogStart(const wchar_t* commandLine) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t stamp[32];
    wchar_t* p = PutDigits(stamp, now.wYear, 4);
    *p++ = L'-';
    p = PutDigits(p, now.wMonth, 2);
    *p++ = L'-';
    p = PutDigits(p, now.wDay, 2);
    *p++ = L' ';
    p = PutDigits(p, now.wHour, 2);
    *p++ = L':';
    p = PutDigits(p, now.wMinute, 2);
    *p++ = L':';
    p = PutDigits(p, now.wSecond, 2);
    *p = L'\0';
    WriteRunLogLine("run started ", stamp);
    WriteRunLogLine("command line: ", commandLine);
}

}  // namespace

int OpenRequestedRunLog(const StartPlan& plan, const wchar_t* installDir, const wchar_t* commandLine) {
    if (plan.log == LogRequest::None) return 0;
    if (plan.log == LogRequest::AtPath && plan.logPath[0] == L'\0')
        return Refuse({EDITION_TRACE_PREFIX L"/LOG= names no file\n"});
    wchar_t path[MAX_PATH];
    if (!RequestedLogPath(plan, path)) return Refuse({EDITION_TRACE_PREFIX L"the log's path is too long\n"});
    if (IsDeviceNamespacePath(path)) return Refuse({EDITION_TRACE_PREFIX L"the log's path names no file: ", path, L"\n"});
    if (installDir && LiesInsideFolder(path, installDir))
        return Refuse({EDITION_TRACE_PREFIX L"the log lies inside the install directory: ", path, L"\n"});
    const DWORD error = OpenRunLog(path);
    if (error != 0) {
        wchar_t code[12];
        *PutDigits(code, error, 1) = L'\0';
        return Refuse({EDITION_TRACE_PREFIX L"the log cannot be made: ", path, L" (error ", code, L")\n"});
    }
    WriteRunLogStart(commandLine);
    wchar_t line[kLineUnits];
    if (JoinPath(line, kLineUnits, {EDITION_TRACE_PREFIX L"this run's log is ", path, L"\n"})) TraceLine(line);
    return 0;
}

void WriteRunLogDirectory(const wchar_t* installDir) {
    WriteRunLogLine("directory: ", installDir);
}

int WriteRunLogExitCode(int exitCode) {
    wchar_t code[12];
    *PutDigits(code, unsigned(exitCode), 1) = L'\0';
    WriteRunLogLine("exit code: ", code);
    return exitCode;
}

bool LiesInsideFolder(const wchar_t* path, const wchar_t* folder) {
    const size_t folderLength = std::wcslen(folder);
    if (folderLength == 0 || std::wcslen(path) < folderLength) return false;
    if (CompareStringOrdinal(path, int(folderLength), folder, int(folderLength), TRUE) != CSTR_EQUAL) return false;
    const wchar_t next = path[folderLength];
    return next == L'\0' || next == L'\\' || next == L'/' || folder[folderLength - 1] == L'\\';
}

bool IsDeviceNamespacePath(const wchar_t* path) {
    return (path[0] == L'\\' || path[0] == L'/') && (path[1] == L'\\' || path[1] == L'/') &&
           (path[2] == L'.' || path[2] == L'?') && (path[3] == L'\\' || path[3] == L'/');
}

bool TemporaryLogName(const SYSTEMTIME& time, wchar_t* out, size_t outUnits) {
    // The edition's prefix ("vemtar-setup-"), the date 8, '-' 1, the time 6, ".log" 4, the terminator.
    constexpr size_t kPrefixUnits = sizeof EDITION_RUN_LOG_PREFIX / sizeof(wchar_t) - 1;
    constexpr size_t kNameUnits = kPrefixUnits + 8 + 1 + 6 + 4 + 1;
    if (outUnits < kNameUnits) {
        if (outUnits > 0) out[0] = L'\0';
        return false;
    }
    wchar_t* p = out;
    for (const wchar_t* c = EDITION_RUN_LOG_PREFIX; *c != L'\0'; ++c) *p++ = *c;
    p = PutDigits(p, time.wYear % 10000u, 4);
    p = PutDigits(p, time.wMonth % 100u, 2);
    p = PutDigits(p, time.wDay % 100u, 2);
    *p++ = L'-';
    p = PutDigits(p, time.wHour % 100u, 2);
    p = PutDigits(p, time.wMinute % 100u, 2);
    p = PutDigits(p, time.wSecond % 100u, 2);
    for (const wchar_t* c = L".log"; *c != L'\0'; ++c) *p++ = *c;
    *p = L'\0';
    return true;
}
