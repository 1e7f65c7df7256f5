// The previous-installation header reader over the file's first bytes (the whole input, in a
// buffer of exactly its size) and the plain-name rule on its fields and on the input as text.
#include <cstring>
#include <vector>

#include "engine/uninstall_data_layout.h"
#include "fuzz/support/fuzz_fields.h"

namespace {

void CheckPlainName(const std::wstring& name) {
    if (!IsPlainName(name.c_str())) return;
    FUZZ_CHECK(!name.empty());
    FUZZ_CHECK(name.find_first_of(L"\\/:") == std::wstring::npos);
    FUZZ_CHECK(name.find(L"..") == std::wstring::npos);
}

// The field's text ends inside it, at the input's first NUL or after fieldSize - 1 bytes.
void CheckField(const char* text, size_t fieldSize, const uint8_t* input) {
    FUZZ_CHECK(std::memchr(text, '\0', fieldSize) != nullptr);
    const size_t length = std::strlen(text);
    FUZZ_CHECK(length < fieldSize);
    FUZZ_CHECK(std::memcmp(text, input, length) == 0);
    FUZZ_CHECK(length == fieldSize - 1 || input[length] == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<char> bytes(data, data + size);
    const PreviousInstallFields fields = ParsePreviousInstallHeader(bytes.data(), bytes.size());
    if (size < kNameFieldSize + kIdFieldSize) {
        FUZZ_CHECK(fields.name[0] == '\0' && fields.id[0] == '\0');
    } else {
        CheckField(fields.name, kNameFieldSize, data);
        CheckField(fields.id, kIdFieldSize, data + kNameFieldSize);
    }
    CheckPlainName(fuzz::WideUnits(fields.name));
    CheckPlainName(fuzz::WideUnits(fields.id));
    CheckPlainName(fuzz::WideUnits(std::string(bytes.begin(), bytes.end())));
    return 0;
}
