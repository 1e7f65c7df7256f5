// The edition's tables as the install job reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/build_settings.h"
#include "engine/path_table.h"

namespace {

// Copies a table into strings so that the tests can compare and search it. Each copy ends at the
// record's first NUL, which is why the terminator is checked first.
std::vector<std::string> Entries(const PathTable& table) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < table.count; ++i) {
        // Every record is terminated inside its 260 bytes.
        EXPECT_NE(nullptr, std::memchr(table.entries[i], '\0', kPathRecordSize));
        out.push_back(table.entries[i]);
    }
    return out;
}

TEST(EditionTables, StaleFileListHasTheFilesThenTheSevenFolders) {
    const std::vector<std::string> stale = Entries(StaleFileList);
    // An assertion that ends the test, because the iterators at offset 27 below need a list at
    // least that long.
    ASSERT_EQ(34u, stale.size());
    const std::vector<std::string> folders(stale.begin() + 27, stale.end());
    EXPECT_EQ((std::vector<std::string>{"config/", "data/", "gamelogo/", "linkicons/", "tmp/", "skin/", "log/"}),
              folders);
    // A set drops duplicates, so a size of 27 also proves that no file is listed twice.
    const std::set<std::string> files(stale.begin(), stale.begin() + 27);
    EXPECT_EQ(27u, files.size());
    // The trailing slash is what tells a folder entry from a file entry in this list.
    for (const std::string& f : files) EXPECT_NE('/', f.back()) << f;
    for (const char* alsoPayload : {"special.txt", "uninstall.exe", "vtcore.dll"})
        EXPECT_TRUE(files.count(alsoPayload)) << alsoPayload;
}

// Comparing whole vectors pins the number of records too: each list holds exactly one. The reports
// differ in the digit after the last slash, 0 for a first install and 1 for a repeated one,
// followed by 2 to 4 in the settings' own texts.
TEST(EditionTables, ReportListsAndTexts) {
    EXPECT_EQ(std::vector<std::string>{"RerararAdezoda.exe 25149916_2014/3.10240.23950/0 install"},
              Entries(FirstInstallReports));
    EXPECT_EQ(std::vector<std::string>{"RerararAdezoda.exe 25149916_2014/3.10240.23950/1 install"},
              Entries(RepeatInstallReports));
    EXPECT_STREQ("25149916_2014/3.10240.23950/2 startinstall", kBuildSettings.startInstallReport);
    EXPECT_STREQ("25149916_2014/3.10240.23950/3 cancelinstall", kBuildSettings.cancelInstallReport);
    EXPECT_STREQ("25149916_2014/3.10240.23950/4 quickinstall", kBuildSettings.quickInstallReport);
    EXPECT_STREQ("vemtar_va2", kBuildSettings.productFolder);
    EXPECT_STREQ("vemtar2010_sc2_1", kBuildSettings.appTitle);
    EXPECT_STREQ("Uninstall.exe", kBuildSettings.uninstallerFile);
    EXPECT_STREQ("Uninstall.exe -s", kBuildSettings.quietUninstallCommand);
    // "Vemtar_zi2专版" in code page 936.
    EXPECT_STREQ("Vemtar_zi2\xD7\xA8\xB0\xE6", kBuildSettings.displayName);
    // The shortcut carries the same bytes as the display name; the escapes keep them independent
    // of this source file's encoding.
    EXPECT_STREQ("Vemtar_zi2\xD7\xA8\xB0\xE6", kBuildSettings.shortcutName);
}

// The manifest holds relative paths with forward slashes, and the counts by depth must add up to
// the whole: 64 + 71 + 13 = 148. A changed payload needs these numbers changed together.
TEST(EditionTables, PayloadManifestOfTheSampleEdition) {
    const std::vector<std::string> manifest = Entries(PayloadManifest);
    ASSERT_EQ(148u, manifest.size());
    size_t top = 0, oneDeep = 0, twoDeep = 0, longest = 0;
    for (const std::string& entry : manifest) {
        EXPECT_NE('/', entry.front()) << entry;
        EXPECT_NE('/', entry.back()) << entry;
        EXPECT_EQ(std::string::npos, entry.find('\\')) << entry;
        // The number of slashes is the number of folders above the file; two or more all count as
        // twoDeep.
        const size_t depth = size_t(std::count(entry.begin(), entry.end(), '/'));
        (depth == 0 ? top : depth == 1 ? oneDeep : twoDeep)++;
        longest = std::max(longest, entry.size());
    }
    EXPECT_EQ(64u, top);
    EXPECT_EQ(71u, oneDeep);
    EXPECT_EQ(13u, twoDeep);
    EXPECT_EQ(43u, longest);
    // Ties the constant to the table: a longer path added to the manifest fails here until
    // kLongestPayloadPath follows. The length leaves out the terminator.
    EXPECT_EQ(int(longest), kLongestPayloadPath);
    // Lookups in the set are case-sensitive, so these names must match the manifest's own
    // spelling.
    const std::set<std::string> names(manifest.begin(), manifest.end());
    for (const char* named : {"vemtar.exe", "uninstall.exe", "rerararadezoda.exe", "revuziz.exe", "revuziz64.exe",
                              "ZuvuvUduZidu.exe", "js.dll", "special.txt"})
        EXPECT_TRUE(names.count(named)) << named;
}

}  // namespace
