// Writes the product tree of the sample edition from its table (sample/edition/tree.txt).
// Same table and programs in, same bytes out: random files come from a generator seeded by
// their path, text files from a fixed pattern.
//
//   make_sample_tree TABLE OUT_DIR PROGRAM PROGRAM64 ENCODER LIST_OUT
//
// PROGRAM is the stand-in copied to every ".exe" entry, PROGRAM64 the one copied to the
// 64-bit icon-animation program, ENCODER the stand-in encoder library. LIST_OUT receives the
// entries in payload order, one relative path a line, for the payload tool.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// The size matters only to the kinds "random" and "text", but ReadTable demands a number in that
// column for every entry.
struct Entry {
    std::string kind;
    uint64_t size = 0;
    std::string path;
};

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "make_sample_tree: %s\n", message.c_str());
    std::exit(1);
}

// Fields are split at white space, so a path cannot contain a space. Blank lines and lines
// starting with '#' are skipped but still counted, which keeps the line number in the error
// message right.
std::vector<Entry> ReadTable(const char* tablePath) {
    std::ifstream in(tablePath);
    if (!in) Fail(std::string("cannot read ") + tablePath);
    std::vector<Entry> entries;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Entry e;
        if (!(fields >> e.kind >> e.size >> e.path))
            Fail(std::string(tablePath) + ":" + std::to_string(lineNo) + ": expected KIND SIZE PATH");
        entries.push_back(e);
    }
    return entries;
}

// mkdir makes one level at a time, so the folders are made from the outside in: "a/b/c.txt" gives
// root/a, then root/a/b. The root itself must exist already. EEXIST is no error because entries
// share folders.
void MakeParents(const std::string& root, const std::string& relative) {
    for (size_t i = relative.find('/'); i != std::string::npos; i = relative.find('/', i + 1)) {
        std::string dir = root + "/" + relative.substr(0, i);
        if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) Fail("cannot create " + dir);
    }
}

std::vector<char> ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail("cannot read " + path);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

uint64_t SeedFromPath(const std::string& path) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    // The unsigned char keeps bytes above 0x7F from being sign-extended into the upper bits of the
    // hash.
    for (unsigned char c : path) h = (h ^ c) * 1099511628211ull;
    return h;
}

// The content depends on path and size alone, so reordering the table changes no file. A larger
// size under the same path only appends to the same beginning.
std::vector<char> RandomBytes(const std::string& path, uint64_t size) {
    std::vector<char> bytes(size);
    uint64_t state = SeedFromPath(path);
    for (uint64_t i = 0; i < size; i += 8) {
        state += 0x9e3779b97f4a7c15ull;  // splitmix64
        uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        z ^= z >> 31;
        // Bytes are taken by shifting, lowest first, so the host's byte order does not matter.
        // With size 10 the second round writes just two bytes.
        for (uint64_t k = 0; k < 8 && i + k < size; ++k) bytes[i + k] = char(z >> (8 * k));
    }
    return bytes;
}

// Adds whole lines until the size is reached, then cuts to exactly that size, possibly in mid-line
// or even inside the header. The first values are 0, 7919 and 5831 (15838 mod 10007).
std::vector<char> TextBytes(const std::string& path, uint64_t size) {
    std::string text = "; " + path + " - sample edition\r\n[settings]\r\n";
    for (int n = 0; text.size() < size; ++n)
        text += "option_" + std::to_string(n) + "=" + std::to_string((n * 7919) % 10007) + "\r\n";
    text.resize(size);
    return std::vector<char>(text.begin(), text.end());
}

void WriteFile(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) Fail("cannot write " + path);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) Fail("short write to " + path);
}

bool EndsWith(const std::string& s, const char* tail) {
    // The length check comes first because s.size() - n would wrap around for a string shorter
    // than the tail.
    size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) Fail("usage: make_sample_tree TABLE OUT_DIR PROGRAM PROGRAM64 ENCODER LIST_OUT");
    const std::string outDir = argv[2];
    const std::vector<char> program = ReadWhole(argv[3]);
    const std::vector<char> program64 = ReadWhole(argv[4]);
    const std::vector<char> encoder = ReadWhole(argv[5]);

    if (mkdir(outDir.c_str(), 0755) != 0 && errno != EEXIST) Fail("cannot create " + outDir);
    std::ofstream list(argv[6], std::ios::trunc);
    if (!list) Fail(std::string("cannot write ") + argv[6]);

    for (const Entry& e : ReadTable(argv[1])) {
        std::vector<char> bytes;
        if (e.kind == "program") {
            if (!EndsWith(e.path, ".exe")) Fail(e.path + ": a program must end in .exe");
            // The choice rests on the name's ending alone: "a64.exe" gets program64, "a.exe" gets
            // program.
            bytes = EndsWith(e.path, "64.exe") ? program64 : program;
        } else if (e.kind == "encoder") {
            bytes = encoder;
        } else if (e.kind == "random") {
            bytes = RandomBytes(e.path, e.size);
        } else if (e.kind == "text") {
            bytes = TextBytes(e.path, e.size);
        } else if (e.kind != "empty") {
            Fail(e.path + ": unknown kind " + e.kind);
        }
        // Opening a file for writing creates no folders, so they must exist before WriteFile runs.
        MakeParents(outDir, e.path);
        WriteFile(outDir + "/" + e.path, bytes);
        list << e.path << "\n";
    }
    return 0;
}
