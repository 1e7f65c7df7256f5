#pragma once

#include <cstddef>

#include "engine/build_settings.h"

constexpr size_t kRegistryKeyUnits = 300;
constexpr size_t kRegistryDataUnits = 600;
constexpr size_t kRegistryNameUnits = 200;
constexpr size_t kNarrowPathSize = 260;
constexpr size_t kMaxRegistrationValues = 11;

enum class RegistrationKey { Uninstall, Vendor, Run };

struct RegistrationValue {
    RegistrationKey key;
    const wchar_t* name;
    wchar_t data[kRegistryDataUnits];
    // False when the key path or the composed data did not fit its buffer: the value is passed
    // over rather than written cut short.
    bool fits;
};

// The values of one registration, in the order they are written.
struct RegistrationValues {
    wchar_t uninstallKey[kRegistryKeyUnits];
    RegistrationValue values[kMaxRegistrationValues];
    size_t count;
};

// Pure composition of every key path and data text from the final-form install directory (code
// page 936, '\' separators, no trailing one) and the edition's texts. The Run value is included
// only when autoRun is true.
RegistrationValues ComposeRegistrationValues(const char* installDir, const BuildSettings& build, bool autoRun);

const wchar_t* RegistrationKeyPath(const RegistrationValues& values, RegistrationKey key);
