#pragma once

#include <cstddef>

#include "engine/edition.h"

// A text the expansion takes from its caller: `length` bytes at `bytes` (no terminator needed),
// code page 936. tooLong says the caller's buffer could not hold all of it; a result that would
// contain it is then refused, as it could not fit the directory buffer either.
struct ExpansionText {
    const char* bytes;
    size_t length;
    bool tooLong;
};

// The value of an environment variable, empty when unset or empty. The name is terminated; its
// bytes stay valid until the lookup returns, the value's until the expansion returns.
struct VariableLookup {
    ExpansionText (*read)(void* context, const char* name);
    void* context;
};

// Names of this many bytes or more are taken as unset without asking the lookup: in code page 936
// they are 260 UTF-16 units or more, longer than any name the program's own lookup can read.
constexpr size_t kVariableNameSize = 520;

// Expands a default install directory such as "{PROGRAMFILES}/vemtar_va2" in dir (dirSize bytes):
// separators become '\', a leading "{NAME}" and the separator after it become the variable's
// value and one '\', and a result without a drive ("X:") is put under currentDir. Returns false
// and leaves dir unchanged when the result does not fit. Pure: the caller supplies the lookups.
bool ExpandInstallDirTemplate(char* dir, size_t dirSize, const VariableLookup& variable,
                              const ExpansionText& currentDir);
