// The previous-installation header reader over the file's first bytes (the whole input, in a
// buffer of exactly its size) and the plain-name rule on its fields and on the input as text.
#include <cstring>
#include <vector>

#include "engine/uninstall_data_layout.h"
#include "fuzz/support/fuzz_fields.h"

namespace {

void CheckPlainName(const std::wstring& name) {
    if (!IsPlainName(name)) return;
    FUZZ_CHECK(!name.empty());
    FUZZ_CHECK(name.find_first_of(L"\\/:") == std::wstring::npos);
    FUZZ_CHECK(name.find(L"..") == std::wstring::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<char> bytes(data, data + size);
    const PreviousInstallFields fields = ParsePreviousInstallHeader(bytes.data(), bytes.size());
    if (size < kNameFieldSize + kIdFieldSize) {
        FUZZ_CHECK(fields.name.empty() && fields.id.empty());
    } else {
        FUZZ_CHECK(fields.name.size() < kNameFieldSize && fields.id.size() < kIdFieldSize);
        FUZZ_CHECK(fields.name.find('\0') == std::string::npos && fields.id.find('\0') == std::string::npos);
        FUZZ_CHECK(std::memcmp(fields.name.data(), data, fields.name.size()) == 0);
        FUZZ_CHECK(std::memcmp(fields.id.data(), data + kNameFieldSize, fields.id.size()) == 0);
    }
    CheckPlainName(fuzz::WideUnits(fields.name));
    CheckPlainName(fuzz::WideUnits(fields.id));
    CheckPlainName(fuzz::WideUnits(std::string(bytes.begin(), bytes.end())));
    return 0;
}
