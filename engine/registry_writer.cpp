#include "engine/registry_writer.h"

#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>

#include "engine/handles.h"
#include "engine/install_log.h"

namespace {

struct Hive {
    const char* name;
    HKEY root;
};

const Hive kHives[] = {
    {"HKCR", HKEY_CLASSES_ROOT}, {"HKCU", HKEY_CURRENT_USER},   {"HKLM", HKEY_LOCAL_MACHINE},
    {"HKU", HKEY_USERS},         {"HKCC", HKEY_CURRENT_CONFIG},
};

// The registry calls return their error code and leave the thread's last error alone, so the
// returned code is the one logged: the last error would be a stale one.
std::string ErrorLine(const char* text, LONG status) {
    return text + std::to_string(int32_t(status));
}

}  // namespace

HKEY RootKeyForHive(const char* hiveName) {
    for (const Hive& hive : kHives) {
        if (std::strcmp(hive.name, hiveName) == 0) return hive.root;
    }
    return HKEY_LOCAL_MACHINE;
}

bool WriteRegistryValue(const char* hiveName, const wchar_t* keyPath, const wchar_t* valueName, const wchar_t* data) {
    InstallLog log(InstallLog::Mode::Append);
    ScopedKey key;
    const size_t length = std::wcslen(data);
    const LONG created = RegCreateKeyW(RootKeyForHive(hiveName), keyPath, key.Receive());
    if (created != ERROR_SUCCESS) {
        log.WriteLine(ErrorLine("create key error ", created));
    } else {
        // The byte count includes the terminating NUL.
        const LONG set = RegSetValueExW(key.Get(), valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(data),
                                        DWORD((length + 1) * sizeof(wchar_t)));
        if (set != ERROR_SUCCESS) log.WriteLine(ErrorLine("set key error ", set));
    }
    log.WriteLine("value data: " + ToCodePage936(data));
    log.WriteLine("len :" + std::to_string(length));
    return true;
}
