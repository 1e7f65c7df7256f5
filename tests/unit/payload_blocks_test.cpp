// The payload's digest and the decoder of its compressed blocks, against blocks the build's own
// encoder wrote (tools/host/pack_blocks): the files come out whole and in order, and a damaged,
// cut or mismatching block never lets a file count as written with other bytes than its own.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "engine/file_digest.h"
#include "engine/path_table.h"
#include "engine/payload_block_reader.h"
#include "engine/payload_blocks.h"

namespace {

// The test program's resources (tests/CMakeLists.txt): the packed files as they are, and the same
// files as one block three times: with a dictionary smaller than the block (it wraps), with the
// build's own, and in the stored form (the files' bytes as they are).
constexpr WORD kFirstFileId = 7100;
constexpr WORD kSmallDictionaryBlockId = 7200;
constexpr WORD kBuildDictionaryBlockId = 7201;
constexpr WORD kStoredBlockId = 7202;
constexpr int32_t kFileCount = VEMTAR_TEST_BLOCK_FILES;

std::string Resource(WORD id, const wchar_t* type) {
    HMODULE self = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(self, MAKEINTRESOURCEW(id), type);
    if (!found) return std::string();
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(self, found)));
    return std::string(bytes, SizeofResource(self, found));
}

struct Packed {
    std::vector<std::string> files;
    std::vector<uint64_t> sizes, digests;
};

Packed PackedFiles() {
    Packed packed;
    for (int32_t i = 0; i < kFileCount; ++i) {
        // An empty file has no resource.
        packed.files.push_back(Resource(WORD(kFirstFileId + i), MAKEINTRESOURCEW(10)));
        packed.sizes.push_back(packed.files.back().size());
        packed.digests.push_back(DigestOf(packed.files.back().data(), packed.files.back().size()));
    }
    return packed;
}

// What the decoder told, per file, checked against the rules of the sink as it goes.
struct Recording {
    std::vector<std::string> bytes;
    std::vector<int> starts, finishes;
    std::vector<DWORD> results;
    std::vector<std::string> order;  // "s3", "f3": the calls of start and finish in order
    bool bytesOutsideAFile = false;
    int32_t current = -1;
};

void OnStart(void* context, int32_t file) {
    Recording& r = *static_cast<Recording*>(context);
    ++r.starts[size_t(file)];
    r.current = file;
    r.order.push_back("s" + std::to_string(file));
}

void OnBytes(void* context, int32_t file, const uint8_t* data, size_t length) {
    Recording& r = *static_cast<Recording*>(context);
    if (file != r.current || length == 0) r.bytesOutsideAFile = true;
    r.bytes[size_t(file)].append(reinterpret_cast<const char*>(data), length);
}

void OnFinish(void* context, int32_t file, DWORD result) {
    Recording& r = *static_cast<Recording*>(context);
    ++r.finishes[size_t(file)];
    r.results[size_t(file)] = result;
    if (r.current == file) r.current = -1;
    r.order.push_back("f" + std::to_string(file));
}

struct Decoded {
    DWORD result;
    Recording recording;
};

Decoded Decode(const std::string& stored, const Packed& packed, const std::vector<uint64_t>& digests) {
    Decoded decoded;
    Recording& r = decoded.recording;
    r.bytes.resize(size_t(kFileCount));
    r.starts.assign(size_t(kFileCount), 0);
    r.finishes.assign(size_t(kFileCount), 0);
    r.results.assign(size_t(kFileCount), 0xFFFFFFFF);
    const EncodedBlock block = {reinterpret_cast<const uint8_t*>(stored.data()),
                                stored.size(),
                                0,
                                kFileCount,
                                packed.sizes.data(),
                                digests.data()};
    const BlockFileSink sink = {&r, OnStart, OnBytes, OnFinish};
    decoded.result = DecodeBlock(block, sink);
    return decoded;
}

// What holds for every decoding, whole or not: each file is finished exactly once, in order; bytes
// go only to the file started last; a file that counts as written holds exactly its own bytes.
void ExpectSinkRules(const Decoded& decoded, const Packed& packed) {
    const Recording& r = decoded.recording;
    EXPECT_FALSE(r.bytesOutsideAFile);
    int32_t lastFinished = -1;
    for (const std::string& call : r.order) {
        if (call[0] != 'f') continue;
        EXPECT_EQ(std::stoi(call.substr(1)), lastFinished + 1) << "files finish in manifest order";
        lastFinished = std::stoi(call.substr(1));
    }
    for (int32_t i = 0; i < kFileCount; ++i) {
        const size_t f = size_t(i);
        EXPECT_EQ(r.finishes[f], 1) << "file " << i;
        EXPECT_LE(r.starts[f], 1) << "file " << i;
        if (r.results[f] == 0) {
            EXPECT_EQ(r.starts[f], 1) << "file " << i;
            EXPECT_TRUE(r.bytes[f] == packed.files[f]) << "file " << i << " counts as written with other bytes";
        } else {
            EXPECT_EQ(r.results[f], DWORD(ERROR_CRC)) << "file " << i;
        }
    }
}

TEST(FileDigest, MatchesTheAlgorithmsReferenceValues) {
    // XXH64 with seed 0, as the algorithm's reference implementation (libxxhash 0.8.1) gives them;
    // the 768 bytes are 0, 1, ... 255 three times, long enough for the four-lane stripes.
    std::string counting;
    for (int i = 0; i < 768; ++i) counting += char(i & 0xFF);
    const struct {
        std::string bytes;
        uint64_t digest;
    } cases[] = {
        {"", 0xEF46DB3751D8E999ull},
        {"a", 0xD24EC4F1A98C6E5Bull},
        {"abc", 0x44BC2CF5AD770999ull},
        {counting, 0x8E03C838C596036Full},
    };
    for (const auto& c : cases) EXPECT_EQ(DigestOf(c.bytes.data(), c.bytes.size()), c.digest) << c.bytes.size();
}

TEST(FileDigest, PiecesOfAnyLengthGiveTheWholesDigest) {
    std::string bytes;
    for (int i = 0; i < 1000; ++i) bytes += char((i * 131 + 7) & 0xFF);
    for (size_t length : {size_t(0), size_t(5), size_t(31), size_t(32), size_t(33), size_t(100), size_t(1000)}) {
        for (size_t piece : {size_t(1), size_t(7), size_t(32), size_t(45)}) {
            FileDigest digest;
            for (size_t at = 0; at < length; at += piece) digest.Add(bytes.data() + at, std::min(piece, length - at));
            EXPECT_EQ(digest.Value(), DigestOf(bytes.data(), length)) << length << " in pieces of " << piece;
        }
    }
}

TEST(DecodeBlock, EveryFileComesOutWholeInOrder) {
    const Packed packed = PackedFiles();
    ASSERT_GE(kFileCount, 4);
    for (WORD id : {kSmallDictionaryBlockId, kBuildDictionaryBlockId, kStoredBlockId}) {
        const std::string stored = Resource(id, L"IVZ");
        ASSERT_GT(stored.size(), kBlockHeaderSize) << id;
        const Decoded decoded = Decode(stored, packed, packed.digests);
        EXPECT_EQ(decoded.result, 0u) << id;
        ExpectSinkRules(decoded, packed);
        for (int32_t i = 0; i < kFileCount; ++i) {
            EXPECT_EQ(decoded.recording.results[size_t(i)], 0u) << id << " file " << i;
            EXPECT_EQ(decoded.recording.starts[size_t(i)], 1) << id << " file " << i;
        }
        // Each file is started, given its bytes and finished before the next is started.
        for (int32_t i = 0; i < kFileCount; ++i) {
            EXPECT_EQ(decoded.recording.order[size_t(2 * i)], "s" + std::to_string(i));
            EXPECT_EQ(decoded.recording.order[size_t(2 * i + 1)], "f" + std::to_string(i));
        }
    }
}

std::string WithFirstByte(std::string bytes, int first) {
    bytes[0] = char(first);
    return bytes;
}

// Every case on an LZMA block and on a stored one.
void ExpectDamageFails(WORD id, const Packed& packed) {
    SCOPED_TRACE(id);
    const std::string whole = Resource(id, L"IVZ");
    ASSERT_GT(whole.size(), 1000u);
    auto damaged = [&](size_t at, size_t length) {
        std::string bytes = whole;
        for (size_t i = at; i < at + length && i < bytes.size(); ++i) bytes[i] = char(bytes[i] ^ 0x5A);
        return bytes;
    };
    const struct {
        const char* what;
        std::string stored;
    } cases[] = {
        {"64 bytes flipped in the middle", damaged(whole.size() / 2, 64)},
        {"one byte flipped near the start", damaged(kBlockHeaderSize + 20, 1)},
        {"the last byte flipped", damaged(whole.size() - 1, 1)},
        {"the first header byte damaged", damaged(0, 1)},
        {"the last header byte damaged (for LZMA: a dictionary larger than any build makes)", damaged(4, 1)},
        {"a model larger than any build makes (for LZMA: lc 8, lp 4, pb 0)", WithFirstByte(whole, (0 * 5 + 4) * 9 + 8)},
        {"cut to half", whole.substr(0, whole.size() / 2)},
        {"one byte short", whole.substr(0, whole.size() - 1)},
        {"the header only", whole.substr(0, kBlockHeaderSize)},
        {"shorter than the header", whole.substr(0, 3)},
        {"a byte after the end", whole + '\0'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Decoded decoded = Decode(c.stored, packed, packed.digests);
        EXPECT_EQ(decoded.result, DWORD(ERROR_CRC));
        ExpectSinkRules(decoded, packed);
    }
}

TEST(DecodeBlock, DamagedOrCutBlocksLetNoWrongFileCountAsWritten) {
    const Packed packed = PackedFiles();
    ExpectDamageFails(kSmallDictionaryBlockId, packed);
    ExpectDamageFails(kStoredBlockId, packed);
}

TEST(DecodeBlock, ADigestMismatchFailsThatFileAlone) {
    const Packed packed = PackedFiles();
    for (WORD id : {kSmallDictionaryBlockId, kStoredBlockId}) {
        const std::string stored = Resource(id, L"IVZ");
        for (int32_t wrong : {int32_t(0), int32_t(1), kFileCount - 1}) {
            std::vector<uint64_t> digests = packed.digests;
            digests[size_t(wrong)] ^= 1;
            const Decoded decoded = Decode(stored, packed, digests);
            EXPECT_EQ(decoded.result, DWORD(ERROR_CRC)) << wrong;
            for (int32_t i = 0; i < kFileCount; ++i)
                EXPECT_EQ(decoded.recording.results[size_t(i)], i == wrong ? DWORD(ERROR_CRC) : 0u)
                    << wrong << " " << i;
            // The stream goes on: the files after it still come out whole.
            for (int32_t i = wrong + 1; i < kFileCount; ++i)
                EXPECT_TRUE(decoded.recording.bytes[size_t(i)] == packed.files[size_t(i)]) << wrong << " " << i;
        }
    }
}

// The edition this program is built with (the sample edition's files are stored): without its
// files' bytes here, its files of no bytes show that the digest table lines up with the manifest.
TEST(PayloadFileMatchesDigest, TheEditionsDigestsLineUpWithItsManifest) {
    int32_t empty = 0;
    for (int32_t i = 0; i < PayloadManifest.count; ++i) {
        EXPECT_EQ(PayloadFileMatchesDigest(i, "", 0), kPayloadFileBytes[i] == 0) << PayloadManifest.entries[i];
        if (kPayloadFileBytes[i] == 0) ++empty;
    }
    EXPECT_FALSE(PayloadFileMatchesDigest(-1, "", 0));
    EXPECT_FALSE(PayloadFileMatchesDigest(PayloadManifest.count, "", 0));
    if (empty == 0) GTEST_SKIP() << "this edition has no file of no bytes to check the table with";
}

}  // namespace
