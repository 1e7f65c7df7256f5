#pragma once

// A second version of the sample edition, made from the build's setup program by replacing two
// of its payload resources, and the means to interrupt and hinder an upgrade to it.
#include <windows.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;

struct Version {
    fs::path setup;
    std::map<std::string, std::string> changed;  // payload path -> its bytes in this version
    bool made = false;

    // The build's own setup program.
    static Version First();
    // A copy at path whose vtcore.dll is 2 MB longer and whose vemtar.exe carries 4 KiB more
    // behind its image (it still runs).
    static Version Second(const fs::path& path);
    // A copy at path with other bytes for some payload files (each of the build's tree).
    static Version With(const fs::path& path, const std::map<std::string, std::string>& changed);
    bool Made() const { return made; }
    // The bytes this version installs at a payload path ('/' separators).
    std::string Bytes(const std::string& file) const;
};

// Replaces the uninstall entry key's access list with one that lets everyone only read it, as
// a non-administrator meets it; AllowWritingKey gives everyone full access again.
void DenyWritingKey(const std::wstring& key);
void AllowWritingKey(const std::wstring& key);

// A stand-in of the product started from the install folder, staying like the product does.
class RunningStandIn {
public:
    explicit RunningStandIn(const fs::path& program);
    ~RunningStandIn();
    RunningStandIn(const RunningStandIn&) = delete;
    RunningStandIn& operator=(const RunningStandIn&) = delete;
    bool Running() const;
    void End();

private:
    PROCESS_INFORMATION process_ = {};
};

// A setup program started without waiting, killed as a crash or a deployment tool's time-out
// would end it.
class KillableSetup {
public:
    KillableSetup(const fs::path& program, const std::vector<std::wstring>& args);
    ~KillableSetup();
    KillableSetup(const KillableSetup&) = delete;
    KillableSetup& operator=(const KillableSetup&) = delete;
    bool Started() const { return process_.hProcess != nullptr; }
    void Kill();

private:
    PROCESS_INFORMATION process_ = {};
};

// Tells when anything below a folder changes.
class FolderWatch {
public:
    explicit FolderWatch(const fs::path& folder);
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;
    bool Watching() const { return change_ != INVALID_HANDLE_VALUE; }
    bool WaitForChange(DWORD timeoutMs);

private:
    HANDLE change_ = INVALID_HANDLE_VALUE;
};

// Restarts the prefix's Windows as a reboot would, performing what was scheduled for it.
bool RestartWine();

}  // namespace e2e
