#include "engine/channel_id.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

#include "engine/code_page.h"
#include "engine/handles.h"
#include "engine/install_log.h"

namespace {

constexpr size_t kProgramPathSize = 260;

typedef int32_t(WINAPI* EncodeFn)(char* out, int32_t* length, const char* input, int32_t inputLength, int32_t,
                                  int32_t);

bool IsDirectory(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool OwnProgramPath(char* out, size_t outSize) {
    wchar_t wide[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, wide, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return false;
    return WideToNarrow(wide, out, outSize);
}

void WriteEncodedFile(const std::wstring& path, const char* bytes, int length) {
    ScopedHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid() || bytes[0] == '\0') return;
    const std::string text = ToTextMode(std::string(bytes, size_t(length)));
    DWORD written = 0;
    WriteFile(file.Get(), text.data(), DWORD(text.size()), &written, nullptr);
}

}  // namespace

bool WriteChannelId(const wchar_t* wideInstallDir) {
    char programPath[kProgramPathSize];
    std::string channelId;
    if (!OwnProgramPath(programPath, sizeof programPath) || !ChannelIdFromPath(programPath, channelId)) return false;

    const std::wstring dir(wideInstallDir);
    const std::wstring configDir = dir + L"\\config";
    if (!IsDirectory(configDir)) CreateDirectoryW(configDir.c_str(), nullptr);

    // Loaded from its full path and kept until the process ends.
    HMODULE encoder = LoadLibraryW((dir + L"\\js.dll").c_str());
    if (!encoder) return false;
    EncodeFn encode = reinterpret_cast<EncodeFn>(reinterpret_cast<void*>(GetProcAddress(encoder, "vemtar_encode")));
    if (!encode) return false;

    char output[kEncoderBufferSize + 1] = {};  // one spare zero: the text always ends in the buffer
    int32_t length = kEncoderBufferSize;
    if (encode(output, &length, channelId.data(), int32_t(channelId.size()), 1, 0) != 0) return false;

    WriteEncodedFile(configDir + L"\\subSalesID.txt", output, StoredEncoderLength(length));
    return true;
}
