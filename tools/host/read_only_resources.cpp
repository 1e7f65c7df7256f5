// Marks a linked program's resource section read-only and sets the image checksum that goes with
// it. The linker marks .rsrc writable; the program only reads its resources, and under Wine a
// writable section of a mapped image makes every process the installer starts copy the page
// tables of the payload it has touched. Two fields change in place: the section's flags and the
// checksum, computed first over the whole file as it will be. Running it again changes nothing.
//   read_only_resources PROGRAM.exe
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kMemWrite = 0x80000000u;   // IMAGE_SCN_MEM_WRITE
constexpr size_t kChecksumOffset = 64;         // in the optional header, PE32 and PE32+ alike
constexpr size_t kSectionHeaderSize = 40;
constexpr size_t kCharacteristicsOffset = 36;  // in a section header
constexpr size_t kChunk = 1 << 20;

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "read_only_resources: %s\n", message.c_str());
    std::exit(1);
}

uint32_t Read32(const std::vector<unsigned char>& bytes, size_t at) {
    if (at + 4 > bytes.size()) Fail("the headers end early");
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

uint16_t Read16(const std::vector<unsigned char>& bytes, size_t at) {
    if (at + 2 > bytes.size()) Fail("the headers end early");
    return uint16_t(bytes[at] | bytes[at + 1] << 8);
}

void Write32(unsigned char* to, uint32_t value) {
    for (int i = 0; i < 4; ++i) to[i] = static_cast<unsigned char>(value >> (8 * i));
}

struct Places {
    size_t checksum;         // file offset of the checksum field
    size_t characteristics;  // file offset of .rsrc's flags
    uint32_t flags;          // .rsrc's flags as they should be
};

Places FindPlaces(const std::vector<unsigned char>& head) {
    if (head.size() < 64 || head[0] != 'M' || head[1] != 'Z') Fail("not a PE file");
    const size_t pe = Read32(head, 0x3C);
    if (Read32(head, pe) != 0x00004550u) Fail("no PE signature");
    const size_t coff = pe + 4;
    const uint16_t sections = Read16(head, coff + 2);
    const uint16_t optionalSize = Read16(head, coff + 16);
    const size_t optional = coff + 20;
    const size_t table = optional + optionalSize;
    for (uint16_t i = 0; i < sections; ++i) {
        const size_t header = table + i * kSectionHeaderSize;
        if (header + kSectionHeaderSize > head.size()) Fail("the section table ends early");
        if (std::memcmp(&head[header], ".rsrc\0\0\0", 8) != 0) continue;
        const size_t at = header + kCharacteristicsOffset;
        return Places{optional + kChecksumOffset, at, Read32(head, at) & ~kMemWrite};
    }
    Fail("no .rsrc section");
}

// The image checksum: 16-bit words summed with their carries folded back, the checksum field
// itself left out, then the file's length added.
uint32_t Checksum(std::FILE* file, const Places& places) {
    std::vector<unsigned char> chunk(kChunk);
    uint64_t sum = 0, length = 0;
    for (;;) {
        const size_t got = std::fread(chunk.data(), 1, kChunk, file);
        if (got == 0) break;
        for (size_t field : {places.characteristics, places.checksum}) {
            if (field < length || field >= length + got) continue;
            if (field + 4 > length + got) Fail("a header field crosses a read");  // never: chunks are 1 MiB
            Write32(&chunk[field - length], field == places.checksum ? 0 : places.flags);
        }
        for (size_t i = 0; i < got; i += 2) {
            sum += chunk[i] | (i + 1 < got ? chunk[i + 1] << 8 : 0);
            sum = (sum & 0xFFFF) + (sum >> 16);
        }
        length += got;
        if (got < kChunk) break;
    }
    if (std::ferror(file)) Fail("read error");
    sum = (sum & 0xFFFF) + (sum >> 16);
    return uint32_t(sum + length);
}

void WriteAt(std::FILE* file, size_t at, uint32_t value) {
    unsigned char bytes[4];
    Write32(bytes, value);
    if (std::fseek(file, long(at), SEEK_SET) != 0 || std::fwrite(bytes, 1, 4, file) != 4) Fail("write error");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) Fail("usage: read_only_resources PROGRAM.exe");
    std::FILE* file = std::fopen(argv[1], "r+b");
    if (!file) Fail(std::string(argv[1]) + ": cannot open");
    std::vector<unsigned char> head(4096);
    head.resize(std::fread(head.data(), 1, head.size(), file));
    const Places places = FindPlaces(head);
    std::rewind(file);
    const uint32_t checksum = Checksum(file, places);
    WriteAt(file, places.characteristics, places.flags);
    WriteAt(file, places.checksum, checksum);
    if (std::fclose(file) != 0) Fail("write error");
    return 0;
}
