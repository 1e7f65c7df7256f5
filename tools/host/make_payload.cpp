// Turns a product tree into the payload manifest (C++ source) and the payload resource script.
// Both come from one ordered list, so manifest index i and resource id FIRST_ID + i always agree.
//
//   make_payload --tree DIR --manifest OUT.cpp --rc OUT.rc --digest OUT.txt --image-bits 32|64
//                --default-dir DIR --fallback-dir DIR [--layout OUT.cpp]
//                [--compression none|lzma --blocks DIR] [--list FILE] [--built-from FILE]...
//
// The two folders are the edition's default folder (before expansion) and its fallback folder.
//
// Without --list the order is the sorted walk of the tree. With it, the list must name every
// regular file of the tree exactly once. A file of size 0 gets no resource (the installer writes
// it empty). Paths are stored in code page 936 with '/' separators and must fit 259 bytes. The
// tree must be one Windows can hold (see product_tree.h, windows_names.h, default_folder_room.h)
// and its bytes within what a program of --image-bits can carry (payload_limits.h).
//
// --layout (the build always gives it) writes every file's digest and the block table
// (engine/payload_block_format.h). With --compression none (the default) each file is a resource
// of its own, its bytes as they are, and the block table is empty; with lzma the files are packed
// into compressed blocks, written into the --blocks folder, and the resource script carries the
// blocks instead.
//
// The build runs it every time: it reads the tree's listing and (through a cache, see
// payload_digest.h) every file's content, and rewrites its outputs only when they change, so an
// unchanged tree builds nothing again. The digest names every file's content and is what the
// resources are compiled again on. Each --built-from file (the linked setup program) was made
// from the previous payload: it is removed before a changed payload is written and when the tree
// is refused, so a build that stops later never leaves it looking current.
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

#include "default_folder_room.h"
#include "engine/path_table.h"
#include "host_failure.h"
#include "payload_blocks_writer.h"
#include "payload_digest.h"
#include "payload_limits.h"
#include "product_tree.h"
#include "windows_names.h"
#include "written_output.h"

namespace fs = std::filesystem;

namespace {

// The record size and the first resource id are the program's own (engine/path_table.h).
constexpr int kFirstId = kFirstPayloadId;
constexpr size_t kMaxEntries = 60000;  // ids stay below 65536
// The form of the layout source and the blocks; a new form is a new number.
constexpr int kLayoutForm = 3;

struct Options {
    std::string tree, manifest, rc, digest, list, defaultDir, fallbackDir, layout, blocks;
    bool compressed = false;
    std::vector<std::string> builtFrom;
    int imageBits = 0;
};

// The --built-from files, known once the options are read.
std::vector<std::string> gBuiltFrom;

void RemoveBuiltFrom() {
    for (const std::string& file : gBuiltFrom) std::remove(file.c_str());
}

Options ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        if (i + 1 >= argc) Fail("missing value after " + name);
        std::string value = argv[++i];
        if (name == "--tree") o.tree = value;
        else if (name == "--manifest") o.manifest = value;
        else if (name == "--rc") o.rc = value;
        else if (name == "--digest") o.digest = value;
        else if (name == "--list") o.list = value;
        else if (name == "--default-dir") o.defaultDir = value;
        else if (name == "--fallback-dir") o.fallbackDir = value;
        else if (name == "--built-from") o.builtFrom.push_back(value);
        else if (name == "--image-bits") o.imageBits = std::atoi(value.c_str());
        else if (name == "--layout") o.layout = value;
        else if (name == "--blocks") o.blocks = value;
        else if (name == "--compression" && (value == "none" || value == "lzma")) o.compressed = value == "lzma";
        else Fail("unknown option " + name);
    }
    if (o.tree.empty() || o.manifest.empty() || o.rc.empty() || o.digest.empty() || o.defaultDir.empty() ||
        o.fallbackDir.empty() || (o.imageBits != 32 && o.imageBits != 64) || (o.compressed && o.blocks.empty()))
        Fail("usage: make_payload --tree DIR --manifest OUT.cpp --rc OUT.rc --digest OUT.txt --image-bits 32|64 "
             "--default-dir DIR --fallback-dir DIR [--layout OUT.cpp] [--compression none|lzma --blocks DIR] "
             "[--list FILE] [--built-from FILE]...");
    return o;
}

// Keeps the lines in file order, because that order becomes the payload order. Blank lines are
// skipped and one trailing carriage return is dropped, so lists with Windows line ends work;
// spaces stay part of the path.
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
    // A character takes at least one byte in UTF-8 and at most two in GBK, so the buffer cannot
    // run out and a failed conversion is down to the text itself.
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* outPtr = &out[0];
    size_t outLeft = out.size();
    size_t done = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (done == size_t(-1)) Fail(utf8 + ": not representable in code page 936");
    // outLeft is the unused tail. One ASCII letter and one Chinese character are 4 bytes of UTF-8:
    // the buffer has 12, 3 are written, 9 are left, and the result is 3 bytes long.
    out.resize(out.size() - outLeft);
    return out;
}

// Entries are later joined to the root with the path operator '/', where an absolute path would
// replace the root and ".." would lead out of it.
void CheckEntry(const std::string& entry) {
    if (entry.empty() || entry[0] == '/') Fail("'" + entry + "': must be a relative path");
    if (entry.back() == '/') Fail("'" + entry + "': must name a file, not a folder");
    if (entry.find('\\') != std::string::npos) Fail("'" + entry + "': use '/' as the separator");
    // Whole components are compared, so "a..b" passes while "a/../b" fails.
    for (const auto& part : fs::path(entry))
        if (part == ".." || part == ".") Fail("'" + entry + "': no '.' or '..' components");
}

// Works on bytes, not characters: the GBK bytes D6 D0 become \326\320, which keeps the generated
// source pure ASCII. A second byte that happens to equal a backslash is escaped like a real one.
// '?' goes out in octal so that no trigraph can form.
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

// The list against the walk: every file of the tree exactly once, nothing else.
void CheckListAgainstTree(const std::vector<std::string>& entries, const std::vector<std::string>& walked,
                          const fs::path& root) {
    std::set<std::string> seen;
    for (const std::string& e : entries) {
        CheckEntry(e);
        if (!seen.insert(e).second) Fail("'" + e + "' is listed twice");
        if (!fs::is_regular_file(fs::symlink_status(root / e))) Fail("'" + e + "' is listed but not a file of the tree");
    }
    for (const std::string& f : walked)
        if (!seen.count(f)) Fail("'" + f + "' is in the tree but not in the list");
    if (entries.empty()) Fail("the product tree holds no file");
    if (entries.size() > kMaxEntries) Fail("too many payload files");
}

// Every name on the way to every file, as Windows will judge it when the installer creates it.
void CheckWindowsNames(const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) {
        for (const auto& part : fs::path(entry)) {
            const std::string problem = WindowsNameProblem(part.string());
            if (problem.empty()) continue;
            if (part == entry) Fail("'" + entry + "' is " + problem);
            Fail("'" + entry + "': '" + part.string() + "' is " + problem);
        }
    }
    std::string first, second;
    if (FindCaseCollision(entries, first, second))
        Fail("'" + first + "' and '" + second + "' are one name on Windows, which ignores case: rename one");
}

// The entry as the manifest stores it, within what every install can hold: a path record, and
// the room the longest default folder leaves.
std::string StoredPath(const std::string& entry, const DefaultFolderRoom& room) {
    const std::string narrow = ToCodePage936(entry);
    if (narrow.size() >= kPathRecordSize) Fail("'" + entry + "' is longer than 259 bytes");
    if (narrow.size() > room.longestPathBytes)
        Fail("'" + entry + "' is " + std::to_string(narrow.size()) +
             " bytes in code page 936; under the longest default folder, " + room.folder +
             ", the installer takes payload paths of at most " + std::to_string(room.longestPathBytes) + " bytes");
    return narrow;
}

// The generated files, made in memory: they are written only when they change.
struct PayloadOutputs {
    std::string manifest, rc;
    std::vector<uint64_t> sizes;
    size_t files = 0, longest = 0;
    int resources = 0;
    uint64_t bytes = 0;
};

// The blocks' resources, appended to the script: block k is resource kFirstId + k.
std::string BlockResources(size_t count, const std::string& folder) {
    std::ostringstream rc;
    for (size_t k = 0; k < count; ++k)
        rc << kFirstId + int(k) << " " VEMTAR_BLOCK_RESOURCE_TYPE " " << RcString(BlockFileName(folder, k)) << "\n";
    return rc.str();
}

// Whether the outputs written with the digest are all there. The layout, the blocks and (for a
// compressed payload, whose blocks depend on the files' bytes) the resource script are written
// whenever the payload's digest changes, so they are current when the digest is.
bool WrittenWithDigestPresent(const Options& o) {
    if (!o.layout.empty() && !fs::exists(o.layout)) return false;
    if (!o.compressed) return true;
    std::ifstream rc(o.rc);
    if (!rc) return false;
    for (std::string line; std::getline(rc, line);) {
        const size_t open = line.find(" " VEMTAR_BLOCK_RESOURCE_TYPE " \"");
        if (open == std::string::npos) continue;
        const size_t from = line.find('"', open) + 1;
        if (!fs::exists(line.substr(from, line.rfind('"') - from))) return false;
    }
    return true;
}

PayloadOutputs MakeOutputs(const std::vector<std::string>& entries, const fs::path& root, const Options& o) {
    const bool compressed = o.compressed;
    const DefaultFolderRoom room = TightestDefaultFolderRoom(ToCodePage936(o.defaultDir), ToCodePage936(o.fallbackDir));
    PayloadOutputs out;
    std::ostringstream manifest, rc;
    manifest << "// Generated by make_payload from the product tree; edit the tree or its list instead.\n"
             << "#include \"engine/path_table.h\"\n\nnamespace {\nconst PathRecord kEntries[] = {\n";
    if (compressed)
        rc << "// Generated by make_payload: payload block k is resource " << kFirstId << " + k.\n";
    else
        rc << "// Generated by make_payload: payload file i is resource " << kFirstId << " + i.\n";
    rc << "LANGUAGE 0x04, 0x02\n";
    std::ostringstream sizes;
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string narrow = StoredPath(entries[i], room);
        out.longest = std::max(out.longest, narrow.size());
        manifest << "    " << CString(narrow) << ",\n";
        const fs::path file = root / entries[i];
        const uintmax_t size = fs::file_size(file);
        out.bytes += size;
        out.sizes.push_back(size);
        sizes << "    " << size << "ull,\n";
        if (size > 0 && !compressed) {
            rc << kFirstId + int(i) << " IVT " << RcString(file.string()) << "\n";
            ++out.resources;
        }
    }
    manifest << "};\n}  // namespace\n\n"
             << "const PathTable PayloadManifest = {" << entries.size() << ", kEntries};\n"
             << "const int kLongestPayloadPath = " << out.longest << ";\n"
             << "const uint64_t kPayloadTotalBytes = " << out.bytes << "ull;\n"
             << "const uint64_t kPayloadFileBytes[] = {\n" << sizes.str() << "};\n";
    out.manifest = manifest.str();
    out.rc = rc.str();
    out.files = entries.size();
    return out;
}

}  // namespace

void Fail(const std::string& message) {
    std::fprintf(stderr, "make_payload: %s\n", message.c_str());
    RemoveBuiltFrom();
    std::exit(1);
}

int main(int argc, char** argv) {
    const Options o = ParseOptions(argc, argv);
    gBuiltFrom = o.builtFrom;
    std::error_code error;
    if (!fs::is_directory(o.tree, error)) Fail(o.tree + ": no such folder");
    const fs::path root = fs::canonical(o.tree);
    const std::vector<std::string> walked = WalkProductTree(root.string());
    const std::vector<std::string> entries = o.list.empty() ? walked : ReadList(o.list);
    // The tree's own names first: a name Windows cannot hold is the tree's fault, not the list's.
    CheckWindowsNames(walked);
    CheckListAgainstTree(entries, walked, root);
    PayloadOutputs out = MakeOutputs(entries, root, o);
    // Before the resource compiler writes gigabytes that the link then cannot take.
    const std::string tooLarge = PayloadSizeProblem(out.bytes, o.imageBits);
    if (!tooLarge.empty()) Fail(tooLarge);
    // The form of the outputs is part of the digest: a tool that writes them otherwise (another
    // compression, another layout) rewrites them although the tree is the same.
    const std::string digest = PayloadDigest(root.string(), entries, o.digest + ".cache") +
                               (o.compressed ? "compression lzma" : "compression none") + ", layout " +
                               std::to_string(kLayoutForm) + "\n";

    if (FileHolds(o.manifest, out.manifest) && (o.compressed || FileHolds(o.rc, out.rc)) &&
        FileHolds(o.digest, digest) && WrittenWithDigestPresent(o))
        return 0;
    RemoveBuiltFrom();
    const std::vector<FileFacts> files = ReadFileFacts(root.string(), entries);
    std::vector<PayloadBlock> blocks;
    std::vector<WrittenBlock> written;
    if (o.compressed) {
        blocks = PartitionBlocks(files);
        fs::create_directories(o.blocks, error);
        written = WriteBlocks(root.string(), entries, blocks, o.blocks);
        out.rc += BlockResources(blocks.size(), fs::absolute(o.blocks).string());
        out.resources = int(blocks.size());
    }
    WriteIfDifferent(o.manifest, out.manifest);
    WriteIfDifferent(o.rc, out.rc);
    if (!o.layout.empty()) WriteIfDifferent(o.layout, LayoutSource(files, blocks, written));
    // Last: a digest that holds says that everything above is current.
    WriteIfDifferent(o.digest, digest);
    std::printf("make_payload: %zu files, %d resources%s, %llu bytes, longest path %zu bytes\n", out.files,
                out.resources, o.compressed ? " (compressed blocks)" : "", static_cast<unsigned long long>(out.bytes),
                out.longest);
    return 0;
}
