// The registry writer and the registration step, read back through the registry API and the
// install log. The keys are shared with the end-to-end installs of the same prefix: every test
// removes what it checks before it runs and again afterwards.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/build_settings.h"
#include "engine/decimal_text.h"
#include "engine/install_log.h"
#include "engine/install_settings.h"
#include "engine/registration.h"
#include "engine/registry_writer.h"

namespace {

// The last part of the path is the display name, so this constant and the DisplayName row in
// ExpectedRows have to change together.
const wchar_t kUninstallKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vemtar_zi2专版";
const wchar_t kVendorRoot[] = L"SOFTWARE\\morvi";
const wchar_t kVendorKey[] = L"SOFTWARE\\morvi\\vemtar";
// The composed path of this key ends in a backslash, this one does not; both lead to the same key.
const wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kScratchKey[] = L"Software\\vt-unit-registry";
const char kTestDir[] = "C:\\vt-unit\\My Games\\vemtar";

// Binary mode keeps CR LF as two characters, which LogLinesSince relies on. A log that does not
// exist yet reads as an empty string, so a test may take its first snapshot before anything was
// logged.
std::string ReadLog() {
    std::ifstream in(kInstallLogPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lines the log gained since before; every line must end with CR LF.
std::vector<std::string> LogLinesSince(const std::string& before) {
    const std::string after = ReadLog();
    EXPECT_EQ(before, after.substr(0, before.size())) << "the log was rewritten, not appended to";
    // The start is clamped to the shorter length because substr throws when it begins past the
    // end. A log that shrank is then reported by the check above instead of ending the test with
    // an exception.
    std::string added = after.substr(std::min(before.size(), after.size()));
    std::vector<std::string> lines;
    size_t start = 0;
    // Stepping over both characters of the line end keeps empty lines as entries: "a\r\n\r\nb\r\n"
    // gives "a", "" and "b".
    for (size_t end; (end = added.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(added.substr(start, end - start));
    }
    // After the loop start is just behind the last CR LF, so it equals the length only if nothing
    // follows that line end. With nothing added both are 0.
    EXPECT_EQ(added.size(), start) << "unterminated tail: " << added.substr(start);
    return lines;
}

// The length -1 makes the first call count the terminator too, so the buffer has room for it and
// the final resize cuts it off again. A failed conversion gives size 0 and ends as an empty
// string.
std::string Cp936(const std::wstring& text) {
    const int size = WideCharToMultiByte(936, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(size_t(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(936, 0, text.c_str(), -1, &out[0], size, nullptr, nullptr);
    out.resize(std::strlen(out.c_str()));
    return out;
}

// The byte count is kept beside the text because the text stops at the first null and cannot show
// whether the terminator was stored.
struct StoredValue {
    bool found = false;
    DWORD type = 0;
    DWORD bytes = 0;
    std::wstring data;
};

// The writer keeps every key in the 32-bit view: the tests read and prepare them there too.
constexpr REGSAM kView32 = KEY_WOW64_32KEY;
constexpr REGSAM kView64 = KEY_WOW64_64KEY;

// A missing key and a missing value both come back with found false, so callers check found before
// they trust the other fields.
StoredValue ReadValue(HKEY root, const std::wstring& key, const std::wstring& name, REGSAM view = kView32) {
    StoredValue value;
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_QUERY_VALUE | view, &opened) != ERROR_SUCCESS) return value;
    wchar_t buffer[1024] = {};
    // One unit is held back from the size, so the zeroed buffer stays terminated even if the
    // stored data has no terminator. Data of more than 1023 units would not be read and would
    // count as not found; the longest here is 600 with its terminator.
    DWORD bytes = sizeof buffer - sizeof(wchar_t);
    if (RegQueryValueExW(opened, name.c_str(), nullptr, &value.type, reinterpret_cast<BYTE*>(buffer), &bytes) ==
        ERROR_SUCCESS) {
        value.found = true;
        value.bytes = bytes;
        value.data = buffer;
    }
    RegCloseKey(opened);
    return value;
}

// Names of the values of a key, sorted; empty when the key is missing.
std::vector<std::wstring> ValueNames(HKEY root, const std::wstring& key) {
    std::vector<std::wstring> names;
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_QUERY_VALUE | kView32, &opened) != ERROR_SUCCESS) return names;
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        // The call replaces this with the length of the name it found, so it has to be set to the
        // full buffer size again for each value.
        DWORD units = 256;
        if (RegEnumValueW(opened, i, name, &units, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.push_back(name);
    }
    RegCloseKey(opened);
    std::sort(names.begin(), names.end());
    return names;
}

bool KeyExists(HKEY root, const std::wstring& key, REGSAM view = kView32) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ | view, &opened) != ERROR_SUCCESS) return false;
    RegCloseKey(opened);
    return true;
}

// Removes the key in both views, so that a value written to the wrong view cannot linger.
void DeleteTree(HKEY root, const std::wstring& key) {
    // Where both views show the same key, the first pass has already removed it and the second
    // finds nothing to open.
    for (REGSAM view : {kView32, kView64}) {
        HKEY opened = nullptr;
        if (RegOpenKeyExW(root, key.c_str(), 0, KEY_ALL_ACCESS | view, &opened) != ERROR_SUCCESS) continue;
        // With no subkey named this empties the key but leaves the key itself, which
        // RegDeleteKeyExW then removes. That call needs the view again, as it opens the path anew
        // from the root.
        RegDeleteTreeW(opened, nullptr);
        RegCloseKey(opened);
        RegDeleteKeyExW(root, key.c_str(), view, 0);
    }
}

// A missing key or value is no error here, since cleaning up runs whether or not the test wrote
// anything.
void DeleteValue(HKEY root, const std::wstring& key, const std::wstring& name) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_SET_VALUE | kView32, &opened) != ERROR_SUCCESS) return;
    RegDeleteValueW(opened, name.c_str());
    RegCloseKey(opened);
}

// ASSERT_EQ returns from the function it stands in, so the helper has to return void. A failure
// ends only the helper, and the calling test goes on with a recorded failure.
void SetValue(HKEY root, const std::wstring& key, const std::wstring& name, const std::wstring& data) {
    HKEY opened = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE | kView32, nullptr,
                                             &opened, nullptr));
    // The registry takes the size in bytes and expects the terminator of a string to be counted:
    // "abc" is 4 units, so 8 bytes.
    RegSetValueExW(opened, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                   DWORD((data.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(opened);
}

// Failure is silent here. The fixture uses this to put back a key that a test had to delete.
void CreateKey(HKEY root, const std::wstring& key) {
    HKEY made = nullptr;
    if (RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_WRITE | kView32, nullptr, &made, nullptr) ==
        ERROR_SUCCESS) {
        RegCloseKey(made);
    }
}

// A volatile key: the registry refuses to create a lasting key below it.
void MakeVolatileKey(HKEY root, const std::wstring& key) {
    // If the key already exists, the call just opens it and ignores the volatile option. Callers
    // must therefore make sure it is gone first.
    HKEY made = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(root, key.c_str(), 0, nullptr, REG_OPTION_VOLATILE,
                                             KEY_ALL_ACCESS | kView32, nullptr, &made, nullptr));
    RegCloseKey(made);
}

TEST(RootKeyForHive, ExactNamesAndTheFallback) {
    const struct {
        const char* name;
        HKEY root;
    } cases[] = {
        {"HKCR", HKEY_CLASSES_ROOT},
        {"HKCU", HKEY_CURRENT_USER},
        {"HKLM", HKEY_LOCAL_MACHINE},
        {"HKU", HKEY_USERS},
        {"HKCC", HKEY_CURRENT_CONFIG},
        {"hklm", HKEY_LOCAL_MACHINE},
        {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
        {"hkcu", HKEY_LOCAL_MACHINE},
        {"HKEY_CURRENT_USER", HKEY_LOCAL_MACHINE},
        {"HKCU ", HKEY_LOCAL_MACHINE},
        {"HKC", HKEY_LOCAL_MACHINE},
        {"HKUU", HKEY_LOCAL_MACHINE},
        {"", HKEY_LOCAL_MACHINE},
    };
    // The whole name must match, in upper case: "HKC", "HKUU" and "HKCU " are all refused. Since
    // anything unknown gives HKEY_LOCAL_MACHINE, "hklm" would pass even if case were ignored; it
    // is "hkcu" that shows it is not.
    for (const auto& c : cases) EXPECT_EQ(c.root, RootKeyForHive(c.name)) << '"' << c.name << '"';
}

class RegistryWriter : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }
    // Both roots are cleaned because an unknown hive name sends a value to HKEY_LOCAL_MACHINE, and
    // the tests also look for strays in the root that was not asked for.
    void Clean() {
        DeleteTree(HKEY_CURRENT_USER, kScratchKey);
        DeleteTree(HKEY_LOCAL_MACHINE, kScratchKey);
    }
};

TEST_F(RegistryWriter, WritesOneStringValueAndLogsItsDataAndLength) {
    // None of the levels below the root of this path is there at first, so the writer has to
    // create the missing parents as well.
    const std::wstring key = std::wstring(kScratchKey) + L"\\made\\on the way";
    const struct {
        const char* hive;
        HKEY root;
        HKEY other;  // where the value must not land
        const wchar_t* name;
        const wchar_t* data;
    } cases[] = {
        {"HKCU", HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, L"plain", L"abc"},
        {"HKLM", HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER, L"spaces", L"\"C:\\My Games\\x.exe\" -s"},
        {"hkcu", HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER, L"fallback", L"lower-case hive"},
        {"HKCU", HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, L"中文名", L"上海 专版"},
        {"HKCU", HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, L"empty", L""},
        {"HKCU", HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, L"", L"default value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The snapshot is taken anew for each case, so that only the two lines of this case are
        // compared.
        const std::string before = ReadLog();
        EXPECT_TRUE(WriteRegistryValue(c.hive, key.c_str(), c.name, c.data));

        const StoredValue stored = ReadValue(c.root, key, c.name);
        ASSERT_TRUE(stored.found);
        EXPECT_EQ(DWORD(REG_SZ), stored.type);
        EXPECT_EQ(c.data, stored.data);
        // The stored size includes the terminator while the logged length does not. "abc" gives 8
        // bytes and "len :3"; the empty string gives 2 bytes and "len :0".
        EXPECT_EQ((std::wcslen(c.data) + 1) * sizeof(wchar_t), stored.bytes) << "terminator counted";
        EXPECT_FALSE(ReadValue(c.other, key, c.name).found);
        // The length is in UTF-16 units, not in bytes of the log's code page: the five characters
        // of "上海 专版" are logged as 5 although they take 9 bytes there.
        EXPECT_EQ(
            (std::vector<std::string>{"value data: " + Cp936(c.data), "len :" + std::to_string(std::wcslen(c.data))}),
            LogLinesSince(before));
    }
}

TEST_F(RegistryWriter, OverwritesAnExistingValue) {
    const std::wstring key = std::wstring(kScratchKey) + L"\\again";
    WriteRegistryValue("HKCU", key.c_str(), L"v", L"a much longer first value");
    // The second value is shorter than the first, so a writer that kept any of the old data would
    // show up in the comparison.
    WriteRegistryValue("HKCU", key.c_str(), L"v", L"short");
    EXPECT_EQ(L"short", ReadValue(HKEY_CURRENT_USER, key, L"v").data);
    EXPECT_EQ(std::vector<std::wstring>{L"v"}, ValueNames(HKEY_CURRENT_USER, key));
}

TEST_F(RegistryWriter, AKeyThatCannotBeMadeIsLoggedWithItsErrorAndSkipped) {
    const std::wstring parent = std::wstring(kScratchKey) + L"\\volatile";
    MakeVolatileKey(HKEY_CURRENT_USER, parent);
    const std::wstring key = parent + L"\\lasting";
    const std::string before = ReadLog();

    // The result is true although nothing was stored, so a caller cannot learn of a registry
    // failure from it; the log alone tells.
    EXPECT_TRUE(WriteRegistryValue("HKCU", key.c_str(), L"v", L"数据 x"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, key));
    // The error line comes first, and the data and length lines still follow, so a failed write
    // leaves three lines instead of two.
    EXPECT_EQ((std::vector<std::string>{"create key error " + std::to_string(ERROR_CHILD_MUST_BE_VOLATILE),
                                        "value data: " + Cp936(L"数据 x"), "len :4"}),
              LogLinesSince(before));
}

TEST_F(RegistryWriter, AValueThatCannotBeSetIsLoggedWithItsError) {
    const std::wstring key = std::wstring(kScratchKey) + L"\\set";
    // Value names are limited to 16383 characters.
    const std::wstring tooLong(20000, L'n');
    const std::string before = ReadLog();

    EXPECT_TRUE(WriteRegistryValue("HKCU", key.c_str(), tooLong.c_str(), L"xy"));
    // The key is made before the value is set, so it remains, empty, when setting the value fails.
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, key));
    EXPECT_TRUE(ValueNames(HKEY_CURRENT_USER, key).empty());
    const std::vector<std::string> lines = LogLinesSince(before);
    ASSERT_EQ(3u, lines.size());
    // Only the prefix and a non-zero decimal number are required, so the test does not depend on
    // which error Windows reports for an overlong name.
    const std::string prefix = "set key error ";
    ASSERT_EQ(prefix, lines[0].substr(0, prefix.size()));
    const std::string code = lines[0].substr(prefix.size());
    EXPECT_FALSE(code.empty());
    EXPECT_EQ(std::string::npos, code.find_first_not_of("0123456789")) << code;
    EXPECT_NE("0", code);
    EXPECT_EQ("value data: xy", lines[1]);
    EXPECT_EQ("len :2", lines[2]);
}

// The longest data a registration composes (599 units) is logged whole, also when each unit takes
// two bytes of code page 936 or becomes CR LF.
TEST_F(RegistryWriter, TheLongestRegistrationDataIsLoggedWhole) {
    const std::wstring key = std::wstring(kScratchKey) + L"\\longest";
    // The last unit is left for the terminator, which gives the 599 of the logged length.
    const std::wstring wideChars(kRegistryDataUnits - 1, L'\u6570');
    const std::wstring lineFeeds(kRegistryDataUnits - 1, L'\n');
    const std::string before = ReadLog();
    WriteRegistryValue("HKCU", key.c_str(), L"wide", wideChars.c_str());
    WriteRegistryValue("HKCU", key.c_str(), L"breaks", lineFeeds.c_str());

    // The 599 line feeds become CR LF and the logger adds its own line end, 600 in all. The first
    // ends the label line, and the other 599 each end an empty one.
    std::vector<std::string> expected = {"value data: " + Cp936(wideChars), "len :599", "value data: "};
    expected.resize(expected.size() + lineFeeds.size());  // each line feed ends an empty line
    expected.push_back("len :599");
    // This guards the premise of the test: if the character took one byte, the log line would have
    // 599 bytes of data instead of the 1198 meant here.
    EXPECT_EQ(2 * wideChars.size(), Cp936(wideChars).size());
    EXPECT_EQ(expected, LogLinesSince(before));
    EXPECT_EQ(wideChars, ReadValue(HKEY_CURRENT_USER, key, L"wide").data);
}

TEST(AppendDecimal, ExtremesSignsAndTheBuffersEnd) {
    const struct {
        const char* before;
        int64_t value;
        size_t size;
        bool fits;
        const char* after;
    } cases[] = {
        {"len :", 0, 7, true, "len :0"},
        {"len :", 0, 6, false, "len :"},
        {"", 7, 2, true, "7"},
        {"", 7, 1, false, ""},
        {"", -1, 3, true, "-1"},
        {"", -1, 2, false, ""},
        {"code ", 183, 32, true, "code 183"},
        {"", 1000000, 32, true, "1000000"},
        {"", INT32_MIN, 32, true, "-2147483648"},
        {"", INT32_MAX, 32, true, "2147483647"},
        {"", INT64_MAX, 20, true, "9223372036854775807"},
        {"", INT64_MAX, 19, false, ""},
        {"", INT64_MIN, 21, true, "-9223372036854775808"},
        {"", INT64_MIN, 20, false, ""},
    };
    // The size counts the text already there, the digits and the terminator: "len :0" needs 7, and
    // INT64_MIN with its sign and 19 digits needs 21. INT64_MIN is included because its positive
    // counterpart does not exist in int64_t. A number that does not fit leaves the earlier text as
    // it was, with no partial digits.
    for (const auto& c : cases) {
        // The extra byte lies outside the size passed on and must keep its '#'.
        std::string out(c.size + 1, '#');
        std::memcpy(&out[0], c.before, std::strlen(c.before) + 1);
        EXPECT_EQ(c.fits, AppendDecimal(&out[0], c.size, c.value)) << c.value << " in " << c.size;
        EXPECT_STREQ(c.after, out.c_str()) << c.value << " in " << c.size;
        EXPECT_EQ('#', out[c.size]) << "written past the end";
    }
    // Text without a terminator inside the buffer gets nothing appended.
    char full[4] = {'a', 'b', 'c', 'd'};
    // With no terminator among the four bytes there is no place to append at, so the call has to
    // refuse without reading on or changing anything.
    EXPECT_FALSE(AppendDecimal(full, sizeof full, 1));
    EXPECT_EQ(0, std::memcmp(full, "abcd", 4));
}

// ---- Composition of the registration's values ----

struct Row {
    // Rows own their strings, so they can be compared after the composed values they were copied
    // from are gone.
    RegistrationKey key;
    std::wstring name, data;
};

std::vector<Row> WrittenRows(const RegistrationValues& values) {
    std::vector<Row> rows;
    for (size_t i = 0; i < values.count; ++i) {
        const RegistrationValue& v = values.values[i];
        // Entries that do not fit are dropped here, so the lists hold just what a registration
        // would write, in writing order.
        if (v.fits) rows.push_back({v.key, v.name, v.data});
    }
    return rows;
}

std::vector<std::wstring> Names(const std::vector<Row>& rows) {
    std::vector<std::wstring> names;
    for (const Row& row : rows) names.push_back(row.name);
    return names;
}

// Comparing vectors of rows with EXPECT_EQ needs this operator, and the one below lets a failure
// print the rows as text instead of raw bytes.
bool operator==(const Row& a, const Row& b) {
    return a.key == b.key && a.name == b.name && a.data == b.data;
}

std::ostream& operator<<(std::ostream& out, const Row& row) {
    // A narrow stream cannot print wide strings as text, hence the conversion to the log's code
    // page.
    return out << int(row.key) << ' ' << Cp936(row.name) << " = " << Cp936(row.data);
}

// The order of the rows matters: the log tests compare line by line, and others rely on positions,
// with the quiet command at index 3, the vendor path at 5 and the Run value at 10. Plain paths
// stay unquoted; command lines are quoted so that a space in the directory does not split them.
std::vector<Row> ExpectedRows(const std::wstring& dir, bool autoRun) {
    const std::wstring site = kBuildSettings.websiteUrl;
    const RegistrationKey u = RegistrationKey::Uninstall;
    std::vector<Row> rows = {
        {u, L"DisplayName", L"Vemtar_zi2专版"},
        {u, L"InstallLocation", dir},
        {u, L"UninstallString", L"\"" + dir + L"\\Uninstall.exe\""},
        {u, L"QuietUninstallString", L"\"" + dir + L"\\Uninstall.exe\" -s"},
        {u, L"DisplayIcon", dir + L"\\vemtar.exe"},
        {RegistrationKey::Vendor, L"path", dir + L"\\vemtar.exe"},
        {u, L"Publisher", kBuildSettings.publisherName},
        {u, L"URLInfoAbout", site},
        {u, L"URLUpdateInfo", site},
        {u, L"HelpLink", site},
    };
    // The Run value comes last, so leaving it out moves none of the other positions.
    if (autoRun) rows.push_back({RegistrationKey::Run, L"vemtar", L"\"" + dir + L"\\vemtar.exe\""});
    return rows;
}

TEST(ComposeRegistrationValues, TheElevenValuesInOrderWithQuotesOnlyWhereCommandsNeedThem) {
    const std::wstring wideDir = L"C:\\vt-unit\\My Games\\vemtar";
    const std::wstring chineseDir = L"D:\\游戏 目录\\维姆塔";
    for (bool autoRun : {true, false}) {
        for (const std::wstring& dir : {wideDir, chineseDir}) {
            SCOPED_TRACE(Cp936(dir) + (autoRun ? " autoRun" : ""));
            // The directory goes in as code page 936 bytes and has to come out as the same UTF-16
            // text, which the Chinese directory puts to the test.
            const RegistrationValues values = ComposeRegistrationValues(Cp936(dir).c_str(), kBuildSettings, autoRun);
            EXPECT_EQ(autoRun ? 11u : 10u, values.count);
            EXPECT_EQ(ExpectedRows(dir, autoRun), WrittenRows(values));
            EXPECT_STREQ(kUninstallKey, RegistrationKeyPath(values, RegistrationKey::Uninstall));
            EXPECT_STREQ(kVendorKey, RegistrationKeyPath(values, RegistrationKey::Vendor));
            EXPECT_STREQ(L"Software\\Microsoft\\Windows\\CurrentVersion\\Run\\",
                         RegistrationKeyPath(values, RegistrationKey::Run));
        }
    }
}

TEST(ComposeRegistrationValues, ARootDirectoryGivesPathsRightBelowIt) {
    // The directory has no trailing backslash, not even for a drive root. The composition adds the
    // separator itself, giving "D:\vemtar.exe".
    const RegistrationValues values = ComposeRegistrationValues("D:", kBuildSettings, true);
    EXPECT_EQ(ExpectedRows(L"D:", true), WrittenRows(values));
    EXPECT_EQ(std::wstring(L"\"D:\\vemtar.exe\""), values.values[10].data);
}

TEST(ComposeRegistrationValues, ACommandWithoutArgumentsOrWithSeveral) {
    const struct {
        const char* command;
        const wchar_t* quiet;
    } cases[] = {
        {"Uninstall.exe", L"\"D:\\x\\Uninstall.exe\""},
        {"Uninstall.exe -s", L"\"D:\\x\\Uninstall.exe\" -s"},
        {"un.exe /quiet /log x.txt", L"\"D:\\x\\un.exe\" /quiet /log x.txt"},
        {"un.exe  -s", L"\"D:\\x\\un.exe\"  -s"},
    };
    for (const auto& c : cases) {
        // The shared settings stay untouched; each case changes only its own copy.
        BuildSettings build = kBuildSettings;
        build.quietUninstallCommand = c.command;
        const RegistrationValues values = ComposeRegistrationValues("D:\\x", build, false);
        ASSERT_TRUE(values.values[3].fits) << c.command;
        EXPECT_STREQ(L"QuietUninstallString", values.values[3].name);
        // The closing quote goes before the first space and the rest is kept as it is, so the two
        // spaces before "-s" in the last case survive.
        EXPECT_STREQ(c.quiet, values.values[3].data) << c.command;
    }
}

// A composed path of more than 259 bytes is passed over; the values that fit are still written.
TEST(ComposeRegistrationValues, PathsThatWouldNotFitAreLeftOutWhole) {
    // "\"" dir "\Uninstall.exe\"" is dir + 16 bytes, the quiet command dir + 19, the main
    // program dir + 11, the Run command dir + 13.
    const struct {
        size_t dirLength;
        std::vector<std::wstring> missing;
    } cases[] = {
        {240, {}},
        {241, {L"QuietUninstallString"}},
        {243, {L"QuietUninstallString"}},
        {244, {L"UninstallString", L"QuietUninstallString"}},
        {246, {L"UninstallString", L"QuietUninstallString"}},
        {247, {L"UninstallString", L"QuietUninstallString", L"vemtar"}},
        {248, {L"UninstallString", L"QuietUninstallString", L"vemtar"}},
        {249, {L"UninstallString", L"QuietUninstallString", L"DisplayIcon", L"path", L"vemtar"}},
        {259, {L"UninstallString", L"QuietUninstallString", L"DisplayIcon", L"path", L"vemtar"}},
    };
    // The limits follow from 259 minus the added bytes: 240 for the quiet command, 243 for the
    // uninstall command, 246 for the Run command and 248 for the main program. Each is tested at
    // the last length that fits and at the next one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dirLength);
        // "D:\" supplies three of the bytes, so the whole directory has exactly dirLength.
        const std::string dir = "D:\\" + std::string(c.dirLength - 3, 'd');
        // Widening byte by byte is right only because the directory is plain ASCII.
        const std::wstring wideDir(dir.begin(), dir.end());
        const RegistrationValues values = ComposeRegistrationValues(dir.c_str(), kBuildSettings, true);
        std::vector<Row> expected;
        for (const Row& row : ExpectedRows(wideDir, true)) {
            // DisplayIcon and the vendor path hold the same program path, so they drop out
            // together at 249.
            if (std::find(c.missing.begin(), c.missing.end(), row.name) == c.missing.end()) expected.push_back(row);
        }
        EXPECT_EQ(expected, WrittenRows(values));
    }
    // A directory of 260 bytes or more does not fit its own buffer: only its fixed texts remain.
    const std::string tooLong(300, 'd');
    // InstallLocation is missing too, as the directory itself is what does not fit.
    EXPECT_EQ((std::vector<std::wstring>{L"DisplayName", L"Publisher", L"URLInfoAbout", L"URLUpdateInfo", L"HelpLink"}),
              Names(WrittenRows(ComposeRegistrationValues(tooLong.c_str(), kBuildSettings, true))));
}

// The display name is at most 199 units of the uninstall key's name; a longer one would name a
// different key, so nothing goes under the uninstall key then.
TEST(ComposeRegistrationValues, ADisplayNameTooLongForTheKeyLeavesTheUninstallEntryOut) {
    for (size_t length : {199u, 200u, 400u}) {
        SCOPED_TRACE(length);
        const std::string name(length, 'n');
        BuildSettings build = kBuildSettings;
        // The copy points into the local string, which therefore has to live until the values are
        // composed.
        build.displayName = name.c_str();
        const RegistrationValues values = ComposeRegistrationValues("D:\\x", build, true);
        const std::vector<std::wstring> written = Names(WrittenRows(values));
        // At 199 all eleven values are written. From 200 on the nine of the uninstall key are
        // dropped, and only the vendor and Run values, which do not depend on the display name,
        // remain.
        if (length <= 199) {
            EXPECT_EQ(11u, written.size());
            EXPECT_EQ(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + std::wstring(length, L'n'),
                      RegistrationKeyPath(values, RegistrationKey::Uninstall));
        } else {
            EXPECT_EQ((std::vector<std::wstring>{L"path", L"vemtar"}), written);
        }
    }
}

// ---- The registration step against the registry ----

class RegisterInstallationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This is recorded before anything is written, since registering creates the vendor root
        // as a parent and would hide that it was not there.
        vendorRootExisted_ = KeyExists(HKEY_LOCAL_MACHINE, kVendorRoot);
        // RegisterInstallation takes no arguments; the directory and the autoRun flag reach it
        // through the global settings, so both are saved here and put back in TearDown for the
        // tests that follow.
        std::memcpy(savedDir_, gInstallSettings.installDir, sizeof savedDir_);
        savedAutoRun_ = gInstallSettings.autoRun;
        std::strcpy(gInstallSettings.installDir, kTestDir);
        Clean();
    }
    void TearDown() override {
        Clean();
        if (!vendorRootExisted_) DeleteTree(HKEY_LOCAL_MACHINE, kVendorRoot);
        // A test may have deleted a vendor root that was there before, so the key is made again.
        if (vendorRootExisted_ && !KeyExists(HKEY_LOCAL_MACHINE, kVendorRoot))
            CreateKey(HKEY_LOCAL_MACHINE, kVendorRoot);
        std::memcpy(gInstallSettings.installDir, savedDir_, sizeof savedDir_);
        gInstallSettings.autoRun = savedAutoRun_;
    }
    void Clean() {
        DeleteTree(HKEY_LOCAL_MACHINE, kUninstallKey);
        DeleteTree(HKEY_LOCAL_MACHINE, kVendorKey);
        // The Run key belongs to Windows and holds values of other programs, so only the one value
        // is removed, not the tree.
        DeleteValue(HKEY_LOCAL_MACHINE, kRunKey, L"vemtar");
    }

    // Every expected value is in the registry with its exact data, and nothing else is under
    // the uninstall and vendor keys.
    void ExpectRegistryHolds(const std::vector<Row>& rows) {
        std::vector<std::wstring> uninstallNames, vendorNames;
        for (const Row& row : rows) {
            const wchar_t* key = row.key == RegistrationKey::Uninstall ? kUninstallKey
                                 : row.key == RegistrationKey::Vendor  ? kVendorKey
                                                                       : kRunKey;
            const StoredValue stored = ReadValue(HKEY_LOCAL_MACHINE, key, row.name);
            EXPECT_TRUE(stored.found) << row;
            EXPECT_EQ(DWORD(REG_SZ), stored.type) << row;
            EXPECT_EQ(row.data, stored.data) << row;
            if (row.key == RegistrationKey::Uninstall) uninstallNames.push_back(row.name);
            if (row.key == RegistrationKey::Vendor) vendorNames.push_back(row.name);
        }
        std::sort(uninstallNames.begin(), uninstallNames.end());
        // The registry promises no order of enumeration, so names are compared sorted. The vendor
        // list has one name at most and needs no sorting. The Run key is not compared this way,
        // because other programs may have values there.
        EXPECT_EQ(uninstallNames, ValueNames(HKEY_LOCAL_MACHINE, kUninstallKey));
        EXPECT_EQ(vendorNames, ValueNames(HKEY_LOCAL_MACHINE, kVendorKey));
    }

    // This holds for writes without an error, which leave two lines each in row order. The length
    // is the number of UTF-16 units.
    static std::vector<std::string> LogLinesFor(const std::vector<Row>& rows) {
        std::vector<std::string> lines;
        for (const Row& row : rows) {
            lines.push_back("value data: " + Cp936(row.data));
            lines.push_back("len :" + std::to_string(row.data.size()));
        }
        return lines;
    }

    // This is kTestDir as wide text; the two must stay equal, as one is registered and the other
    // expected.
    const std::wstring dir_ = L"C:\\vt-unit\\My Games\\vemtar";
    char savedDir_[kInstallDirSize];
    bool savedAutoRun_ = true;
    bool vendorRootExisted_ = false;
};

TEST_F(RegisterInstallationTest, WithAutoRunElevenValuesAndTwentyTwoLogLines) {
    // The flag is set explicitly because SetUp keeps whatever value the global settings had.
    gInstallSettings.autoRun = true;
    const std::string before = ReadLog();
    RegisterInstallation();

    const std::vector<Row> rows = ExpectedRows(dir_, true);
    ASSERT_EQ(11u, rows.size());
    ExpectRegistryHolds(rows);
    const std::vector<std::string> lines = LogLinesSince(before);
    EXPECT_EQ(22u, lines.size());
    EXPECT_EQ(LogLinesFor(rows), lines);
}

TEST_F(RegisterInstallationTest, WithoutAutoRunTenValuesAndAnEarlierRunValueStays) {
    gInstallSettings.autoRun = false;
    // The text differs from anything a registration would write, so both overwriting and deleting
    // the value would be noticed.
    SetValue(HKEY_LOCAL_MACHINE, kRunKey, L"vemtar", L"left by an earlier installation");
    const std::string before = ReadLog();
    RegisterInstallation();

    const std::vector<Row> rows = ExpectedRows(dir_, false);
    ASSERT_EQ(10u, rows.size());
    ExpectRegistryHolds(rows);
    EXPECT_EQ(L"left by an earlier installation", ReadValue(HKEY_LOCAL_MACHINE, kRunKey, L"vemtar").data);
    const std::vector<std::string> lines = LogLinesSince(before);
    EXPECT_EQ(20u, lines.size());
    EXPECT_EQ(LogLinesFor(rows), lines);

    // The second run starts without a Run value and shows that none is created, which the first
    // run alone could not tell.
    DeleteValue(HKEY_LOCAL_MACHINE, kRunKey, L"vemtar");
    RegisterInstallation();
    EXPECT_FALSE(ReadValue(HKEY_LOCAL_MACHINE, kRunKey, L"vemtar").found);
}

TEST_F(RegisterInstallationTest, RunningAgainRewritesTheSameValues) {
    gInstallSettings.autoRun = true;
    // The first run leaves values with another directory, so each path has to be replaced by the
    // second run; a value kept from the first would fail the comparison.
    std::strcpy(gInstallSettings.installDir, "C:\\vt-unit\\older place");
    RegisterInstallation();
    std::strcpy(gInstallSettings.installDir, kTestDir);
    RegisterInstallation();
    ExpectRegistryHolds(ExpectedRows(dir_, true));
}

// The shipped 32-bit program writes under Wow6432Node on 64-bit Windows; the 64-bit build must
// write there too, and nothing of the registration may appear in the 64-bit view.
TEST_F(RegisterInstallationTest, EveryValueLandsInThe32BitViewOnly) {
    gInstallSettings.autoRun = true;
    RegisterInstallation();

    ExpectRegistryHolds(ExpectedRows(dir_, true));
    // The redirected key is named by its real path in the 64-bit view, which checks the place
    // without relying on the 32-bit flag that the other helpers use.
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
                          L"Vemtar_zi2专版",
                          kView64))
        << "the 32-bit view is Wow6432Node of the 64-bit one";
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey, kView64));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kVendorKey, kView64));
    EXPECT_FALSE(ReadValue(HKEY_LOCAL_MACHINE, kRunKey, L"vemtar", kView64).found);
}

TEST_F(RegisterInstallationTest, AVendorKeyThatCannotBeMadeIsLoggedAndTheRestIsWritten) {
    gInstallSettings.autoRun = false;
    // The root has to go first, because an existing lasting key would not turn volatile and the
    // vendor key could then be made below it.
    DeleteTree(HKEY_LOCAL_MACHINE, kVendorRoot);
    MakeVolatileKey(HKEY_LOCAL_MACHINE, kVendorRoot);
    const std::string before = ReadLog();
    RegisterInstallation();

    std::vector<Row> rows = ExpectedRows(dir_, false);
    // The lines are built while the vendor row is still in the list, since its data and length are
    // logged even though its key fails. Five values stand before it with two lines each, so the
    // error line belongs at offset 10.
    std::vector<std::string> expectedLines = LogLinesFor(rows);
    // The vendor value is the sixth: its data and length lines follow the error line.
    expectedLines.insert(expectedLines.begin() + 10,
                         "create key error " + std::to_string(ERROR_CHILD_MUST_BE_VOLATILE));
    EXPECT_EQ(expectedLines, LogLinesSince(before));
    // Index 5 is the vendor row. Without it the registry check expects the vendor key to hold no
    // values, and a missing key reads as exactly that.
    rows.erase(rows.begin() + 5);
    ExpectRegistryHolds(rows);
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kVendorKey));
    // The volatile root is removed here so that TearDown finds it missing and makes a lasting one
    // if there was one before. Left in place, it would pass for the original key.
    DeleteTree(HKEY_LOCAL_MACHINE, kVendorRoot);
}

}  // namespace
