#include "engine/registry_snapshot.h"

#include <cstring>

#include "base/bounded_copy.h"
#include "base/handles.h"
#include "engine/registry_view.h"

namespace {

constexpr DWORD kMaxNameUnits = 16384;  // the registry's own limit on a value name

// A growing buffer on the process heap.
struct Buffer {
    BYTE* bytes = nullptr;
    size_t size = 0;
    size_t capacity = 0;
    bool failed = false;

    void Append(const void* data, size_t length) {
        if (failed) return;
        if (size + length > capacity) {
            const size_t wanted = (size + length) * 2 + 256;
            void* grown = bytes ? HeapReAlloc(GetProcessHeap(), 0, bytes, wanted) : HeapAlloc(GetProcessHeap(), 0, wanted);
            if (!grown) {
                failed = true;
                return;
            }
            bytes = static_cast<BYTE*>(grown);
            capacity = wanted;
        }
        std::memcpy(bytes + size, data, length);
        size += length;
    }
};

// One value into the buffer: its name's length in units, the name, the type, the data's size, the data.
void SaveValue(Buffer& buffer, const wchar_t* name, DWORD nameUnits, DWORD type, const BYTE* data, DWORD dataBytes) {
    buffer.Append(&nameUnits, sizeof nameUnits);
    buffer.Append(name, nameUnits * sizeof(wchar_t));
    buffer.Append(&type, sizeof type);
    buffer.Append(&dataBytes, sizeof dataBytes);
    buffer.Append(data, dataBytes);
}

bool SaveAllValues(HKEY key, Buffer& buffer) {
    DWORD count = 0, longestName = 0, longestData = 0;
    if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, &longestName, &longestData,
                         nullptr, nullptr) != ERROR_SUCCESS)
        return false;
    const size_t nameBytes = (size_t(longestName) + 1) * sizeof(wchar_t);
    auto* name = static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), 0, nameBytes + longestData + 2));
    if (!name) return false;
    BYTE* data = reinterpret_cast<BYTE*>(name) + nameBytes;
    bool saved = true;
    for (DWORD i = 0; i < count && saved; ++i) {
        DWORD nameUnits = longestName + 1;
        DWORD type = 0;
        DWORD dataBytes = longestData;
        saved = RegEnumValueW(key, i, name, &nameUnits, nullptr, &type, data, &dataBytes) == ERROR_SUCCESS;
        if (saved) SaveValue(buffer, name, nameUnits, type, data, dataBytes);
    }
    HeapFree(GetProcessHeap(), 0, name);
    return saved && !buffer.failed;
}

bool SaveOneValue(HKEY key, const wchar_t* valueName, Buffer& buffer) {
    DWORD type = 0;
    DWORD dataBytes = 0;
    const LONG sized = RegQueryValueExW(key, valueName, nullptr, &type, nullptr, &dataBytes);
    if (sized == ERROR_FILE_NOT_FOUND) return true;  // not there: nothing to put back but its absence
    if (sized != ERROR_SUCCESS) return false;
    auto* data = static_cast<BYTE*>(HeapAlloc(GetProcessHeap(), 0, dataBytes + 2));
    if (!data) return false;
    const bool read = RegQueryValueExW(key, valueName, nullptr, &type, data, &dataBytes) == ERROR_SUCCESS;
    if (read) SaveValue(buffer, valueName, DWORD(wcslen(valueName)), type, data, dataBytes);
    HeapFree(GetProcessHeap(), 0, data);
    return read && !buffer.failed;
}

void DeleteAllValues(HKEY key) {
    wchar_t name[kMaxNameUnits];
    for (;;) {
        DWORD units = kMaxNameUnits;
        if (RegEnumValueW(key, 0, name, &units, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) return;
        if (RegDeleteValueW(key, name) != ERROR_SUCCESS) return;
    }
}

void WriteSavedValues(HKEY key, const BYTE* at, size_t size) {
    const BYTE* end = at + size;
    wchar_t name[kMaxNameUnits];
    while (at < end) {
        DWORD nameUnits = 0, type = 0, dataBytes = 0;
        std::memcpy(&nameUnits, at, sizeof nameUnits);
        at += sizeof nameUnits;
        if (nameUnits >= kMaxNameUnits) return;
        std::memcpy(name, at, nameUnits * sizeof(wchar_t));
        name[nameUnits] = L'\0';
        at += nameUnits * sizeof(wchar_t);
        std::memcpy(&type, at, sizeof type);
        at += sizeof type;
        std::memcpy(&dataBytes, at, sizeof dataBytes);
        at += sizeof dataBytes;
        RegSetValueExW(key, name, 0, type, at, dataBytes);
        at += dataBytes;
    }
}

}  // namespace

RegistrySnapshot::~RegistrySnapshot() {
    for (size_t i = 0; i < count_; ++i)
        if (saved_[i].values) HeapFree(GetProcessHeap(), 0, saved_[i].values);
}

bool RegistrySnapshot::Record(const wchar_t* keyPath, const wchar_t* valueName) {
    if (count_ == kMaxSaved) return false;
    Saved& saved = saved_[count_];
    saved = Saved();
    if (!CopyBounded(saved.keyPath, sizeof saved.keyPath / sizeof(wchar_t), keyPath)) return false;
    saved.oneValue = valueName != nullptr;
    if (valueName && !CopyBounded(saved.valueName, sizeof saved.valueName / sizeof(wchar_t), valueName)) return false;
    ScopedKey key;
    const LONG opened = RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_QUERY_VALUE | kRegistryView, key.Receive());
    if (opened == ERROR_FILE_NOT_FOUND) {
        ++count_;
        return true;
    }
    if (opened != ERROR_SUCCESS) return false;
    saved.existed = true;
    Buffer buffer;
    const bool read = valueName ? SaveOneValue(key.Get(), valueName, buffer) : SaveAllValues(key.Get(), buffer);
    if (!read) {
        if (buffer.bytes) HeapFree(GetProcessHeap(), 0, buffer.bytes);
        return false;
    }
    saved.values = buffer.bytes;
    saved.valuesBytes = buffer.size;
    ++count_;
    return true;
}

void RegistrySnapshot::Restore() const {
    for (size_t i = count_; i > 0; --i) {
        const Saved& saved = saved_[i - 1];
        if (!saved.existed) {
            if (saved.oneValue) continue;  // a shared key is never removed
            RegDeleteKeyExW(HKEY_LOCAL_MACHINE, saved.keyPath, kRegistryView, 0);
            continue;
        }
        ScopedKey key;
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, saved.keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_QUERY_VALUE | KEY_SET_VALUE | kRegistryView, nullptr, key.Receive(),
                            nullptr) != ERROR_SUCCESS)
            continue;
        if (saved.oneValue)
            RegDeleteValueW(key.Get(), saved.valueName);
        else
            DeleteAllValues(key.Get());
        WriteSavedValues(key.Get(), saved.values, saved.valuesBytes);
    }
}
