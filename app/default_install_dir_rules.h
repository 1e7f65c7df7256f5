#pragma once

#include <cstddef>
#include <functional>
#include <string>

// Fixed directory used when the variable named by the default is unset or empty.
extern const char kFallbackInstallDir[];

// The value of an environment variable in code page 936; empty when unset or empty.
using VariableLookup = std::function<std::string(const std::string& name)>;

// Expands a default install directory such as "{PROGRAMFILES}/vemtar_va2" in dir (dirSize bytes):
// separators become '\', a leading "{NAME}" and the separator after it become the variable's
// value and one '\', and a result without a drive ("X:") is put under currentDir. Returns false
// and leaves dir unchanged when the result does not fit. Pure: the caller supplies the lookups.
bool ExpandInstallDirTemplate(char* dir, size_t dirSize, const VariableLookup& variable,
                              const std::string& currentDir);
