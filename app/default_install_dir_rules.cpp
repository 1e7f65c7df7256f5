#include "app/default_install_dir_rules.h"

#include <cstring>

namespace {

constexpr ExpansionText kNoText = {"", 0, false};

// The expanded directory before its drive check: a head (the variable's value, the fallback or
// nothing), an optional '\', and the tail of the template, dir[tailStart, tailEnd), whose
// separators are turned when it is written.
struct Expansion {
    ExpansionText head;
    bool separator;
    size_t tailStart;
    size_t tailEnd;

    size_t Length() const { return head.length + (separator ? 1 : 0) + (tailEnd - tailStart); }
};

char Turned(char c) { return c == '/' ? '\\' : c; }

void TurnSeparators(char* text, size_t length) {
    for (size_t i = 0; i < length; ++i) text[i] = Turned(text[i]);
}

// The byte at `index` (below Length()) of the expansion.
char ByteAt(const Expansion& expansion, const char* dir, size_t index) {
    if (index < expansion.head.length) return expansion.head.bytes[index];
    index -= expansion.head.length;
    if (expansion.separator) {
        if (index == 0) return '\\';
        --index;
    }
    return Turned(dir[expansion.tailStart + index]);
}

// The variable named between the leading '{' and the first '}' (or the end), separators turned.
ExpansionText LookUp(const char* dir, size_t nameEnd, const VariableLookup& variable) {
    const size_t nameLength = nameEnd - 1;
    if (nameLength >= kVariableNameSize) return kNoText;
    char name[kVariableNameSize];
    std::memcpy(name, dir + 1, nameLength);
    TurnSeparators(name, nameLength);
    name[nameLength] = '\0';
    return variable.read(variable.context, name);
}

Expansion Expand(const char* dir, size_t length, const VariableLookup& variable) {
    if (length == 0 || dir[0] != '{') return {kNoText, false, 0, length};
    const void* close = std::memchr(dir, '}', length);
    const size_t nameEnd = close ? static_cast<size_t>(static_cast<const char*>(close) - dir) : length;
    // The '}' and the separator after it are skipped.
    const size_t restStart = close && nameEnd + 2 < length ? nameEnd + 2 : length;
    const ExpansionText value = LookUp(dir, nameEnd, variable);
    if (value.length == 0 && !value.tooLong) {
        return {{kFallbackInstallDir, sizeof kFallbackInstallDir - 1, false}, false, length, length};
    }
    const bool separator = value.tooLong || value.bytes[value.length - 1] != '\\';
    return {value, separator, restStart, length};
}

bool HasDrive(const Expansion& expansion, const char* dir) {
    return expansion.Length() >= 2 && ByteAt(expansion, dir, 1) == ':';
}

}  // namespace

bool ExpandInstallDirTemplate(char* dir, size_t dirSize, const VariableLookup& variable,
                              const ExpansionText& currentDir) {
    const size_t length = strnlen(dir, dirSize);
    const Expansion expansion = Expand(dir, length, variable);
    if (expansion.head.tooLong || expansion.head.length >= dirSize) return false;

    ExpansionText prefix = kNoText;
    bool prefixSeparator = false;
    if (!HasDrive(expansion, dir)) {
        if (currentDir.tooLong || currentDir.length >= dirSize) return false;
        prefix = currentDir;
        prefixSeparator = prefix.length == 0 || prefix.bytes[prefix.length - 1] != '\\';
    }
    const size_t headAt = prefix.length + (prefixSeparator ? 1 : 0);
    const size_t total = headAt + expansion.Length();
    if (total >= dirSize) return false;

    // The tail moves first: the head and the prefix are written over where it was.
    const size_t tailAt = headAt + expansion.head.length + (expansion.separator ? 1 : 0);
    const size_t tailLength = expansion.tailEnd - expansion.tailStart;
    std::memmove(dir + tailAt, dir + expansion.tailStart, tailLength);
    TurnSeparators(dir + tailAt, tailLength);
    if (expansion.head.length > 0) std::memcpy(dir + headAt, expansion.head.bytes, expansion.head.length);
    if (expansion.separator) dir[tailAt - 1] = '\\';
    if (prefix.length > 0) std::memcpy(dir, prefix.bytes, prefix.length);
    if (prefixSeparator) dir[prefix.length] = '\\';
    dir[total] = '\0';
    return true;
}
