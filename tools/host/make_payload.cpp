// Turns a product tree into the payload manifest (C++ source) and the payload resource script.
// Both come from one ordered list, so manifest index i and resource id FIRST_ID + i always agree.
//
//   make_payload --tree DIR --manifest OUT.cpp --rc OUT.rc [--list FILE]
//
// Without --list the order is the sorted walk of the tree. With it, the list must name every
// regular file of the tree exactly once. A file of size 0 gets no resource (the installer writes
// it empty). Paths are stored in code page 936 with '/' separators and must fit 259 bytes.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iconv.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kFirstId = 5000;
constexpr size_t kPathRecordSize = 260;
constexpr size_t kMaxEntries = 60000;  // ids stay below 65536

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "make_payload: %s\n", message.c_str());
    std::exit(1);
}

struct Options {
    std::string tree, manifest, rc, list;
};

Options ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        if (i + 1 >= argc) Fail("missing value after " + name);
        std::string value = argv[++i];
        if (name == "--tree") o.tree = value;
        else if (name == "--manifest") o.manifest = value;
        else if (name == "--rc") o.rc = value;
        else if (name == "--list") o.list = value;
        else Fail("unknown option " + name);
    }
    if (o.tree.empty() || o.manifest.empty() || o.rc.empty())
        Fail("usage: make_payload --tree DIR --manifest OUT.cpp --rc OUT.rc [--list FILE]");
    return o;
}

std::vector<std::string> WalkTree(const fs::path& root) {
    std::vector<std::string> files;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
        if (item.is_regular_file()) files.push_back(fs::relative(item.path(), root).generic_string());
        else if (!item.is_directory()) Fail(item.path().string() + ": neither a file nor a folder");
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> ReadList(const std::string& listPath) {
    std::ifstream in(listPath);
    if (!in) Fail("cannot read " + listPath);
    std::vector<std::string> entries;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) entries.push_back(line);
    }
    return entries;
}

std::string ToCodePage936(const std::string& utf8) {
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == iconv_t(-1)) Fail("iconv has no GBK conversion");
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* outPtr = &out[0];
    size_t outLeft = out.size();
    size_t done = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (done == size_t(-1)) Fail(utf8 + ": not representable in code page 936");
    out.resize(out.size() - outLeft);
    return out;
}

void CheckEntry(const std::string& entry) {
    if (entry.empty() || entry[0] == '/') Fail("'" + entry + "': must be a relative path");
    if (entry.back() == '/') Fail("'" + entry + "': must name a file, not a folder");
    if (entry.find('\\') != std::string::npos) Fail("'" + entry + "': use '/' as the separator");
    for (const auto& part : fs::path(entry))
        if (part == ".." || part == ".") Fail("'" + entry + "': no '.' or '..' components");
}

std::string CString(const std::string& bytes) {
    std::string out = "\"";
    for (unsigned char c : bytes) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c >= 0x7f || c == '?') {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\%03o", c);  // octal: never swallows a following digit
            out += hex;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

std::string RcString(const std::string& path) {
    std::string out = "\"";
    for (char c : path) {
        if (c == '"') Fail(path + ": a double quote cannot stand in a resource script path");
        out += c;
    }
    return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = ParseOptions(argc, argv);
    const fs::path root = fs::canonical(o.tree);
    const std::vector<std::string> walked = WalkTree(root);
    const std::vector<std::string> entries = o.list.empty() ? walked : ReadList(o.list);

    std::set<std::string> seen;
    for (const std::string& e : entries) {
        CheckEntry(e);
        if (!seen.insert(e).second) Fail("'" + e + "' is listed twice");
        if (!fs::is_regular_file(root / e)) Fail("'" + e + "' is listed but not a file of the tree");
    }
    for (const std::string& f : walked)
        if (!seen.count(f)) Fail("'" + f + "' is in the tree but not in the list");
    if (entries.empty()) Fail("the product tree holds no file");
    if (entries.size() > kMaxEntries) Fail("too many payload files");

    std::ofstream manifest(o.manifest, std::ios::trunc);
    std::ofstream rc(o.rc, std::ios::trunc);
    if (!manifest || !rc) Fail("cannot write the outputs");

    manifest << "// Generated by make_payload from the product tree; edit the tree or its list instead.\n"
             << "#include \"engine/path_table.h\"\n\nnamespace {\nconst PathRecord kEntries[] = {\n";
    rc << "// Generated by make_payload: payload file i is resource " << kFirstId << " + i.\n"
       << "LANGUAGE 0x04, 0x02\n";
    size_t longest = 0;
    uint64_t bytes = 0;
    std::ostringstream sizes;
    int resources = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string narrow = ToCodePage936(entries[i]);
        if (narrow.size() >= kPathRecordSize) Fail("'" + entries[i] + "' is longer than 259 bytes");
        longest = std::max(longest, narrow.size());
        manifest << "    " << CString(narrow) << ",\n";
        const fs::path file = root / entries[i];
        const uintmax_t size = fs::file_size(file);
        bytes += size;
        sizes << "    " << size << "ull,\n";
        if (size > 0) {
            rc << kFirstId + int(i) << " IVT " << RcString(file.string()) << "\n";
            ++resources;
        }
    }
    manifest << "};\n}  // namespace\n\n"
             << "const PathTable PayloadManifest = {" << entries.size() << ", kEntries};\n"
             << "const int kLongestPayloadPath = " << longest << ";\n"
             << "const uint64_t kPayloadTotalBytes = " << bytes << "ull;\n"
             << "const uint64_t kPayloadFileBytes[] = {\n" << sizes.str() << "};\n";
    std::printf("make_payload: %zu files, %d resources, %llu bytes, longest path %zu bytes\n",
                entries.size(), resources, static_cast<unsigned long long>(bytes), longest);
    return 0;
}
