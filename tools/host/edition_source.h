#pragma once

#include <string>

// C++ literals of the edition's texts, written with escapes only beyond printable ASCII, so the
// generated sources mean the same bytes whatever character set they are compiled with.

// A narrow literal holding the code page 936 bytes of a UTF-8 text that converts exactly.
std::string NarrowLiteral(const std::string& utf8);

// A wide (UTF-16) literal of a UTF-8 text.
std::string WideLiteral(const std::string& utf8);
