#include "engine/install_dir_forms.h"

#include <cstring>

namespace {

bool IsLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }

}  // namespace

bool IsTrailByteAt(const char* s, size_t i) {
    for (size_t k = 0; k < i && s[k] != '\0'; ++k) {
        if (IsLeadByte(static_cast<unsigned char>(s[k])) && s[k + 1] != '\0') {
            if (k + 1 == i) return true;
            ++k;
        }
    }
    return false;
}

void TrimTrailingSpaces(char* dir) {
    size_t length = std::strlen(dir);
    while (length > 1 && dir[length - 1] == ' ') dir[--length] = '\0';
}

bool ToJobForm(char* dir, char* backslashForm, size_t dirSize) {
    size_t i = 0;
    for (; dir[i] != '\0' && i + 1 < dirSize; ++i) {
        const unsigned char b = static_cast<unsigned char>(dir[i]);
        if (IsLeadByte(b) && dir[i + 1] != '\0') {
            backslashForm[i] = dir[i];
            backslashForm[i + 1] = dir[i + 1];
            ++i;
            continue;
        }
        if (b == '\\' || b == '/') {
            dir[i] = '/';
            backslashForm[i] = '\\';
        } else {
            backslashForm[i] = dir[i];
        }
    }
    dir[i] = '\0';
    backslashForm[i] = '\0';
    if (i > 0 && dir[i - 1] == '/') return true;
    if (i + 1 >= dirSize) return false;
    dir[i] = '/';
    dir[i + 1] = '\0';
    return true;
}

void ToFinalForm(char* dir) {
    size_t length = std::strlen(dir);
    for (size_t i = 0; i < length; ++i)
        if (dir[i] == '/') dir[i] = '\\';
    if (length > 0 && dir[length - 1] == '\\' && !IsTrailByteAt(dir, length - 1)) dir[length - 1] = '\0';
}

void BlankQuestionMarks(char* text) {
    for (; *text != '\0'; ++text)
        if (*text == '?') *text = ' ';
}
