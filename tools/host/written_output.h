#pragma once

#include <string>

// True when the file exists and holds exactly text.
bool FileHolds(const std::string& path, const std::string& text);

// Writes text to path only when the file does not hold it already, through a temporary file
// renamed over it, so a build never sees half a file and an unchanged output keeps its time (what
// depends on it is not built again). Returns true when the file was written.
bool WriteIfDifferent(const std::string& path, const std::string& text);
