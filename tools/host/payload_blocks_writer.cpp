#include "payload_blocks_writer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cinttypes>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/file_digest.h"
#include "host_failure.h"
#include "written_output.h"

extern "C" {
#include "LzmaEnc.h"
}

namespace {

void* Allocate(void*, size_t size) {
    return std::malloc(size);
}
void Free(void*, void* address) {
    std::free(address);
}
ISzAlloc gHeap = {Allocate, Free};

// The encoder's settings: its best ratio (binary tree match finder, 64-byte fast bytes), one
// thread per block so that the bytes never depend on the machine.
CLzmaEncProps EncoderProps(uint64_t blockSize, uint32_t dictionary) {
    CLzmaEncProps props;
    LzmaEncProps_Init(&props);
    props.level = 9;
    props.dictSize = dictionary;
    props.reduceSize = blockSize < dictionary ? uint32_t(blockSize) : dictionary;
    props.lc = 3;
    props.lp = 0;
    props.pb = 2;
    props.algo = 1;
    props.fb = 64;
    props.btMode = 1;
    props.numHashBytes = 4;
    props.writeEndMark = 0;
    props.numThreads = 1;
    return props;
}

// The stored form is kept unless LZMA saves at least 1 part in kWorthCompressing.
constexpr uint64_t kWorthCompressing = 33;
constexpr uint64_t kLooksCompressedMinimum = 64 * 1024;
constexpr double kLooksCompressedBits = 7.9;

bool LooksCompressed(const std::string& bytes) {
    if (bytes.size() < kLooksCompressedMinimum) return false;
    std::array<uint64_t, 256> counts{};
    for (unsigned char c : bytes) ++counts[c];
    double bits = 0;
    for (uint64_t n : counts)
        if (n > 0) bits -= double(n) * std::log2(double(n) / double(bytes.size()));
    return bits / double(bytes.size()) >= kLooksCompressedBits;
}

std::string BlockInput(const std::string& root, const std::vector<std::string>& entries, const PayloadBlock& block) {
    std::string input;
    for (int32_t i = block.firstFile; i < block.firstFile + block.fileCount; ++i)
        input += ReadWhole(root + "/" + entries[size_t(i)]);
    return input;
}

// The blocks by the time they take, the longest first; equal ones in block order. LZMA's time
// follows the bits it decodes, its stream's size; a stored block is copied many times faster.
std::vector<size_t> DecodeOrder(const std::vector<WrittenBlock>& written) {
    std::vector<uint64_t> cost;
    for (const WrittenBlock& block : written) cost.push_back(block.stored ? block.storedSize / 16 : block.storedSize);
    std::vector<size_t> order(written.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return cost[a] > cost[b]; });
    return order;
}

}  // namespace

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail(path + ": cannot be read");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in && !in.eof()) Fail(path + ": cannot be read");
    return bytes.str();
}

std::string StoredForm(const std::string& input) {
    std::string out(kBlockHeaderSize, '\0');
    out[0] = char(kStoredBlockMark);
    return out + input;
}

std::string PackBlock(const std::string& input, uint32_t dictionary, const std::string& what) {
    const CLzmaEncProps props = EncoderProps(input.size(), dictionary);
    // Incompressible input grows by a little; this bound holds with room to spare.
    std::string out(kBlockHeaderSize + input.size() + input.size() / 64 + 4096, '\0');
    SizeT propsSize = kBlockHeaderSize;
    SizeT streamSize = out.size() - kBlockHeaderSize;
    const SRes result = LzmaEncode(reinterpret_cast<Byte*>(&out[kBlockHeaderSize]), &streamSize,
                                   reinterpret_cast<const Byte*>(input.data()), input.size(), &props,
                                   reinterpret_cast<Byte*>(&out[0]), &propsSize, 0, nullptr, &gHeap, &gHeap);
    if (result != SZ_OK || propsSize != kBlockHeaderSize)
        Fail(what + ": the encoder failed (" + std::to_string(result) + ")");
    out.resize(kBlockHeaderSize + streamSize);
    if (streamSize > input.size() - input.size() / kWorthCompressing) return StoredForm(input);
    return out;
}

std::vector<FileFacts> ReadFileFacts(const std::string& root, const std::vector<std::string>& entries) {
    std::vector<FileFacts> files;
    for (const std::string& entry : entries) {
        const std::string bytes = ReadWhole(root + "/" + entry);
        files.push_back({bytes.size(), DigestOf(bytes.data(), bytes.size()), LooksCompressed(bytes)});
    }
    return files;
}

std::vector<PayloadBlock> PartitionBlocks(const std::vector<FileFacts>& files) {
    std::vector<PayloadBlock> blocks;
    uint64_t filled = 0;
    bool compressedKind = false;
    for (size_t i = 0; i < files.size(); ++i) {
        const bool full = filled > 0 && filled + files[i].size > kBlockTarget;
        if (blocks.empty() || full || files[i].looksCompressed != compressedKind) {
            blocks.push_back({int32_t(i), 0});
            filled = 0;
            compressedKind = files[i].looksCompressed;
        }
        ++blocks.back().fileCount;
        filled += files[i].size;
    }
    return blocks;
}

std::string BlockFileName(const std::string& folder, size_t block) {
    char name[32];
    std::snprintf(name, sizeof name, "/block%04zu.lzb", block);
    return folder + name;
}

std::vector<WrittenBlock> WriteBlocks(const std::string& root, const std::vector<std::string>& entries,
                                      const std::vector<PayloadBlock>& blocks, const std::string& folder) {
    std::vector<WrittenBlock> written(blocks.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t k; (k = next++) < blocks.size();) {
            const std::string name = BlockFileName(folder, k);
            const std::string packed = PackBlock(BlockInput(root, entries, blocks[k]), kMaxBlockDictionary, name);
            written[k] = {packed.size(), uint8_t(packed[0]) == kStoredBlockMark};
            WriteIfDifferent(name, packed);
        }
    };
    const size_t threads = std::max<size_t>(1, std::min<size_t>(std::thread::hardware_concurrency(), blocks.size()));
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& thread : pool) thread.join();
    return written;
}

std::string LayoutSource(const std::vector<FileFacts>& files, const std::vector<PayloadBlock>& blocks,
                         const std::vector<WrittenBlock>& written) {
    std::ostringstream out;
    out << "// Generated by make_payload from the product tree; edit the tree or its list instead.\n"
        << "#include \"engine/payload_block_format.h\"\n\n"
        << "const uint64_t kPayloadFileDigests[] = {\n";
    for (const FileFacts& file : files) {
        char line[40];
        std::snprintf(line, sizeof line, "    0x%016" PRIx64 "ull,\n", file.digest);
        out << line;
    }
    out << "};\n\n";
    if (blocks.empty()) {
        out << "const PayloadBlockTable PayloadBlocks = {0, nullptr, nullptr};\n";
        return out.str();
    }
    out << "namespace {\nconst PayloadBlock kBlocks[] = {\n";
    for (const PayloadBlock& block : blocks) out << "    {" << block.firstFile << ", " << block.fileCount << "},\n";
    out << "};\nconst int32_t kDecodeOrder[] = {";
    for (size_t k : DecodeOrder(written)) out << k << ", ";
    out << "};\n}  // namespace\n\nconst PayloadBlockTable PayloadBlocks = {" << blocks.size()
        << ", kBlocks, kDecodeOrder};\n";
    return out.str();
}
