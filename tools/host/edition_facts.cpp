// Writes what the setup build and the signing step take from the edition's tables
// (resources/edition_tables.cpp, compiled here for the build machine, so its narrow texts are UTF-8):
//
//   edition_facts rc VERSION OUT.rc    the version resource of setup.exe (VERSION: four numbers
//                                      0-65535 joined by dots)
//   edition_facts description          the setup program's description, one line
//   edition_facts url                  the edition's web site, one line
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/build_settings.h"

namespace {

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "edition_facts: %s\n", message.c_str());
    std::exit(1);
}

// wchar_t is UTF-32 on the build machine.
std::string Utf8(const wchar_t* text) {
    std::string out;
    for (; *text; ++text) {
        const auto c = static_cast<unsigned long>(*text);
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string Description() { return std::string(kBuildSettings.displayName) + " 安装程序"; }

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
        {"CompanyName", Utf8(kBuildSettings.publisherName)},
        {"FileDescription", Description()},
        {"FileVersion", version},
        {"LegalCopyright", Utf8(kBuildSettings.creditLine)},
        {"OriginalFilename", "setup.exe"},
        {"ProductName", kBuildSettings.displayName},
        {"ProductVersion", version},
    };
    std::ofstream out(path, std::ios::binary);
    out << "// The setup program's version information, written by edition_facts from the edition's tables.\n"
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
    if (what == "rc" && argc == 4) {
        WriteResource(argv[2], argv[3]);
    } else if (what == "description" && argc == 2) {
        std::printf("%s\n", Description().c_str());
    } else if (what == "url" && argc == 2) {
        std::printf("%s\n", Utf8(kBuildSettings.websiteUrl).c_str());
    } else {
        Fail("usage: edition_facts rc VERSION OUT.rc | description | url");
    }
    return 0;
}
