// The custom-install window's path rules: the first byte picks the trigger and the answers the
// window would give, the next two the free space; the rest is the path box's text (code page
// 936). Also the folder browser's result composition, from the last two NUL-separated fields.
#include <cstring>
#include <string>

#include "engine/install_dir_forms.h"
#include "fuzz/support/fuzz_fields.h"
#include "wizard/custom_install_validation.h"

namespace {

// Any figure: the rules compare the free space with the one they are given.
constexpr float kCustomNeededMegabytes = 60.5f;

constexpr size_t kDirSize = 260;

class RecordingProbe : public PathProbe {
public:
    explicit RecordingProbe(uint8_t answers, float freeMegabytes) : answers_(answers), free_(freeMegabytes) {}
    bool Exists() override { return answers_ & 2; }
    bool ConfirmOverwrite() override { return answers_ & 4; }
    bool CreateFolders() override {
        created = true;
        return answers_ & 8;
    }
    float FreeMegabytes() override {
        askedFree = true;
        return free_;
    }
    bool created = false;
    bool askedFree = false;

private:
    uint8_t answers_;
    float free_;
};

bool HasIllegalFromFourthByte(const char* dir) {
    for (size_t i = 3; dir[i] != '\0'; ++i)
        if (std::strchr("\"*/:<>?|", dir[i])) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const uint8_t control = data[0];
    const float freeMegabytes = float(data[1] | (data[2] << 8)) / 16.0f;
    const PathTrigger trigger = (control & 1) ? PathTrigger::kEnterKey : PathTrigger::kInstallButton;

    char dir[kDirSize];
    const size_t length = std::min(size - 3, kDirSize - 1);
    std::memcpy(dir, data + 3, length);
    dir[length] = '\0';
    const size_t before = std::strlen(dir);
    RecordingProbe probe(control, freeMegabytes);
    const PathVerdict verdict = ValidateCustomPath(trigger, dir, kDirSize, kCustomNeededMegabytes, probe);

    const size_t after = strnlen(dir, kDirSize);
    FUZZ_CHECK(after < kDirSize && after <= before);
    const wchar_t* message = CustomPathMessage(trigger, verdict);
    if (verdict == PathVerdict::kAccepted) {
        FUZZ_CHECK(message == nullptr);
        FUZZ_CHECK(after > 3 && dir[1] == ':' && dir[2] == '\\');
        FUZZ_CHECK(!DirectoryNamesARoot(dir));
        FUZZ_CHECK(!HasIllegalFromFourthByte(dir));
        FUZZ_CHECK(probe.created && freeMegabytes >= kCustomNeededMegabytes);
    } else if (verdict == PathVerdict::kOverwriteDeclined) {
        FUZZ_CHECK(message == nullptr && !probe.created);
    } else if (verdict == PathVerdict::kDiskSpace) {
        FUZZ_CHECK(message == nullptr);  // its text names the space needed (wizard/disk_space_text.h)
    } else {
        FUZZ_CHECK(message != nullptr && message[0] != L'\0');
    }
    // The install button refuses illegal characters before it creates any folder.
    if (trigger == PathTrigger::kInstallButton && verdict == PathVerdict::kIllegalCharacters) FUZZ_CHECK(!probe.created);
    if (verdict == PathVerdict::kDiskSpace) FUZZ_CHECK(probe.askedFree && freeMegabytes < kCustomNeededMegabytes);

    const std::vector<std::string> fields = fuzz::SplitFields(data, size, 3);
    const std::string& chosen = fuzz::Field(fields, 1);
    const std::string& product = fuzz::Field(fields, 2);
    char out[kDirSize];
    std::memset(out, 'u', sizeof out);
    if (ComposeBrowsedInstallDir(chosen.c_str(), product.c_str(), out, sizeof out)) {
        const std::string result(out, strnlen(out, sizeof out));
        FUZZ_CHECK(result.size() < sizeof out);
        FUZZ_CHECK(result.compare(0, chosen.size(), chosen) == 0);
        // The join never doubles a backslash (a root such as "D:\\" gets none added).
        if (product.find('\\') == std::string::npos && chosen.find("\\\\") == std::string::npos)
            FUZZ_CHECK(result.find("\\\\") == std::string::npos);
    } else {
        FUZZ_CHECK(out[0] == 'u' && out[kDirSize - 1] == 'u');  // left untouched
    }
    return 0;
}
