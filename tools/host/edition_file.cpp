#include "edition_file.h"

#include <fstream>
#include <iterator>

#include "edition_rules.h"

namespace {

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool IsKeyName(const std::string& key) {
    if (key.empty()) return false;
    for (char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// Every byte sequence a well-formed UTF-8 text may hold, and no overlong or surrogate form.
bool IsUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size() || (length == 2 && c < 0xC2)) return false;
        unsigned long point = length == 1 ? c : c & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            point = (point << 6) | (next & 0x3F);
        }
        if ((length == 3 && (point < 0x800 || (point >= 0xD800 && point <= 0xDFFF))) ||
            (length == 4 && (point < 0x10000 || point > 0x10FFFF)))
            return false;
        i += length;
    }
    return true;
}

// A value as written: quoted, its escapes undone; otherwise as it stands.
bool Unquoted(const std::string& written, std::string& value, std::string& problem) {
    if (written.size() < 2 || written.front() != '"' || written.back() != '"') {
        value = written;
        return true;
    }
    value.clear();
    for (size_t i = 1; i + 1 < written.size(); ++i) {
        char c = written[i];
        if (c == '"') {
            problem = "a quote inside a quoted value is written \\\"";
            return false;
        }
        if (c == '\\') {
            if (i + 2 >= written.size()) {
                problem = "a backslash at the end of a quoted value is written \\\\";
                return false;
            }
            c = written[++i];
            if (c == 'n') c = '\n';
            else if (c != '"' && c != '\\') {
                problem = std::string("\\") + c + " is no escape: a quoted value knows \\n, \\\" and \\\\";
                return false;
            }
        }
        value += c;
    }
    return true;
}

struct Reader {
    EditionFile& edition;
    std::string& problem;
    std::string currentList;   // the list key the next items belong to, if any
    int line = 0;

    bool Refuse(const std::string& what) {
        problem = edition.path + ":" + std::to_string(line) + ": " + what;
        return false;
    }

    bool Item(const std::string& written) {
        if (currentList.empty()) return Refuse("an item (\"- ...\") outside a list");
        std::string value, why;
        if (!Unquoted(written, value, why)) return Refuse("'" + currentList + "': " + why);
        edition.values[currentList].items.push_back(value);
        return true;
    }

    bool Key(const std::string& key, const std::string& written) {
        currentList.clear();
        if (!IsKeyName(key)) return Refuse("'" + key + "' is no key name (lower-case letters, digits and '_')");
        const KeyRule* rule = FindKeyRule(key);
        if (!rule) return Refuse("'" + key + "' is no key of an edition");
        if (edition.values.count(key))
            return Refuse("'" + key + "' is given twice (first on line " + std::to_string(edition.values[key].line) + ")");
        EditionValue& value = edition.values[key];
        value.line = line;
        if (rule->kind == KeyKind::List) {
            if (!written.empty()) return Refuse("'" + key + "' is a list: its items follow on lines of their own, each after \"- \"");
            value.isList = true;
            currentList = key;
            return true;
        }
        std::string why;
        if (!Unquoted(written, value.text, why)) return Refuse("'" + key + "': " + why);
        return true;
    }

    bool Line(const std::string& raw) {
        const std::string text = Trimmed(raw);
        if (text.empty() || text[0] == '#') return true;
        if (text[0] == '-' && (text.size() == 1 || text[1] == ' ' || text[1] == '\t')) return Item(Trimmed(text.substr(1)));
        const size_t equals = text.find('=');
        if (equals == std::string::npos) return Refuse("a line that is no \"key = value\", no \"- item\" and no comment");
        return Key(Trimmed(text.substr(0, equals)), Trimmed(text.substr(equals + 1)));
    }
};

}  // namespace

bool ReadEditionFile(const std::string& path, EditionFile& edition, std::string& problem) {
    edition.path = path;
    edition.values.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = path + ": cannot be read";
        return false;
    }
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (all.compare(0, 3, "\xEF\xBB\xBF") == 0) all.erase(0, 3);
    Reader reader{edition, problem, "", 0};
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        std::string line = all.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ++reader.line;
        if (!IsUtf8(line)) return reader.Refuse("the line is not UTF-8");
        if (!reader.Line(line)) return false;
        start = end + 1;
    }
    return true;
}
