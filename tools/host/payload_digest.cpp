#include "payload_digest.h"

#include <sys/stat.h>

#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>

#include "host_failure.h"
#include "written_output.h"

namespace {

// What the file system says of a file; a cached hash serves while all of it is the same.
struct FileFacts {
    uint64_t device = 0, inode = 0, size = 0;
    int64_t modifiedNs = 0, changedNs = 0;

    bool operator==(const FileFacts& o) const {
        return device == o.device && inode == o.inode && size == o.size && modifiedNs == o.modifiedNs &&
               changedNs == o.changedNs;
    }
};

struct CachedHash {
    FileFacts facts;
    uint64_t hash = 0;
};

int64_t Nanoseconds(const timespec& t) { return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; }

FileFacts FactsOf(const std::string& path) {
    struct stat s;
    if (lstat(path.c_str(), &s) != 0) Fail(path + ": cannot be read");
    return {uint64_t(s.st_dev), uint64_t(s.st_ino), uint64_t(s.st_size), Nanoseconds(s.st_mtim),
            Nanoseconds(s.st_ctim)};
}

// 64-bit FNV-1a over the file's bytes and its size.
uint64_t HashFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) Fail(path + ": cannot be read");
    uint64_t hash = 0xcbf29ce484222325ull;
    static char buffer[1 << 20];
    uint64_t total = 0;
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
        total += got;
        for (size_t i = 0; i < got; ++i) hash = (hash ^ static_cast<unsigned char>(buffer[i])) * 0x100000001b3ull;
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) Fail(path + ": cannot be read");
    for (int i = 0; i < 8; ++i) hash = (hash ^ ((total >> (8 * i)) & 0xff)) * 0x100000001b3ull;
    return hash;
}

// One line a file: the facts, the hash, the path (last: it may hold spaces).
std::map<std::string, CachedHash> ReadCache(const std::string& cachePath) {
    std::map<std::string, CachedHash> cache;
    std::ifstream in(cachePath);
    std::string line;
    while (std::getline(in, line)) {
        CachedHash c;
        int pathAt = 0;
        if (std::sscanf(line.c_str(), "%" SCNu64 " %" SCNu64 " %" SCNu64 " %" SCNd64 " %" SCNd64 " %" SCNx64 " %n",
                        &c.facts.device, &c.facts.inode, &c.facts.size, &c.facts.modifiedNs, &c.facts.changedNs,
                        &c.hash, &pathAt) == 6 &&
            pathAt > 0)
            cache[line.substr(size_t(pathAt))] = c;
    }
    return cache;
}

std::string CacheLine(const std::string& entry, const CachedHash& c) {
    char head[160];
    std::snprintf(head, sizeof head, "%" PRIu64 " %" PRIu64 " %" PRIu64 " %" PRId64 " %" PRId64 " %016" PRIx64 " ",
                  c.facts.device, c.facts.inode, c.facts.size, c.facts.modifiedNs, c.facts.changedNs, c.hash);
    return head + entry + "\n";
}

// A file changed within the file system's time resolution of its last hashing could change again
// without its times moving: such a hash is not kept, and the file is read again next time.
bool SettledLongEnough(const FileFacts& facts, int64_t nowNs) {
    constexpr int64_t kUnsettledNs = 2000000000;
    return facts.changedNs < nowNs - kUnsettledNs && facts.modifiedNs < nowNs - kUnsettledNs;
}

}  // namespace

std::string PayloadDigest(const std::string& treeRoot, const std::vector<std::string>& entries,
                          const std::string& cachePath) {
    const std::map<std::string, CachedHash> cache = ReadCache(cachePath);
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    std::ostringstream digest, kept;
    for (const std::string& entry : entries) {
        const std::string path = treeRoot + "/" + entry;
        CachedHash current{FactsOf(path), 0};
        const auto cached = cache.find(entry);
        current.hash = cached != cache.end() && cached->second.facts == current.facts ? cached->second.hash
                                                                                      : HashFile(path);
        char line[64];
        std::snprintf(line, sizeof line, "%016" PRIx64 " %" PRIu64 " ", current.hash, current.facts.size);
        digest << line << entry << "\n";
        if (SettledLongEnough(current.facts, Nanoseconds(now))) kept << CacheLine(entry, current);
    }
    WriteIfDifferent(cachePath, kept.str());
    return digest.str();
}
