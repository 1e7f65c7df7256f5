#include "engine/install_report.h"

#include <cstring>

#include "engine/code_page.h"

std::string ReportCommandText(const char* jobFormDir, const char* entry) {
    const char* space = std::strchr(entry, ' ');
    const std::string program = space ? std::string(entry, space) : std::string(entry);
    std::string command = "\"" + std::string(jobFormDir) + program + "\"";
    if (space) command += space;  // the space and the arguments after it
    return command;
}

bool ComposeReportCommand(const char* jobFormDir, const char* entry, wchar_t* out, size_t outUnits) {
    return NarrowToWide(ReportCommandText(jobFormDir, entry).c_str(), out, outUnits);
}
