#pragma once

#include <cstddef>
#include <cstdint>

// The digest the build makes of every payload file and the installer checks before the file
// counts as written: the 64-bit xxHash (XXH64, seed 0) of the file's bytes. It is not a defence
// against a forger (whoever can change the payload can change its table too; the signature is
// that defence); it catches a damaged or cut download at several GB/s, so checking every byte
// costs little beside writing it. Pure: no Windows calls, built for the build tools as well.

// The digest of bytes given in pieces, in order, of any length.
class FileDigest {
public:
    FileDigest();
    void Add(const void* bytes, size_t length);
    uint64_t Value() const;

private:
    void AddStripe(const uint8_t* stripe);

    uint64_t lanes_[4];
    uint64_t total_ = 0;
    uint8_t pending_[32];
    size_t pendingLength_ = 0;
};

// The digest of bytes given at once.
uint64_t DigestOf(const void* bytes, size_t length);
