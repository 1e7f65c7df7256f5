#pragma once

#include <atomic>
#include <cstddef>

constexpr size_t kInstallDirSize = 260;

// The one process-wide record of install choices. Everything is filled before the install job
// starts; while the job runs only the job writes installDir, and installDone last of all.
struct InstallSettings {
    char installDir[kInstallDirSize];  // code page 936
    bool createShortcuts;
    bool autoRun;
    bool launchAfterInstall;
    std::atomic<bool> installDone;
};

extern InstallSettings gInstallSettings;

// Built-in install directory before expansion.
extern const char kDefaultInstallDir[];
