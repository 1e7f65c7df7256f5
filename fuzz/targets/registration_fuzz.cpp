// The registration values from a fuzzed install directory and fuzzed edition texts. Fields:
// install directory, display name, uninstaller file, quiet uninstall command, publisher and
// web site (both as UTF-8), and whether the Run value is wanted.
#include <cwchar>
#include <vector>

#include "engine/registration_values.h"
#include "fuzz/support/fuzz_fields.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> fields = fuzz::SplitFields(data, size, 7);
    const std::wstring publisher = fuzz::WideUnits(fuzz::Field(fields, 4));
    const std::wstring website = fuzz::WideUnits(fuzz::Field(fields, 5));
    const bool autoRun = fuzz::SmallNumber(fuzz::Field(fields, 6), 2) == 1;

    BuildSettings build = {};
    build.displayName = fuzz::Field(fields, 1).c_str();
    build.shortcutName = build.displayName;
    build.uninstallerFile = fuzz::Field(fields, 2).c_str();
    build.quietUninstallCommand = fuzz::Field(fields, 3).c_str();
    build.publisherName = publisher.c_str();
    build.websiteUrl = website.c_str();

    const RegistrationValues values = ComposeRegistrationValues(fuzz::Field(fields, 0).c_str(), build, autoRun);
    FUZZ_CHECK(values.count == (autoRun ? 11u : 10u));
    FUZZ_CHECK(wcsnlen(values.uninstallKey, kRegistryKeyUnits) < kRegistryKeyUnits);
    for (size_t i = 0; i < values.count; ++i) {
        const RegistrationValue& value = values.values[i];
        FUZZ_CHECK(wcsnlen(value.data, kRegistryDataUnits) < kRegistryDataUnits);
        FUZZ_CHECK(value.name != nullptr);
        if (value.fits) FUZZ_CHECK(RegistrationKeyPath(values, value.key)[0] != L'\0');
        // A value that does not fit is passed over, never kept cut short.
        if (!value.fits) FUZZ_CHECK(value.data[0] == L'\0');
    }
    return 0;
}
