#include "engine/uninstall_data_layout.h"

#include <cstring>
#include <cwchar>

namespace {

// The field's text up to its first NUL; its last byte is never read, so the text always ends
// inside out (fieldSize bytes).
void CopyFieldText(char* out, const char* field, size_t fieldSize) {
    const size_t length = strnlen(field, fieldSize - 1);
    std::memcpy(out, field, length);
    out[length] = '\0';
}

}  // namespace

PreviousInstallFields ParsePreviousInstallHeader(const char* bytes, size_t size) {
    PreviousInstallFields fields = {};
    if (size < kNameFieldSize + kIdFieldSize) return fields;
    CopyFieldText(fields.name, bytes, kNameFieldSize);
    CopyFieldText(fields.id, bytes + kNameFieldSize, kIdFieldSize);
    return fields;
}

bool IsPlainName(const wchar_t* name) {
    return name[0] != L'\0' && !std::wcspbrk(name, L"\\/:") && !std::wcsstr(name, L"..");
}
