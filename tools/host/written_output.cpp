/*
 * Compares a file with the wanted text and replaces it only when they differ, through a sibling
 * file ending in ".new".
 */
#include "written_output.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "host_failure.h"

bool FileHolds(const std::string& path, const std::string& text) {
    std::ifstream in(path, std::ios::binary);
    return in && std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) == text;
}

bool WriteIfDifferent(const std::string& path, const std::string& text) {
    if (FileHolds(path, text)) return false;
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing flushes what is still buffered, so the check below also catches a write that
        // fails only then.
        out.close();
        if (!out) Fail("cannot write " + temporary);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) Fail("cannot write " + path);
    return true;
}
