// The payload extraction seen from outside: the exact tree, the log lines of folders that could
// not be made in manifest order, and no file left open once the extraction is done. The install
// report program, which the job runs right after the extraction, records what it found then.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "../support/install_effects.h"
#include "../support/setup_runner.h"
#include "../support/unix_link.h"

namespace e2e {
namespace {

const fs::path kRoot = L"C:\\vt-e2e\\extraction";

// The payload manifest of the build under test, one relative path a line.
std::vector<std::string> ManifestEntries() {
    std::vector<std::string> entries;
    std::string line;
    for (const char c : ReadBytes(SetupBuildDir() / L"generated" / L"payload.lst") + "\n") {
        if (c == '\r') continue;
        if (c != '\n') {
            line += c;
            continue;
        }
        if (!line.empty()) entries.push_back(line);
        line.clear();
    }
    return entries;
}

std::wstring Lower(std::wstring text) {
    std::transform(text.begin(), text.end(), text.begin(), ::towlower);
    return text;
}

// The file the install report program wrote into folder, by its name in any case.
fs::path InspectionOf(const fs::path& folder, const std::wstring& suffix) {
    for (const std::wstring& name : FileNamesIn(folder))
        if (Lower(name) == L"rerararadezoda.exe" + suffix) return folder / name;
    return folder / (L"RerararAdezoda.exe" + suffix);
}

// Files where two folders of the product go, in a folder that is not the product's: refused
// before anything is written, the files as they were. Then, with the way clear, the exact tree.
TEST(Extraction, ExactTreeNothingLeftOpen) {
    SKIP_UNLESS_SETUP_RUNS();
    const fs::path dir = kRoot / L"vemtar";
    const fs::path inspect = kRoot / L"inspect";
    RemoveTree(kRoot);
    fs::create_directories(inspect);
    const std::vector<std::string> blocked = {"drivers", "plugins"};
    for (const std::string& folder : blocked) WriteBytes(dir / folder, "in the way");
    ASSERT_EQ(1603u, RunSetup({L"/verysilent", L"x", dir.wstring(), L"0", L"0"}).exitCode);
    EXPECT_EQ(blocked, FilesUnder(dir));
    for (const std::string& folder : blocked) EXPECT_EQ("in the way", ReadBytes(dir / folder)) << folder;
    RemoveTree(dir);

    const RunResult run =
        RunSetup({L"/verysilent", L"x", dir.wstring(), L"0", L"0"}, {{L"VEMTAR_SAMPLE_INSPECT", inspect.wstring()}});
    ASSERT_EQ(2u, run.exitCode);
    const std::vector<std::string> entries = ManifestEntries();
    ASSERT_EQ(148u, entries.size());
    std::vector<std::string> expectedFiles = entries;
    expectedFiles.push_back("uninstall.dat");
    std::sort(expectedFiles.begin(), expectedFiles.end());
    ASSERT_EQ(expectedFiles, FilesUnder(dir));
    for (const std::string& entry : entries)
        EXPECT_TRUE(SameBytes(ReadBytes(SampleTree() / fs::u8path(entry)), ReadBytes(dir / fs::u8path(entry))))
            << entry;

    // No installed file was still open when the extraction was done.
    const fs::path busy = InspectionOf(inspect, L".busy");
    ASSERT_TRUE(fs::exists(busy)) << "the install report program recorded no open files";
    EXPECT_EQ("", ReadBytes(busy));

    // The install directory can be renamed once the job has ended.
    const fs::path moved = kRoot / L"vemtar-moved";
    ASSERT_TRUE(MoveFileW(dir.c_str(), moved.c_str())) << GetLastError();
    EXPECT_TRUE(fs::exists(moved / L"vemtar.exe"));
    RemoveTree(kRoot);
}

// A junction or directory link at a payload folder, or a file link at a payload path, made by
// anyone who can write into the install directory: the elevated installer writes nothing
// through it. Where the system cannot remove the link (Wine 8), the files behind it are passed
// over; every other file is written.
TEST(Extraction, NeverWritesThroughALink) {
    SKIP_UNLESS_SETUP_RUNS();
    struct Case {
        const char* what;
        const wchar_t* link;      // below the install directory
        const wchar_t* bait;      // a file in the link's target named like the payload file there
        const char* writtenFile;  // a payload file outside the link, written as usual
        unsigned long upgradeExitCode;  // in the product's own folder
    } cases[] = {
        {"a directory link at a payload folder", L"plugins", L"plugins-target\\vtplug1.dll", "drivers/vtnet.sys", 1603},
        // The stale folder goes aside whole, the link with it, and the new one takes its place.
        {"a directory link below a stale payload folder", L"skin\\default", L"default-target\\main.png",
         "skin/classic/main.png", 2},
        {"a file link at a payload path", L"vemtar.ini", L"other.ini", "update.ini", 1603},
    };
    const fs::path dir = kRoot / L"linked";
    const fs::path outside = kRoot / L"outside";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(RemoveUnixPath(kRoot));  // links of the case before included
        fs::create_directories((dir / c.link).parent_path());
        const fs::path bait = outside / c.bait;
        fs::create_directories(bait.parent_path());
        WriteBytes(bait, "another user's bytes");
        const fs::path target = fs::path(c.bait).has_parent_path() ? bait.parent_path() : bait;
        ASSERT_TRUE(MakeUnixLink(dir / c.link, target));
        const std::vector<std::string> outsideBefore = FilesUnder(outside);

        // Not the product's folder, and a link where its files go: nothing is written.
        EXPECT_EQ(1603u, RunSetup({L"/verysilent", L"x", dir.wstring(), L"0", L"0"}).exitCode);
        EXPECT_TRUE(SameBytes("another user's bytes", ReadBytes(bait)));
        EXPECT_EQ(outsideBefore, FilesUnder(outside));
        EXPECT_FALSE(fs::exists(dir / fs::u8path(c.writtenFile)));

        // The product's own folder with a link in it: Wine 8 opens the link as its target, so it
        // cannot be moved aside where it stands in the way (the upgrade changes nothing); nothing
        // behind the link is written or deleted either way.
        RemoveUnixPath(dir / c.link);
        ASSERT_EQ(2u, RunSetup({L"/verysilent", L"x", dir.wstring(), L"0", L"0"}).exitCode);
        std::error_code ignored;
        fs::remove_all(dir / c.link, ignored);
        ASSERT_TRUE(MakeUnixLink(dir / c.link, target));
        EXPECT_EQ(c.upgradeExitCode, RunSetup({L"/verysilent", L"x", dir.wstring(), L"0", L"0"}).exitCode);
        EXPECT_TRUE(SameBytes("another user's bytes", ReadBytes(bait)));
        EXPECT_EQ(outsideBefore, FilesUnder(outside));
        EXPECT_TRUE(SameBytes(ReadBytes(SampleTree() / c.writtenFile), ReadBytes(dir / fs::u8path(c.writtenFile))));
    }
    EXPECT_TRUE(RemoveUnixPath(kRoot));
}

}  // namespace
}  // namespace e2e
