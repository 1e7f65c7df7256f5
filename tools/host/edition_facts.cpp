// Writes what the setup build and the signing step take from the edition file (EDITION; without
// it the file the variable VEMTAR_EDITION names, else the sample edition's resources/edition.txt):
//
//   edition_facts rc VERSION OUT.rc [EDITION]   the version resource of setup.exe (VERSION: four
//                                               numbers 0-65535 joined by dots)
//   edition_facts description [EDITION]         the setup program's description, one line
//   edition_facts url [EDITION]                 the edition's web site, one line
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "edition_file.h"
#include "edition_rules.h"

namespace {

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "edition_facts: %s\n", message.c_str());
    std::exit(1);
}

// The edition, judged as the build judges it.
EditionFile gEdition;

void ReadEdition(const char* given) {
    const char* variable = std::getenv("VEMTAR_EDITION");
    const std::string path = given ? given : variable && *variable ? variable : VEMTAR_SAMPLE_EDITION;
    std::string problem;
    if (!ReadEditionFile(path, gEdition, problem)) Fail(problem);
    problem = JudgeEdition(gEdition);
    if (!problem.empty()) Fail(problem);
}

const std::string& Fact(const char* key) { return gEdition.values.at(key).text; }

std::string Description() { return Fact("display_name") + " 安装程序"; }

// The four numbers of "a.b.c.d", each 0-65535, or a failure naming the text.
void ParseVersion(const std::string& text, unsigned (&parts)[4]) {
    const char* p = text.c_str();
    for (int i = 0; i < 4; ++i) {
        if (*p < '0' || *p > '9') Fail("version \"" + text + "\" is not four numbers a.b.c.d");
        char* end = nullptr;
        const unsigned long value = std::strtoul(p, &end, 10);
        if (value > 65535 || end - p > 5) Fail("version \"" + text + "\": each number is at most 65535");
        parts[i] = unsigned(value);
        p = end;
        if (i < 3 && *p++ != '.') Fail("version \"" + text + "\" is not four numbers a.b.c.d");
    }
    if (*p) Fail("version \"" + text + "\" is not four numbers a.b.c.d");
}

// A resource-script string literal: quotes doubled, backslashes escaped.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += "\"\"";
        else if (c == '\\') out += "\\\\";
        else out += c;
    }
    return out + "\"";
}

void WriteResource(const std::string& version, const char* path) {
    unsigned v[4];
    ParseVersion(version, v);
    const std::string numbers =
        std::to_string(v[0]) + "," + std::to_string(v[1]) + "," + std::to_string(v[2]) + "," + std::to_string(v[3]);
    const std::pair<const char*, std::string> strings[] = {
        {"CompanyName", Fact("publisher")},
        {"FileDescription", Description()},
        {"FileVersion", version},
        {"LegalCopyright", Fact("credit_line")},
        {"OriginalFilename", "setup.exe"},
        {"ProductName", Fact("display_name")},
        {"ProductVersion", version},
    };
    std::ofstream out(path, std::ios::binary);
    out << "// The setup program's version information, written by edition_facts from the edition file.\n"
           "#pragma code_page(65001)\n"
           "LANGUAGE 0x04, 0x02\n"   // simplified Chinese
           "1 VERSIONINFO\n"
           "FILEVERSION " << numbers << "\n"
           "PRODUCTVERSION " << numbers << "\n"
           "FILEFLAGSMASK 0x3F\n"
           "FILEFLAGS 0x0\n"
           "FILEOS 0x40004\n"   // VOS_NT_WINDOWS32
           "FILETYPE 0x1\n"     // VFT_APP
           "FILESUBTYPE 0x0\n"
           "BEGIN\n"
           "    BLOCK \"StringFileInfo\"\n"
           "    BEGIN\n"
           "        BLOCK \"080404B0\"\n"   // simplified Chinese, Unicode
           "        BEGIN\n";
    for (const auto& [name, value] : strings) out << "            VALUE \"" << name << "\", " << Quoted(value) << "\n";
    out << "        END\n"
           "    END\n"
           "    BLOCK \"VarFileInfo\"\n"
           "    BEGIN\n"
           "        VALUE \"Translation\", 0x0804, 1200\n"
           "    END\n"
           "END\n";
    if (!out.flush()) Fail(std::string("cannot write ") + path);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    const int fixed = what == "rc" ? 4 : 2;   // the arguments before the optional edition
    if (argc != fixed && argc != fixed + 1) Fail("usage: edition_facts rc VERSION OUT.rc [EDITION] | description [EDITION] | url [EDITION]");
    ReadEdition(argc == fixed + 1 ? argv[fixed] : nullptr);
    if (what == "rc") {
        WriteResource(argv[2], argv[3]);
    } else if (what == "description") {
        std::printf("%s\n", Description().c_str());
    } else if (what == "url") {
        std::printf("%s\n", Fact("website_url").c_str());
    } else {
        Fail("usage: edition_facts rc VERSION OUT.rc [EDITION] | description [EDITION] | url [EDITION]");
    }
    return 0;
}
