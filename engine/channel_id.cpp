#include "engine/channel_id.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

#include "base/code_page.h"
#include "base/handles.h"
#include "engine/folder_entries.h"
#include "engine/dll_search.h"
#include "engine/edition.h"
#include "engine/file_system.h"
#include "engine/install_log.h"
#include "engine/install_settings.h"
#include "engine/verified_payload.h"

namespace {

constexpr size_t kProgramPathSize = 260;
// The install directory (shorter than kInstallDirSize) and "\config\subSalesID.txt".
constexpr size_t kChannelFileUnits = kInstallDirSize + 24;

// The length goes both ways: the caller puts the buffer's capacity in and reads the reported
// output length back. A result of 0 is taken as success.
typedef int32_t(WINAPI* EncodeFn)(char* out, int32_t* length, const char* input, int32_t inputLength, int32_t,
                                  int32_t);

bool OwnProgramPath(char* out, size_t outSize) {
    wchar_t wide[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, wide, MAX_PATH);
    // A path that was cut short comes back with length MAX_PATH. It is refused, since the id sits
    // near the end of the path and could be lost or shortened.
    if (length == 0 || length >= MAX_PATH) return false;
    return WideToNarrow(wide, out, outSize);
}

// config\subSalesID.txt through the held folder: a link planted in config, or at config itself,
// is never written through.
void WriteEncodedFile(HANDLE installFolder, const char* bytes, int length) {
    constexpr wchar_t kConfig[] = EDITION_CHANNEL_ID_FOLDER;
    constexpr wchar_t kIdFile[] = EDITION_CHANNEL_ID_FILE;
    DWORD error = 0;
    const ScopedHandle config(OpenOrMakeFolder(installFolder, kConfig, sizeof kConfig / sizeof kConfig[0] - 1, true, error));
    if (!config.IsValid()) return;
    ScopedHandle file(CreateFileInFolder(config.Get(), kIdFile, sizeof kIdFile / sizeof kIdFile[0] - 1, error));
    if (!file.IsValid() || bytes[0] == '\0') return;
    char text[2 * kEncoderBufferSize];  // every byte may be a line feed that becomes two
    size_t textLength = 0;
    if (!ToTextMode(bytes, size_t(length), text, sizeof text, &textLength)) return;
    DWORD written = 0;
    WriteFile(file.Get(), text, DWORD(textLength), &written, nullptr);
}

}  // namespace

bool WriteChannelId(const wchar_t* wideInstallDir, HANDLE installFolder) {
    char programPath[kProgramPathSize];
    char channelId[kChannelIdSize];
    if (!OwnProgramPath(programPath, sizeof programPath) ||
        !ChannelIdFromPath(programPath, channelId, sizeof channelId)) {
        return false;
    }

    // An edition without an encoder library writes no channel id.
    if (EDITION_ENCODER_LIBRARY[0] == '\0') return false;
    wchar_t encoderPath[kChannelFileUnits];
    if (!installFolder || !JoinPath(encoderPath, kChannelFileUnits, {wideInstallDir, EDITION_ENCODER_LIBRARY_PATH})) return false;

    // Loaded from its full path and kept until the process ends; only the payload's own library,
    // held unchangeable until it is loaded.
    HMODULE encoder = nullptr;
    {
        const ScopedHandle held(OpenInstalledPayload(encoderPath, EDITION_ENCODER_LIBRARY));
        if (!held.IsValid()) return false;
        encoder = LoadProductLibrary(encoderPath);
    }
    if (!encoder) return false;
    EncodeFn encode = reinterpret_cast<EncodeFn>(reinterpret_cast<void*>(GetProcAddress(encoder, EDITION_ENCODER_EXPORT)));
    if (!encode) return false;

    char output[kEncoderBufferSize + 1] = {};  // one spare zero: the text always ends in the buffer
    int32_t length = kEncoderBufferSize;
    if (encode(output, &length, channelId, int32_t(std::strlen(channelId)), 1, 0) != 0) return false;

    WriteEncodedFile(installFolder, output, StoredEncoderLength(length));
    return true;
}
