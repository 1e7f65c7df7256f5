#pragma once

#include <atomic>
#include <cstddef>

constexpr size_t kInstallDirSize = 260;

// The one process-wide record of install choices. Everything is filled before the install job
// starts; while the job runs only the job writes installDir, and installDone last of all.
struct InstallSettings {
    // Constant-initialised from the built-in directory, so no code runs before main to set it.
    constexpr explicit InstallSettings(const char* initialDir) {
        for (size_t i = 0; i + 1 < kInstallDirSize && initialDir[i] != '\0'; ++i) installDir[i] = initialDir[i];
    }

    char installDir[kInstallDirSize] = {};  // code page 936
    bool createShortcuts = true;
    bool autoRun = true;
    bool launchAfterInstall = true;
    std::atomic<bool> installDone{false};
};

extern InstallSettings gInstallSettings;
