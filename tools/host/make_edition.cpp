// Reads an edition file (resources/edition.txt is the sample edition's), judges it and writes
// what the setup program compiles from it:
//
//   make_edition --edition FILE --out DIR    edition_values.h (the names and texts the program's
//                                            sources use), edition_tables.cpp (the tables and
//                                            BuildSettings), edition_icon.rc and
//                                            edition_pictures.rc (the icon and skin pictures) and
//                                            edition.cmake (what the build itself takes: the
//                                            folders, the reporter, the pictures' files)
//   make_edition --edition FILE --tree DIR   checks that every program the edition names is a
//                                            file of the product tree
//   make_edition --edition FILE              judges the file only
//   ... --built-from FILE                    (repeatable) removed when the edition is refused
//
// A bad edition stops with one line naming the file, the line and the key (edition_rules.h).
// Outputs are written only when they change, so an unchanged edition builds nothing again.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "edition_file.h"
#include "edition_pictures.h"
#include "edition_rules.h"
#include "edition_source.h"
#include "host_failure.h"
#include "written_output.h"

namespace fs = std::filesystem;

namespace {

struct Options {
    std::string edition, out, tree;
    std::vector<std::string> builtFrom;
};

// The --built-from files (the linked setup program): made from the edition as it was, so a
// refused edition removes them and a build that stops here leaves none to ship.
std::vector<std::string> gBuiltFrom;

}  // namespace

void Fail(const std::string& message) {
    std::fprintf(stderr, "make_edition: %s\n", message.c_str());
    for (const std::string& file : gBuiltFrom) std::remove(file.c_str());
    std::exit(1);
}

namespace {

Options ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (i + 1 >= argc) Fail("missing value after " + name);
        const std::string value = argv[++i];
        if (name == "--edition") o.edition = value;
        else if (name == "--out") o.out = value;
        else if (name == "--tree") o.tree = value;
        else if (name == "--built-from") o.builtFrom.push_back(value);
        else Fail("unknown option " + name);
    }
    if (o.edition.empty()) Fail("usage: make_edition --edition FILE [--out DIR | --tree DIR]");
    return o;
}

EditionFile ReadJudged(const std::string& path) {
    EditionFile edition;
    std::string problem;
    if (!ReadEditionFile(path, edition, problem)) Fail(problem);
    problem = JudgeEdition(edition);
    if (!problem.empty()) Fail(problem);
    return edition;
}

std::string ChannelIdPart(const std::string& file, bool folder) {
    const size_t separator = file.find('\\');
    if (separator == std::string::npos) return "";
    return folder ? file.substr(0, separator) : file.substr(separator + 1);
}

std::string Joined(const std::string& before, const std::string& value, const std::string& after) {
    return value.empty() ? "" : before + value + after;
}

// One literal of the header: its macro, the key it comes from, and the form the program needs.
struct Literal {
    const char* macro;
    const char* key;
    TextForm form;
    std::string (*shape)(const std::string& value);   // nullptr: the value as it is
};

std::string AsLink(const std::string& value) { return Joined("", value, ".lnk"); }
std::string BelowInstallDir(const std::string& value) { return Joined("\\", value, ""); }
std::string ChannelIdFolder(const std::string& value) { return ChannelIdPart(value, true); }
std::string ChannelIdFile(const std::string& value) { return ChannelIdPart(value, false); }
std::string InGlobalNamespace(const std::string& value) { return "Global\\" + value; }
std::string LastFolder(const std::string& value) { return value.substr(value.find_last_of("/\\") + 1); }
std::string AsTracePrefix(const std::string& value) { return value + ": "; }
std::string AsFileNamePrefix(const std::string& value) {
    std::string name = value;
    std::replace(name.begin(), name.end(), ' ', '-');
    return name + "-";
}

const Literal kLiterals[] = {
    {"EDITION_MAIN_PROGRAM", "main_program", TextForm::Narrow, nullptr},
    {"EDITION_VENDOR_ROOT_KEY", "vendor_root_key", TextForm::Wide, nullptr},
    {"EDITION_VENDOR_PRODUCT_KEY", "vendor_product_key", TextForm::Wide, nullptr},
    {"EDITION_DEFAULT_INSTALL_DIR", "default_install_dir", TextForm::Narrow, nullptr},
    {"EDITION_FALLBACK_INSTALL_DIR", "fallback_install_dir", TextForm::Narrow, nullptr},
    {"EDITION_FALLBACK_PRODUCT_FOLDER", "fallback_install_dir", TextForm::Narrow, LastFolder},
    {"EDITION_TRACE_PREFIX", "setup_name", TextForm::Wide, AsTracePrefix},
    {"EDITION_RUN_LOG_PREFIX", "setup_name", TextForm::Wide, AsFileNamePrefix},
    {"EDITION_REPAIR_TOOL", "repair_tool", TextForm::Wide, nullptr},
    {"EDITION_REPAIR_TOOL_LINK", "repair_tool_link", TextForm::Wide, AsLink},
    {"EDITION_UNINSTALL_LINK_PREFIX", "uninstall_link_prefix", TextForm::Wide, nullptr},
    {"EDITION_START_MENU_ARGUMENTS", "start_menu_arguments", TextForm::Wide, nullptr},
    {"EDITION_DESKTOP_ARGUMENTS", "desktop_arguments", TextForm::Wide, nullptr},
    {"EDITION_QUICK_LAUNCH_ARGUMENTS", "quick_launch_arguments", TextForm::Wide, nullptr},
    {"EDITION_ICON_PROGRAM", "icon_program", TextForm::Narrow, nullptr},
    {"EDITION_ICON_PROGRAM_64", "icon_program_64", TextForm::Narrow, nullptr},
    {"EDITION_ICON_PROGRAM_SWITCH", "icon_program_switch", TextForm::Narrow, nullptr},
    {"EDITION_ENCODER_LIBRARY", "encoder_library", TextForm::Narrow, nullptr},
    {"EDITION_ENCODER_LIBRARY_PATH", "encoder_library", TextForm::Wide, BelowInstallDir},
    {"EDITION_ENCODER_EXPORT", "encoder_export", TextForm::Narrow, nullptr},
    {"EDITION_CHANNEL_ID_FOLDER", "channel_id_file", TextForm::Wide, ChannelIdFolder},
    {"EDITION_CHANNEL_ID_FILE", "channel_id_file", TextForm::Wide, ChannelIdFile},
    {"EDITION_RUN_VALUE_NAME", "run_value_name", TextForm::Wide, nullptr},
    {"EDITION_INSTANCE_MUTEX", "instance_mutex", TextForm::Wide, nullptr},
    {"EDITION_GLOBAL_INSTANCE_MUTEX", "instance_mutex", TextForm::Wide, InGlobalNamespace},
    {"EDITION_INSTANCE_BOUNDARY", "instance_boundary", TextForm::Wide, nullptr},
    {"EDITION_INSTANCE_NAMESPACE", "instance_namespace", TextForm::Wide, nullptr},
    {"EDITION_PRODUCT_WINDOW_MARK", "product_window_mark", TextForm::Wide, nullptr},
    {"EDITION_PRODUCT_CHILD_WINDOW_MARK", "product_child_window_mark", TextForm::Wide, nullptr},
    {"EDITION_REPORTER_FOLDER_PREFIX", "reporter_folder_prefix", TextForm::Wide, nullptr},
    {"EDITION_REPORTER_FILE", "reporter_file", TextForm::Wide, BelowInstallDir},
    {"EDITION_PROGRESS_STATUS_TEXT", "progress_status_text", TextForm::Wide, nullptr},
    {"EDITION_CANCEL_QUESTION_TEXT", "cancel_question_text", TextForm::Wide, nullptr},
    {"EDITION_ALREADY_RUNNING_TEXT", "already_running_text", TextForm::Wide, nullptr},
    {"EDITION_PRODUCT_RUNNING_QUESTION", "product_running_question", TextForm::Wide, nullptr},
};

std::string ValuesHeader(const EditionFile& edition) {
    std::ostringstream out;
    out << "#pragma once\n"
           "// Generated by make_edition from the edition file; edit that file instead.\n"
           "// The edition's names and texts as literals, so that each source declares its own constant\n"
           "// (an array is initialised only from a literal). An empty literal means the edition has no\n"
           "// such part; the step that uses it passes over it.\n\n";
    for (const Literal& literal : kLiterals) {
        const std::string& value = edition.values.at(literal.key).text;
        const std::string shaped = literal.shape ? literal.shape(value) : value;
        out << "#define " << literal.macro << " "
            << (literal.form == TextForm::Wide ? WideLiteral(shaped) : NarrowLiteral(shaped)) << "\n";
    }
    out << "// Whether the edition carries a statistics reporter (resource EXE 3001).\n"
        << "#define EDITION_HAS_REPORTER " << (edition.values.at("reporter").text.empty() ? 0 : 1) << "\n";
    out << "// Free space the product needs on the install drive, in MiB, as the edition states it.\n"
        << "#define EDITION_MINIMUM_FREE_MEGABYTES " << edition.values.at("minimum_free_megabytes").text << ".0f\n";
    return out.str();
}

struct Table {
    const char* key;
    const char* name;      // the table the program reads
    const char* records;   // its records' array
};

// The path tables: one row each, so a table the edition adds is one more row here. The linker
// orders the records' sections by their names: a new name places the tables elsewhere.
const Table kTables[] = {
    {"stale_files", "StaleFileList", "kStaleEntries"},
    {"earlier_install_files", "EarlierInstallFiles", "kStaleMarks"},
    {"first_install_reports", "FirstInstallReports", "kFirstInstallReports"},
    {"repeat_install_reports", "RepeatInstallReports", "kRepeatInstallReports"},
    {"uninstall_data_strings", "UninstallDataStrings", "kUninstallDataStrings"},
};

void TableDefinition(std::ostringstream& out, const EditionFile& edition, const Table& table) {
    const std::vector<std::string>& items = edition.values.at(table.key).items;
    if (items.empty()) return;
    out << "const PathRecord " << table.records << "[] = {\n";
    for (const std::string& item : items) out << "    " << NarrowLiteral(item) << ",\n";
    out << "};\n\n";
}

void TableObject(std::ostringstream& out, const EditionFile& edition, const Table& table) {
    if (edition.values.at(table.key).items.empty()) out << "const PathTable " << table.name << " = {0, nullptr};\n";
    else out << "const PathTable " << table.name << " = TableOf(" << table.records << ");\n";
}

std::string TablesSource(const EditionFile& edition) {
    const auto text = [&](const char* key) { return edition.values.at(key).text; };
    std::ostringstream out;
    out << "// Generated by make_edition from the edition file; edit that file instead.\n"
           "// Tables and texts of this edition; narrow texts are code page 936 bytes.\n"
           "#include \"engine/build_settings.h\"\n"
           "#include \"engine/path_table.h\"\n\n"
           "namespace {\n\n";
    for (const Table& table : kTables) TableDefinition(out, edition, table);
    out << "template <size_t N>\n"
           "constexpr PathTable TableOf(const PathRecord (&entries)[N]) {\n"
           "    return PathTable{int32_t(N), entries};\n"
           "}\n\n"
           "}  // namespace\n\n";
    for (const Table& table : kTables) TableObject(out, edition, table);
    std::string quiet = text("uninstaller");
    if (!text("quiet_uninstall_arguments").empty()) quiet += " " + text("quiet_uninstall_arguments");
    out << "\nconst BuildSettings kBuildSettings = {\n"
        << "    " << NarrowLiteral(text("product_folder")) << ",  // productFolder\n"
        << "    " << NarrowLiteral(text("app_title")) << ",  // appTitle\n"
        << "    " << NarrowLiteral(text("agreement_url")) << ",  // agreementUrl\n"
        << "    " << NarrowLiteral(text("display_name")) << ",  // displayName\n"
        << "    " << NarrowLiteral(text("shortcut_name")) << ",  // shortcutName\n"
        << "    " << NarrowLiteral(text("start_install_report")) << ",  // startInstallReport\n"
        << "    " << NarrowLiteral(text("cancel_install_report")) << ",  // cancelInstallReport\n"
        << "    " << NarrowLiteral(text("quick_install_report")) << ",  // quickInstallReport\n"
        << "    " << NarrowLiteral(text("uninstaller")) << ",  // uninstallerFile\n"
        << "    " << NarrowLiteral(quiet) << ",  // quietUninstallCommand\n"
        << "    " << WideLiteral(text("publisher")) << ",  // publisherName\n"
        << "    " << WideLiteral(text("website_url")) << ",  // websiteUrl\n"
        << "    " << WideLiteral(text("credit_line")) << ",  // creditLine\n"
        << "    " << WideLiteral(text("stock_code_line")) << ",  // stockCodeLine\n"
        << "};\n";
    return out.str();
}

// A CMake quoted argument.
std::string CMakeQuoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\' || c == '$' || c == ';') out += '\\';
        out += c;
    }
    return out + "\"";
}

// The reporter as the build takes it: the stand-in, nothing, or a file beside the edition file.
std::string ReporterFile(const EditionFile& edition) {
    const std::string& reporter = edition.values.at("reporter").text;
    if (reporter.empty() || reporter == "{stand-in}") return reporter;
    const fs::path file = fs::absolute(fs::path(edition.path).parent_path() / reporter).lexically_normal();
    if (!fs::is_regular_file(file))
        Fail(edition.path + ":" + std::to_string(edition.values.at("reporter").line) + ": 'reporter': " + reporter +
             " is no file (relative paths start beside the edition file: " + file.string() + ")");
    return file.string();
}

std::string CMakeFacts(const EditionFile& edition) {
    std::ostringstream out;
    out << "# Generated by make_edition from the edition file.\n"
        << "set(VEMTAR_EDITION_DEFAULT_DIR " << CMakeQuoted(edition.values.at("default_install_dir").text) << ")\n"
        << "set(VEMTAR_EDITION_FALLBACK_DIR " << CMakeQuoted(edition.values.at("fallback_install_dir").text) << ")\n"
        << "set(VEMTAR_EDITION_REPORTER " << CMakeQuoted(ReporterFile(edition)) << ")\n"
        << "set(VEMTAR_EDITION_PICTURES " << CMakeQuoted(PictureFiles(edition)) << ")\n";
    return out.str();
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

// Every program the install starts, links or loads, as a path of the tree.
std::vector<std::pair<std::string, std::string>> NamedPrograms(const EditionFile& edition) {
    std::vector<std::pair<std::string, std::string>> named;
    for (const char* key : {"main_program", "uninstaller", "repair_tool", "icon_program", "icon_program_64", "encoder_library"})
        if (!edition.values.at(key).text.empty()) named.emplace_back(key, edition.values.at(key).text);
    for (const char* key : {"first_install_reports", "repeat_install_reports"})
        for (const std::string& line : edition.values.at(key).items) named.emplace_back(key, line.substr(0, line.find(' ')));
    return named;
}

// Windows ignores case in names (ASCII letters here, as the names the edition gives are).
void CheckProgramsInTree(const EditionFile& edition, const std::string& tree) {
    std::set<std::string> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(tree, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file()) files.insert(Lower(fs::relative(it->path(), tree).generic_string()));
    if (error) Fail(tree + ": the product tree cannot be read");
    for (const auto& [key, program] : NamedPrograms(edition)) {
        std::string path = program;
        std::replace(path.begin(), path.end(), '\\', '/');
        if (!files.count(Lower(path)))
            Fail(edition.path + ":" + std::to_string(edition.values.at(key).line) + ": '" + key + "' names " + program +
                 ", which is not a file of the product tree " + tree +
                 (FindKeyRule(key)->mayBeEmpty ? " (leave the key empty where the product has no such program)" : ""));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    gBuiltFrom = options.builtFrom;
    const EditionFile edition = ReadJudged(options.edition);
    const std::string pictures = JudgePictures(edition);
    if (!pictures.empty()) Fail(pictures);
    if (!options.tree.empty()) CheckProgramsInTree(edition, options.tree);
    if (!options.out.empty()) {
        // Made in full before anything is written: a refusal on the way writes nothing.
        const std::string values = ValuesHeader(edition), tables = TablesSource(edition), facts = CMakeFacts(edition);
        const std::string icon = IconResourceScript(edition), skin = PicturesResourceScript(edition);
        fs::create_directories(options.out);
        WriteIfDifferent(options.out + "/edition_icon.rc", icon);
        WriteIfDifferent(options.out + "/edition_pictures.rc", skin);
        WriteIfDifferent(options.out + "/edition_values.h", values);
        WriteIfDifferent(options.out + "/edition_tables.cpp", tables);
        WriteIfDifferent(options.out + "/edition.cmake", facts);
    }
    return 0;
}
