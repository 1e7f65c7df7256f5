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

std::string TopFolder(const std::string& entry) {
    const size_t slash = entry.find('/');
    return slash == std::string::npos ? std::string() : entry.substr(0, slash);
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

TEST(Extraction, ExactTreeFolderLinesInOrderNothingLeftOpen) {
    SKIP_UNLESS_SETUP_RUNS();
    const fs::path dir = kRoot / L"vemtar";
    const fs::path inspect = kRoot / L"inspect";
    RemoveTree(kRoot);
    fs::create_directories(inspect);
    // Files where two folders of the product go (neither is a stale folder, so both stay): every
    // entry below them is passed over with one log line.
    const std::vector<std::string> blocked = {"plugins", "drivers"};
    for (const std::string& folder : blocked) WriteBytes(dir / folder, "in the way");
    std::error_code ignored;
    fs::remove(L"C:\\Windows\\install.log", ignored);

    // The files below the blocked folders are not written: the install does not complete.
    const RunResult run =
        RunSetup({L"/verysilent", L"x", dir.wstring(), L"0", L"0"}, {{L"VEMTAR_SAMPLE_INSPECT", inspect.wstring()}});
    ASSERT_EQ(1603u, run.exitCode);

    const std::vector<std::string> entries = ManifestEntries();
    ASSERT_EQ(148u, entries.size());
    std::vector<std::string> expectedFiles = blocked;
    expectedFiles.push_back("uninstall.dat");
    std::vector<std::wstring> expectedLog;
    for (const std::string& entry : entries) {
        const std::string top = TopFolder(entry);
        if (std::find(blocked.begin(), blocked.end(), top) == blocked.end()) {
            expectedFiles.push_back(entry);
            continue;
        }
        const std::string folder = "C:/vt-e2e/extraction/vemtar/" + top;
        expectedLog.push_back(std::wstring(folder.begin(), folder.end()) + L"   " +
                              std::to_wstring(ERROR_ALREADY_EXISTS));
    }
    ASSERT_EQ(15u, expectedLog.size());

    // The tree: every entry outside the blocked folders byte for byte, the blocking files as they were.
    std::sort(expectedFiles.begin(), expectedFiles.end());
    ASSERT_EQ(expectedFiles, FilesUnder(dir));
    for (const std::string& entry : entries) {
        if (std::find(blocked.begin(), blocked.end(), TopFolder(entry)) != blocked.end()) continue;
        EXPECT_TRUE(SameBytes(ReadBytes(SampleTree() / fs::u8path(entry)), ReadBytes(dir / fs::u8path(entry))))
            << entry;
    }
    for (const std::string& folder : blocked) EXPECT_EQ("in the way", ReadBytes(dir / folder)) << folder;

    // The install log right after the extraction: the folder lines, in manifest order.
    const fs::path log = InspectionOf(inspect, L".log");
    ASSERT_TRUE(fs::exists(log)) << "the install report program recorded no install log";
    EXPECT_EQ(expectedLog, ReadCrLfLines(log));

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
    } cases[] = {
        {"a directory link at a payload folder", L"plugins", L"plugins-target\\vtplug1.dll", "drivers/vtnet.sys"},
        {"a directory link below a stale payload folder", L"skin\\default", L"default-target\\main.png",
         "skin/classic/main.png"},
        {"a file link at a payload path", L"vemtar.ini", L"other.ini", "update.ini"},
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

        // Wine 8 cannot remove the link: the files behind it are not written, and the run says so.
        EXPECT_EQ(1603u, RunSetup({L"/verysilent", L"x", dir.wstring(), L"0", L"0"}).exitCode);
        EXPECT_TRUE(SameBytes("another user's bytes", ReadBytes(bait)));
        EXPECT_EQ(outsideBefore, FilesUnder(outside));
        EXPECT_TRUE(SameBytes(ReadBytes(SampleTree() / c.writtenFile), ReadBytes(dir / fs::u8path(c.writtenFile))));
    }
    EXPECT_TRUE(RemoveUnixPath(kRoot));
}

}  // namespace
}  // namespace e2e
