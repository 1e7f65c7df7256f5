/*
 * Makes variants of the setup program by swapping payload resources in a copy of it, and disturbs
 * or observes a run of it. A Version pairs a setup program with the payload bytes that differ from
 * the sample tree, so a test can compare an installed file with Bytes. Its made flag stays false
 * until the last step has succeeded. The process holders own their handles and end their process
 * on destruction.
 */
#include "version_two.h"

#include <aclapi.h>
#include <sddl.h>

#include <algorithm>
#include <cstring>
#include <sddl.h>

#include "install_effects.h"
#include "setup_runner.h"

namespace e2e {
namespace {

// UpdateResourceW replaces a resource only under the same type, id and language; with another
// language it would add a second entry beside the old bytes.
constexpr WORD kChinese = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);

// The id of the IVT resource whose bytes are those of the sample tree's file.
WORD PayloadIdOf(HMODULE module, const std::string& bytes) {
    // Searches ids 5000 to 9095 by content, comparing bytes only where the size agrees. Files with
    // equal bytes get the same, lowest id; 0 means no match.
    for (WORD id = 5000; id < 5000 + 4096; ++id) {
        HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), L"IVT");
        if (!found || SizeofResource(module, found) != bytes.size()) continue;
        const void* data = LockResource(LoadResource(module, found));
        if (data && std::memcmp(data, bytes.data(), bytes.size()) == 0) return id;
    }
    return 0;
}

// Repeatable filler: the same size and seed give the same bytes. Bits 16 to 23 are taken because
// the low bits of such a generator repeat after short cycles.
std::string Pattern(size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes[i] = char(seed >> 16);
    }
    return bytes;
}

}  // namespace

Version Version::First() {
    Version version;
    version.setup = SetupExe();
    version.made = true;
    return version;
}

// The filler goes behind the original bytes, 2 << 20 being 2,097,152 of them for the library.
Version Version::Second(const fs::path& path) {
    return With(path, {{"vtcore.dll", ReadBytes(SampleTree() / L"vtcore.dll") + Pattern(2 << 20, 7)},
                       {"vemtar.exe", ReadBytes(SampleTree() / L"vemtar.exe") + Pattern(4096, 11)}});
}

Version Version::With(const fs::path& path, const std::map<std::string, std::string>& changed) {
    Version version;
    version.setup = path;
    version.changed = changed;
    if (!CopyFileW(SetupExe().c_str(), path.c_str(), FALSE)) return version;
    std::vector<WORD> ids;
    {
        // Mapped as data, so a 32-bit setup program can be read from a 64-bit test and none of its
        // code runs.
        const HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        if (!module) return version;
        for (const auto& file : changed) ids.push_back(PayloadIdOf(module, ReadBytes(SampleTree() / fs::u8path(file.first))));
        // Must come before the update, which has to rewrite this same file.
        FreeLibrary(module);
    }
    // One payload file without a matching resource gives up before anything in the copy is
    // altered.
    if (std::find(ids.begin(), ids.end(), WORD(0)) != ids.end()) return version;
    const HANDLE update = BeginUpdateResourceW(path.c_str(), FALSE);
    if (!update) return version;
    bool replaced = true;
    size_t i = 0;
    // The ids were collected in this map's key order, so ids[i] belongs to the current file.
    for (const auto& file : version.changed) {
        replaced = replaced && UpdateResourceW(update, L"IVT", MAKEINTRESOURCEW(ids[i++]), kChinese,
                                               const_cast<char*>(file.second.data()), DWORD(file.second.size()));
    }
    // The second argument discards the update after a failed replacement; the call is still needed
    // then to release the handle.
    version.made = EndUpdateResourceW(update, !replaced) && replaced;
    return version;
}

std::string Version::Bytes(const std::string& file) const {
    const auto found = changed.find(file);
    return found != changed.end() ? found->second : ReadBytes(SampleTree() / fs::u8path(file));
}

namespace {

// The key is below HKEY_LOCAL_MACHINE in the 32-bit registry view. WRITE_DAC is all that is asked
// for, since a key left read-only by DenyWritingKey would refuse wider access. Failures are not
// reported.
void SetKeyAccess(const std::wstring& key, const wchar_t* sddl) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor, nullptr)) return;
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, WRITE_DAC | KEY_WOW64_32KEY, &opened) == ERROR_SUCCESS) {
        RegSetKeySecurity(opened, DACL_SECURITY_INFORMATION, descriptor);
        RegCloseKey(opened);
    }
    LocalFree(descriptor);
}

}  // namespace

// The P protects the list from inheritance, so no entry of the parent key can grant writing again.
void DenyWritingKey(const std::wstring& key) { SetKeyAccess(key, L"D:P(A;;KR;;;WD)"); }
void AllowWritingKey(const std::wstring& key) { SetKeyAccess(key, L"D:P(A;;KA;;;WD)"); }

RunningStandIn::RunningStandIn(const fs::path& program) {
    std::vector<wchar_t> env = EnvironmentBlock({{L"VEMTAR_SAMPLE_STAY", L"1"}});
    if (!StartProcess(program, QuoteArgument(program.wstring()), CREATE_UNICODE_ENVIRONMENT, env.data(), process_))
        return;
    // Gives the program up to 30 s to finish starting and wait for input.
    WaitForInputIdle(process_.hProcess, 30000);
}

RunningStandIn::~RunningStandIn() { End(); }

bool RunningStandIn::Running() const {
    DWORD code = 0;
    return process_.hProcess && GetExitCodeProcess(process_.hProcess, &code) && code == STILL_ACTIVE;
}

// Termination is asynchronous, so the wait lets the process really go. It also closes both
// handles, and clearing process_ makes a later call, such as the destructor's, do nothing.
void RunningStandIn::End() {
    if (!process_.hProcess) return;
    TerminateProcess(process_.hProcess, 0);
    ExitCodeAfterWaiting(process_, 30000);
    process_ = {};
}

KillableSetup::KillableSetup(const fs::path& program, const std::vector<std::wstring>& args) {
    // Clearing process_ after a failed start keeps Started() false and Kill() without effect.
    if (!StartProcess(program, CommandLineOf(program, args), 0, nullptr, process_)) process_ = {};
}

KillableSetup::~KillableSetup() { Kill(); }

void KillableSetup::Kill() {
    if (!process_.hProcess) return;
    TerminateProcess(process_.hProcess, 9);
    ExitCodeAfterWaiting(process_, 30000);
    process_ = {};
}

// Watching starts here, subfolders included, so a change made before WaitForChange is called still
// counts. The notification is not armed again: one object serves for the first change.
FolderWatch::FolderWatch(const fs::path& folder)
    : change_(FindFirstChangeNotificationW(folder.c_str(), TRUE,
                                           FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                                               FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE)) {}

FolderWatch::~FolderWatch() {
    if (change_ != INVALID_HANDLE_VALUE) FindCloseChangeNotification(change_);
}

bool FolderWatch::WaitForChange(DWORD timeoutMs) {
    return change_ != INVALID_HANDLE_VALUE && WaitForSingleObject(change_, timeoutMs) == WAIT_OBJECT_0;
}

// True means that wineboot was started, whatever its exit code.
bool RestartWine() {
    wchar_t system[MAX_PATH];
    if (!GetSystemDirectoryW(system, MAX_PATH)) return false;
    const RunResult run = RunProgram(fs::path(system) / L"wineboot.exe", {L"-r"});
    return run.started;
}

}  // namespace e2e
