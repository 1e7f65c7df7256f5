#include "payload_blocks_writer.h"

#include <algorithm>
#include <atomic>
#include <cinttypes>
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

void* Allocate(void*, size_t size) { return std::malloc(size); }
void Free(void*, void* address) { std::free(address); }
ISzAlloc gHeap = {Allocate, Free};

}  // namespace

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail(path + ": cannot be read");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in && !in.eof()) Fail(path + ": cannot be read");
    return bytes.str();
}

namespace {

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

}  // namespace

std::string CompressBlock(const std::string& input, uint32_t dictionary, const std::string& what) {
    const CLzmaEncProps props = EncoderProps(input.size(), dictionary);
    // Incompressible input grows by a little; this bound holds with room to spare.
    std::string out(kBlockHeaderSize + input.size() + input.size() / 64 + 4096, '\0');
    SizeT propsSize = kBlockHeaderSize;
    SizeT streamSize = out.size() - kBlockHeaderSize;
    const SRes result = LzmaEncode(reinterpret_cast<Byte*>(&out[kBlockHeaderSize]), &streamSize,
                                   reinterpret_cast<const Byte*>(input.data()), input.size(), &props,
                                   reinterpret_cast<Byte*>(&out[0]), &propsSize, 0, nullptr, &gHeap, &gHeap);
    if (result != SZ_OK || propsSize != kBlockHeaderSize) Fail(what + ": the encoder failed (" + std::to_string(result) + ")");
    out.resize(kBlockHeaderSize + streamSize);
    return out;
}

namespace {

std::string BlockInput(const std::string& root, const std::vector<std::string>& entries, const PayloadBlock& block) {
    std::string input;
    for (int32_t i = block.firstFile; i < block.firstFile + block.fileCount; ++i)
        input += ReadWhole(root + "/" + entries[size_t(i)]);
    return input;
}

}  // namespace

std::vector<uint64_t> FileDigests(const std::string& root, const std::vector<std::string>& entries) {
    std::vector<uint64_t> digests;
    for (const std::string& entry : entries) {
        const std::string bytes = ReadWhole(root + "/" + entry);
        digests.push_back(DigestOf(bytes.data(), bytes.size()));
    }
    return digests;
}

std::vector<PayloadBlock> PartitionBlocks(const std::vector<uint64_t>& sizes) {
    std::vector<PayloadBlock> blocks;
    uint64_t filled = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
        if (blocks.empty() || (filled > 0 && filled + sizes[i] > kBlockTarget)) {
            blocks.push_back({int32_t(i), 0});
            filled = 0;
        }
        ++blocks.back().fileCount;
        filled += sizes[i];
    }
    return blocks;
}

std::string BlockFileName(const std::string& folder, size_t block) {
    char name[32];
    std::snprintf(name, sizeof name, "/block%04zu.lzb", block);
    return folder + name;
}

void WriteBlocks(const std::string& root, const std::vector<std::string>& entries,
                 const std::vector<PayloadBlock>& blocks, const std::string& folder) {
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t k; (k = next++) < blocks.size();) {
            const std::string name = BlockFileName(folder, k);
            WriteIfDifferent(name, CompressBlock(BlockInput(root, entries, blocks[k]), kMaxBlockDictionary, name));
        }
    };
    const size_t threads = std::max<size_t>(1, std::min<size_t>(std::thread::hardware_concurrency(), blocks.size()));
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& thread : pool) thread.join();
}

// The blocks by their bytes, the largest first; equal ones in block order.
std::vector<size_t> DecodeOrder(const std::vector<uint64_t>& sizes, const std::vector<PayloadBlock>& blocks) {
    std::vector<uint64_t> bytes;
    for (const PayloadBlock& block : blocks) {
        uint64_t total = 0;
        for (int32_t i = block.firstFile; i < block.firstFile + block.fileCount; ++i) total += sizes[size_t(i)];
        bytes.push_back(total);
    }
    std::vector<size_t> order(blocks.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return bytes[a] > bytes[b]; });
    return order;
}

std::string LayoutSource(const std::vector<uint64_t>& digests, const std::vector<uint64_t>& sizes,
                         const std::vector<PayloadBlock>& blocks) {
    std::ostringstream out;
    out << "// Generated by make_payload from the product tree; edit the tree or its list instead.\n"
        << "#include \"engine/payload_block_format.h\"\n\n"
        << "const uint64_t kPayloadFileDigests[] = {\n";
    for (uint64_t digest : digests) {
        char line[40];
        std::snprintf(line, sizeof line, "    0x%016" PRIx64 "ull,\n", digest);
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
    for (size_t k : DecodeOrder(sizes, blocks)) out << k << ", ";
    out << "};\n}  // namespace\n\nconst PayloadBlockTable PayloadBlocks = {" << blocks.size()
        << ", kBlocks, kDecodeOrder};\n";
    return out.str();
}
