#include "engine/file_digest.h"

#include <cstring>

namespace {

constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;
constexpr uint64_t kPrime3 = 0x165667B19E3779F9ull;
constexpr uint64_t kPrime4 = 0x85EBCA77C2B2AE63ull;
constexpr uint64_t kPrime5 = 0x27D4EB2F165667C5ull;
constexpr size_t kStripe = 32;

uint64_t RotateLeft(uint64_t value, int bits) {
    return (value << bits) | (value >> (64 - bits));
}

// The words are little-endian, which every machine that builds or runs this is (x86); memcpy
// reads them at any alignment in one load.
uint64_t Read64(const uint8_t* p) {
    uint64_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

uint32_t Read32(const uint8_t* p) {
    uint32_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

uint64_t Round(uint64_t lane, uint64_t input) {
    lane += input * kPrime2;
    return RotateLeft(lane, 31) * kPrime1;
}

uint64_t MergeLane(uint64_t hash, uint64_t lane) {
    hash ^= Round(0, lane);
    return hash * kPrime1 + kPrime4;
}

uint64_t Avalanche(uint64_t hash) {
    hash ^= hash >> 33;
    hash *= kPrime2;
    hash ^= hash >> 29;
    hash *= kPrime3;
    return hash ^ (hash >> 32);
}

}  // namespace

FileDigest::FileDigest() : lanes_{kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1} {}

void FileDigest::AddStripe(const uint8_t* stripe) {
    for (int lane = 0; lane < 4; ++lane) lanes_[lane] = Round(lanes_[lane], Read64(stripe + 8 * lane));
}

void FileDigest::Add(const void* bytes, size_t length) {
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    total_ += length;
    if (pendingLength_ > 0) {
        const size_t take = length < kStripe - pendingLength_ ? length : kStripe - pendingLength_;
        std::memcpy(pending_ + pendingLength_, p, take);
        pendingLength_ += take;
        p += take;
        length -= take;
        if (pendingLength_ < kStripe) return;
        AddStripe(pending_);
        pendingLength_ = 0;
    }
    for (; length >= kStripe; p += kStripe, length -= kStripe) AddStripe(p);
    std::memcpy(pending_, p, length);
    pendingLength_ = length;
}

uint64_t FileDigest::Value() const {
    uint64_t hash;
    if (total_ >= kStripe) {
        hash =
            RotateLeft(lanes_[0], 1) + RotateLeft(lanes_[1], 7) + RotateLeft(lanes_[2], 12) + RotateLeft(lanes_[3], 18);
        for (uint64_t lane : lanes_) hash = MergeLane(hash, lane);
    } else {
        hash = kPrime5;
    }
    hash += total_;
    const uint8_t* p = pending_;
    size_t left = pendingLength_;
    for (; left >= 8; p += 8, left -= 8) hash = RotateLeft(hash ^ Round(0, Read64(p)), 27) * kPrime1 + kPrime4;
    if (left >= 4) {
        hash = RotateLeft(hash ^ (uint64_t(Read32(p)) * kPrime1), 23) * kPrime2 + kPrime3;
        p += 4;
        left -= 4;
    }
    for (; left > 0; ++p, --left) hash = RotateLeft(hash ^ (*p * kPrime5), 11) * kPrime1;
    return Avalanche(hash);
}

uint64_t DigestOf(const void* bytes, size_t length) {
    FileDigest digest;
    digest.Add(bytes, length);
    return digest.Value();
}
