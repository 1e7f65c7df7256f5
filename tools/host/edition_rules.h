#pragma once

#include <cstddef>
#include <string>

#include "edition_file.h"

// What each key of an edition file is, how long it may be and why. The program's buffers are
// fixed, so a text that does not fit one must stop the build rather than be cut at run time.
enum class KeyKind {
    Text,     // one value
    List,     // items
    Number,   // a decimal number
};

// How the program stores a text: a narrow text in code page 936 (its limit in bytes), a wide one
// in UTF-16 (its limit in units). Every text must be one code page 936 can hold either way: the
// install log and the narrow buffers carry the product's texts in it.
enum class TextForm { Narrow, Wide };

struct KeyRule {
    const char* key;
    KeyKind kind;
    TextForm form;
    size_t longest;        // bytes (narrow) or units (wide) without the terminator; for a list, each item
    bool mayBeEmpty;       // empty switches the feature off
    const char* reason;    // the buffer or field the limit comes from
};

// The rule of a key, or nullptr for a key editions do not have.
const KeyRule* FindKeyRule(const std::string& key);

// Every rule, in the order the README's table lists them.
const KeyRule* KeyRules(size_t& count);

// One message naming the key and the file for the first value that breaks a rule, or an empty
// string. Checks every key is there, the texts' code page and lengths, the lists' sizes and the
// values that must agree with each other (the default folder ends in the product folder; a link
// only with its program).
std::string JudgeEdition(const EditionFile& edition);

// A text converted to code page 936, exactly (checked by converting back); false when it cannot be.
bool ToCodePage936(const std::string& utf8, std::string& narrow);

// UTF-16 units of a UTF-8 text.
size_t Utf16Units(const std::string& utf8);
