#include "edition_rules.h"

#include <iconv.h>

namespace {

// Programs are started, quoted, as "<install folder>\<name>" in buffers that leave a name this
// much room beside the longest install folder.
constexpr const char* kProgramName = "a program's name in the install folder (the shortcut and command buffers "
                                     "leave it 63 bytes beside the install folder)";
constexpr const char* kRegistryValue = "a registry value of the uninstall entry (600 units)";
constexpr const char* kMessage = "a message dialog's text (the accessible description holds 511 units)";
constexpr const char* kLinkArguments = "a shortcut's arguments (63 units in the link steps)";
constexpr const char* kReportEvent = "the reporter's command line (260 units) also holds the reporter's quoted "
                                     "path in the temporary folder";
constexpr const char* kPrivateName = "the private namespace's name (64 units) holds the namespace, '\\' and "
                                     "the mutex";

const KeyRule kRules[] = {
    {"display_name", KeyKind::Text, TextForm::Narrow, 127, false, "uninstall.dat's application id field (128 bytes)"},
    {"shortcut_name", KeyKind::Text, TextForm::Narrow, 59, false,
     "uninstall.dat's name field holds it with \".lnk\" in 64 bytes"},
    {"app_title", KeyKind::Text, TextForm::Narrow, 255, false, "the wizard windows' title"},
    {"publisher", KeyKind::Text, TextForm::Wide, 599, false, kRegistryValue},
    {"website_url", KeyKind::Text, TextForm::Wide, 599, false, kRegistryValue},
    {"agreement_url", KeyKind::Text, TextForm::Narrow, 2047, false, "the wizard's link buffer (2048 units)"},
    {"credit_line", KeyKind::Text, TextForm::Wide, 63, true, "the welcome window's credit line (64 units)"},
    {"stock_code_line", KeyKind::Text, TextForm::Wide, 63, true, "the welcome window's second line (64 units)"},
    {"already_running_text", KeyKind::Text, TextForm::Wide, 511, false, kMessage},
    {"product_running_question", KeyKind::Text, TextForm::Wide, 511, false, kMessage},
    {"progress_status_text", KeyKind::Text, TextForm::Wide, 63, false, "the progress window's painted status line"},
    {"cancel_question_text", KeyKind::Text, TextForm::Wide, 63, false, "the cancel dialog's painted question"},
    {"setup_name", KeyKind::Text, TextForm::Wide, 12, false,
     "the setup program's own name, before \": \" in its debugger lines (whose buffers leave it 12 units) and in "
     "its run log's default name"},
    {"product_folder", KeyKind::Text, TextForm::Narrow, 100, false,
     "joined to a folder the user browses to, in the 260-byte install directory"},
    {"default_install_dir", KeyKind::Text, TextForm::Narrow, 259, false, "the install directory (260 bytes)"},
    {"fallback_install_dir", KeyKind::Text, TextForm::Narrow, 259, false, "the install directory (260 bytes)"},
    {"minimum_free_megabytes", KeyKind::Number, TextForm::Narrow, 7, false, "a number of MiB below 10000000"},
    {"main_program", KeyKind::Text, TextForm::Narrow, 63, false, kProgramName},
    {"uninstaller", KeyKind::Text, TextForm::Narrow, 63, false, kProgramName},
    {"quiet_uninstall_arguments", KeyKind::Text, TextForm::Narrow, 63, true, kProgramName},
    {"repair_tool", KeyKind::Text, TextForm::Wide, 63, true, kProgramName},
    {"repair_tool_link", KeyKind::Text, TextForm::Wide, 63, true, "a shortcut's name in the start-menu group"},
    {"uninstall_link_prefix", KeyKind::Text, TextForm::Wide, 31, true,
     "the uninstaller's shortcut name holds it and the display name"},
    {"start_menu_arguments", KeyKind::Text, TextForm::Wide, 63, true, kLinkArguments},
    {"desktop_arguments", KeyKind::Text, TextForm::Wide, 63, true, kLinkArguments},
    {"quick_launch_arguments", KeyKind::Text, TextForm::Wide, 63, true, kLinkArguments},
    {"icon_program", KeyKind::Text, TextForm::Narrow, 63, true, kProgramName},
    {"icon_program_64", KeyKind::Text, TextForm::Narrow, 63, true, kProgramName},
    {"icon_program_switch", KeyKind::Text, TextForm::Narrow, 31, true,
     "the icon program's command line (310 bytes) also holds its path and the shortcut name"},
    {"encoder_library", KeyKind::Text, TextForm::Wide, 22, true,
     "the encoder's path (the install directory and 24 units)"},
    {"encoder_export", KeyKind::Text, TextForm::Narrow, 63, true, "a function name the library exports"},
    {"channel_id_file", KeyKind::Text, TextForm::Wide, 22, true,
     "the channel id file's path (the install directory and 24 units)"},
    {"vendor_root_key", KeyKind::Text, TextForm::Wide, 255, false, "a registry key's name (255 units)"},
    {"vendor_product_key", KeyKind::Text, TextForm::Wide, 255, false, "a registry key's name (255 units)"},
    {"run_value_name", KeyKind::Text, TextForm::Wide, 255, false, "a registry value's name (255 units)"},
    {"instance_mutex", KeyKind::Text, TextForm::Wide, 31, false, kPrivateName},
    {"instance_namespace", KeyKind::Text, TextForm::Wide, 31, false, kPrivateName},
    {"instance_boundary", KeyKind::Text, TextForm::Wide, 63, false, "a boundary descriptor's name"},
    {"product_window_mark", KeyKind::Text, TextForm::Wide, 255, false, "a window property's name (an atom)"},
    {"product_child_window_mark", KeyKind::Text, TextForm::Wide, 255, false, "a window property's name (an atom)"},
    {"reporter", KeyKind::Text, TextForm::Narrow, 4095, true, "a file of the build machine"},
    {"reporter_folder_prefix", KeyKind::Text, TextForm::Wide, 8, false,
     "the reporter's folder name in the temporary folder, before 32 hex digits"},
    {"reporter_file", KeyKind::Text, TextForm::Wide, 16, false, "the reporter's path in the temporary folder (260 units)"},
    {"start_install_report", KeyKind::Text, TextForm::Narrow, 127, false, kReportEvent},
    {"cancel_install_report", KeyKind::Text, TextForm::Narrow, 127, false, kReportEvent},
    {"quick_install_report", KeyKind::Text, TextForm::Narrow, 127, false, kReportEvent},
    {"pictures", KeyKind::Text, TextForm::Narrow, 4095, false, "a folder of the build machine"},
    {"icon", KeyKind::Text, TextForm::Narrow, 4095, false, "a file of the build machine"},
    {"first_install_reports", KeyKind::List, TextForm::Narrow, 259, true, "a path record (260 bytes)"},
    {"repeat_install_reports", KeyKind::List, TextForm::Narrow, 259, true, "a path record (260 bytes)"},
    {"uninstall_data_strings", KeyKind::List, TextForm::Narrow, 127, true, "a data slot of uninstall.dat (128 bytes)"},
    {"stale_files", KeyKind::List, TextForm::Narrow, 259, true, "a path record (260 bytes)"},
    {"earlier_install_files", KeyKind::List, TextForm::Narrow, 259, true, "a path record (260 bytes)"},
};

// uninstall.dat has five data slots.
constexpr size_t kUninstallDataSlots = 5;

std::string Where(const EditionFile& edition, const std::string& key) {
    const auto found = edition.values.find(key);
    const int line = found == edition.values.end() ? 0 : found->second.line;
    return edition.path + (line ? ":" + std::to_string(line) : "") + ": '" + key + "'";
}

const std::string& Text(const EditionFile& edition, const char* key) { return edition.values.at(key).text; }

std::string Measure(const KeyRule& rule, const std::string& value, size_t& length) {
    if (rule.form == TextForm::Wide) {
        length = Utf16Units(value);
        return std::to_string(length) + " UTF-16 units";
    }
    std::string narrow;
    ToCodePage936(value, narrow);
    length = narrow.size();
    return std::to_string(length) + " bytes in code page 936";
}

// A text value, or one item of a list (named with its text, as a list has no other name for it).
std::string JudgeText(const EditionFile& edition, const KeyRule& rule, const std::string& value, bool item) {
    const std::string where = Where(edition, rule.key);
    const std::string quoted = "\"" + value + "\"";
    const std::string named = item ? "the item " + quoted : "the value";
    std::string narrow;
    if (!ToCodePage936(value, narrow))
        return where + ": " + (item ? named : "the value " + quoted) + " holds a character code page 936 cannot hold";
    size_t length = 0;
    const std::string measured = Measure(rule, value, length);
    if (length > rule.longest)
        return where + ": " + named + " is " + measured + "; at most " + std::to_string(rule.longest) + ": " + rule.reason;
    if (!rule.mayBeEmpty && value.empty()) return where + ": must not be empty (the product cannot be without it)";
    return "";
}

std::string JudgeNumber(const EditionFile& edition, const KeyRule& rule) {
    const std::string& text = Text(edition, rule.key);
    const bool digits = !text.empty() && text.size() <= rule.longest && text.find_first_not_of("0123456789") == std::string::npos;
    if (!digits) return Where(edition, rule.key) + ": \"" + text + "\" is not a whole number of at most " +
                        std::to_string(rule.longest) + " digits (" + rule.reason + ")";
    return "";
}

std::string JudgeKey(const EditionFile& edition, const KeyRule& rule) {
    const auto found = edition.values.find(rule.key);
    if (found == edition.values.end()) return edition.path + ": '" + rule.key + "' is missing (write \"" + rule.key + " =\" to leave it empty where it may be)";
    if (rule.kind == KeyKind::Number) return JudgeNumber(edition, rule);
    if (rule.kind == KeyKind::Text) return JudgeText(edition, rule, found->second.text, false);
    for (const std::string& item : found->second.items) {
        if (item.empty()) return Where(edition, rule.key) + ": an empty item (\"\" in quotes): leave it out";
        const std::string problem = JudgeText(edition, rule, item, true);
        if (!problem.empty()) return problem;
    }
    return "";
}

std::string LastComponent(const std::string& path) {
    const size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

// Keys that come in pairs: both empty (the feature is off) or both given.
std::string JudgeTogether(const EditionFile& edition, const char* first, const char* second) {
    if (Text(edition, first).empty() == Text(edition, second).empty()) return "";
    const char* empty = Text(edition, first).empty() ? first : second;
    const char* given = empty == first ? second : first;
    return Where(edition, empty) + ": empty while '" + given + "' is given: both are given, or both empty to switch the feature off";
}

std::string JudgeRelativePaths(const EditionFile& edition, const char* key) {
    for (const std::string& item : edition.values.at(key).items) {
        if (item[0] == '/' || item.find('\\') != std::string::npos || item.find(':') != std::string::npos ||
            ("/" + item + "/").find("/../") != std::string::npos)
            return Where(edition, key) + ": \"" + item + "\" is not a path inside the install folder with '/' separators";
    }
    return "";
}

std::string JudgeAgreement(const EditionFile& edition) {
    const std::string& folder = Text(edition, "product_folder");
    const std::string& defaultDir = Text(edition, "default_install_dir");
    if (LastComponent(defaultDir) != folder)
        return Where(edition, "default_install_dir") + ": \"" + defaultDir + "\" does not end in the product folder \"" +
               folder + "\" ('product_folder'): the wizard's browsed folders and the default one would differ";
    if (Text(edition, "uninstaller").find(' ') != std::string::npos)
        return Where(edition, "uninstaller") + ": \"" + Text(edition, "uninstaller") +
               "\" holds a blank: the quiet uninstall command is the program up to its first blank, then its arguments";
    const std::string& channelFile = Text(edition, "channel_id_file");
    const size_t separator = channelFile.find('\\');
    if (!channelFile.empty() && (separator == std::string::npos || separator == 0 || separator + 1 == channelFile.size() ||
                                 channelFile.find_first_of("\\/", separator + 1) != std::string::npos))
        return Where(edition, "channel_id_file") + ": \"" + channelFile + "\" is not FOLDER\\NAME (one folder of the install folder and the file in it)";
    if (edition.values.at("uninstall_data_strings").items.size() > kUninstallDataSlots)
        return Where(edition, "uninstall_data_strings") + ": " +
               std::to_string(edition.values.at("uninstall_data_strings").items.size()) + " items; uninstall.dat has " +
               std::to_string(kUninstallDataSlots) + " data slots";
    for (const auto& pair : {std::make_pair("repair_tool", "repair_tool_link"), std::make_pair("icon_program", "icon_program_64"),
                             std::make_pair("encoder_library", "encoder_export"), std::make_pair("encoder_library", "channel_id_file")}) {
        const std::string problem = JudgeTogether(edition, pair.first, pair.second);
        if (!problem.empty()) return problem;
    }
    for (const char* key : {"stale_files", "earlier_install_files"}) {
        const std::string problem = JudgeRelativePaths(edition, key);
        if (!problem.empty()) return problem;
    }
    return "";
}

}  // namespace

const KeyRule* FindKeyRule(const std::string& key) {
    for (const KeyRule& rule : kRules)
        if (key == rule.key) return &rule;
    return nullptr;
}

const KeyRule* KeyRules(size_t& count) {
    count = sizeof kRules / sizeof kRules[0];
    return kRules;
}

std::string JudgeEdition(const EditionFile& edition) {
    for (const KeyRule& rule : kRules) {
        const std::string problem = JudgeKey(edition, rule);
        if (!problem.empty()) return problem;
    }
    return JudgeAgreement(edition);
}

bool ToCodePage936(const std::string& utf8, std::string& narrow) {
    narrow.clear();
    if (utf8.empty()) return true;
    iconv_t there = iconv_open("CP936", "UTF-8");
    iconv_t back = iconv_open("UTF-8", "CP936");
    bool exact = there != iconv_t(-1) && back != iconv_t(-1);
    if (exact) {
        std::string out(utf8.size() * 2 + 4, '\0');
        char* in = const_cast<char*>(utf8.data());
        size_t inLeft = utf8.size();
        char* outPtr = &out[0];
        size_t outLeft = out.size();
        exact = iconv(there, &in, &inLeft, &outPtr, &outLeft) != size_t(-1) && inLeft == 0;
        out.resize(out.size() - outLeft);
        std::string again(out.size() * 3 + 4, '\0');
        char* in2 = &out[0];
        size_t in2Left = out.size();
        char* againPtr = &again[0];
        size_t againLeft = again.size();
        exact = exact && iconv(back, &in2, &in2Left, &againPtr, &againLeft) != size_t(-1);
        again.resize(again.size() - againLeft);
        exact = exact && again == utf8;
        if (exact) narrow = out;
    }
    if (there != iconv_t(-1)) iconv_close(there);
    if (back != iconv_t(-1)) iconv_close(back);
    return exact;
}

size_t Utf16Units(const std::string& utf8) {
    size_t units = 0;
    for (unsigned char c : utf8) {
        if ((c & 0xC0) != 0x80) ++units;      // a character's first byte
        if ((c & 0xF8) == 0xF0) ++units;      // beyond the BMP: a surrogate pair
    }
    return units;
}
