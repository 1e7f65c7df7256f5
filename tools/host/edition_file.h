#pragma once

#include <map>
#include <string>
#include <vector>

// An edition file as written: its keys with their texts or lists, each with the line it stands on.
// The syntax is the file's own comment (resources/edition.txt); what the values must be is
// edition_rules.h.
struct EditionValue {
    std::string text;                 // a text key's value (UTF-8, quotes and escapes undone)
    std::vector<std::string> items;   // a list key's items
    bool isList = false;              // written as "key =" followed by "- " items
    int line = 0;
};

struct EditionFile {
    std::string path;
    std::map<std::string, EditionValue> values;
};

// The file read and split into keys; false with the problem in `problem` ("FILE:LINE: ...").
// Keys are checked against edition_rules.h's table here already: an unknown or repeated key, or
// a value of the wrong shape (a list for a text, a text for a list), stops the reading at its line.
bool ReadEditionFile(const std::string& path, EditionFile& edition, std::string& problem);
