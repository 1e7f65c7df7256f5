#include "engine/uninstall_data_layout.h"

#include <cstring>

namespace {

std::string FieldText(const char* field, size_t fieldSize) {
    return std::string(field, strnlen(field, fieldSize - 1));
}

}  // namespace

PreviousInstallFields ParsePreviousInstallHeader(const char* bytes, size_t size) {
    PreviousInstallFields fields;
    if (size < kNameFieldSize + kIdFieldSize) return fields;
    fields.name = FieldText(bytes, kNameFieldSize);
    fields.id = FieldText(bytes + kNameFieldSize, kIdFieldSize);
    return fields;
}

bool IsPlainName(const std::wstring& name) {
    return !name.empty() && name.find_first_of(L"\\/:") == std::wstring::npos && name.find(L"..") == std::wstring::npos;
}
