// Packs files into one payload block, as make_payload does, for the decoder's tests: the tests
// decode what the build's own encoder wrote, with a dictionary small enough to wrap.
//
//   pack_blocks --out BLOCK [--dictionary BYTES | --stored] FILE...
// --stored writes the stored form, whatever LZMA would save.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host_failure.h"
#include "payload_blocks_writer.h"
#include "written_output.h"

void Fail(const std::string& message) {
    std::fprintf(stderr, "pack_blocks: %s\n", message.c_str());
    std::exit(1);
}

int main(int argc, char** argv) {
    std::string out;
    uint32_t dictionary = kMaxBlockDictionary;
    std::vector<std::string> files;
    bool stored = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--stored") {
            stored = true;
        } else if ((arg == "--out" || arg == "--dictionary") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--out")
                out = value;
            else
                dictionary = uint32_t(std::strtoul(value.c_str(), nullptr, 0));
        } else {
            files.push_back(arg);
        }
    }
    if (out.empty() || files.empty() || dictionary < 4096 || dictionary > kMaxBlockDictionary)
        Fail("usage: pack_blocks --out BLOCK [--dictionary 4096..8388608 | --stored] FILE...");
    std::string input;
    for (const std::string& file : files) input += ReadWhole(file);
    WriteIfDifferent(out, stored ? StoredForm(input) : PackBlock(input, dictionary, out));
    return 0;
}
