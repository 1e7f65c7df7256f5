#pragma once

#include <windows.h>

#include <cstddef>

// The registry as it was before the install changed it, kept to put it back when the install is
// undone: whole keys below HKLM (32-bit view), whether each was there and every value it held,
// or single values of a key others share (the Run key).
class RegistrySnapshot {
public:
    RegistrySnapshot() = default;
    RegistrySnapshot(const RegistrySnapshot&) = delete;
    RegistrySnapshot& operator=(const RegistrySnapshot&) = delete;
    ~RegistrySnapshot();

    // Records keyPath as it is now; with valueName, only that value. Keys are put back in the
    // reverse order of recording, so a parent recorded before its child is removed after it.
    // False when it cannot be recorded (the restore then leaves that key as it finds it).
    bool Record(const wchar_t* keyPath, const wchar_t* valueName = nullptr);

    // Puts every recorded key back: a key that was not there is deleted (when nothing was added
    // below it), one that was there gets exactly its recorded values again.
    void Restore() const;

private:
    struct Saved {
        wchar_t keyPath[300];
        wchar_t valueName[260];
        bool oneValue;
        bool existed;
        BYTE* values;  // on the process heap: name units, name, type, data size, data, each value
        size_t valuesBytes;
    };
    static constexpr size_t kMaxSaved = 8;
    Saved saved_[kMaxSaved] = {};
    size_t count_ = 0;
};
