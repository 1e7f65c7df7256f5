#include "engine/registry_writer.h"

#include <cstdint>
#include <cstring>
#include <cwchar>

#include "base/handles.h"
#include "engine/install_log.h"
#include "engine/registration_values.h"
#include "engine/registry_view.h"

namespace {

struct Hive {
    const char* name;
    HKEY root;
};

const Hive kHives[] = {
    {"HKCR", HKEY_CLASSES_ROOT}, {"HKCU", HKEY_CURRENT_USER},   {"HKLM", HKEY_LOCAL_MACHINE},
    {"HKU", HKEY_USERS},         {"HKCC", HKEY_CURRENT_CONFIG},
};

// The data line of every registered value is logged whole.
static_assert(sizeof "value data: " - 1 + 2 * (kRegistryDataUnits - 1) < kLogLineSize, "data line too long");

}  // namespace

HKEY RootKeyForHive(const char* hiveName) {
    for (const Hive& hive : kHives) {
        if (std::strcmp(hive.name, hiveName) == 0) return hive.root;
    }
    return HKEY_LOCAL_MACHINE;
}

bool WriteRegistryValue(const char* hiveName, const wchar_t* keyPath, const wchar_t* valueName, const wchar_t* data) {
    WriteRegistryValueCounted(hiveName, keyPath, valueName, data);
    return true;
}

LONG WriteRegistryValueCounted(const char* hiveName, const wchar_t* keyPath, const wchar_t* valueName,
                               const wchar_t* data) {
    InstallLog log(InstallLog::Mode::Append);
    ScopedKey key;
    const size_t length = std::wcslen(data);
    const LONG created = RegCreateKeyExW(RootKeyForHive(hiveName), keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                         KEY_SET_VALUE | kRegistryView, nullptr, key.Receive(), nullptr);
    // The registry calls return their error code and leave the thread's last error alone, so the
    // returned code is the one logged: the last error would be a stale one.
    LONG result = created;
    if (created != ERROR_SUCCESS) {
        log.WriteLine("create key error ", int32_t(created));
    } else {
        // The byte count includes the terminating NUL.
        result = RegSetValueExW(key.Get(), valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(data),
                                DWORD((length + 1) * sizeof(wchar_t)));
        if (result != ERROR_SUCCESS) log.WriteLine("set key error ", int32_t(result));
    }
    log.WriteLine("value data: ", data);
    log.WriteLine("len :", int64_t(length));
    return result;
}
