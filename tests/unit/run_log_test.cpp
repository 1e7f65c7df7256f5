// The run log of /LOG: where it may go (the pure rules) and what it holds (UTF-8 lines appended
// to a file others may read while the run holds it).
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/run_log_request.h"
#include "engine/install_log.h"
#include "engine/run_log.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the CR LF pairs and the encoding mark as they are on disk, so tests compare
// exact bytes. A file that can't be opened reads as an empty string.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The rule works on whole path components, ignoring case and taking either slash: C:\innocent
// shares the letters of C:\inno but lies outside it. The folder itself counts as inside, and an
// empty folder contains nothing.
TEST(RunLogPath, InsideTheInstallDirectoryInAnySpelling) {
    const struct Case {
        const wchar_t* path;
        const wchar_t* folder;
        bool inside;
    } cases[] = {
        {L"C:\\inno\\setup.log", L"C:\\inno", true},
        {L"c:\\INNO\\logs\\setup.log", L"C:\\inno", true},
        {L"C:\\inno", L"C:\\inno", true},
        {L"C:\\inno/setup.log", L"C:\\inno", true},
        {L"C:\\innocent\\setup.log", L"C:\\inno", false},
        {L"C:\\inn", L"C:\\inno", false},
        {L"C:\\logs\\setup.log", L"C:\\inno", false},
        {L"D:\\inno\\setup.log", L"C:\\inno", false},
        {L"C:\\\u6e38\u620f\\a.log", L"C:\\\u6e38\u620f", true},
        {L"\\\\srv\\share\\vt\\a.log", L"\\\\SRV\\share\\vt", true},
        {L"C:\\inno\\a.log", L"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.inside, LiesInsideFolder(c.path, c.folder))
            << fs::path(c.path).string() << " in " << fs::path(c.folder).string();
}

// A device path needs two separators, a dot or question mark, then another separator, with either
// slash accepted. So \\.x\a is not one, since a letter follows the dot.
TEST(RunLogPath, DeviceNamespacesNameNoFile) {
    const struct Case {
        const wchar_t* path;
        bool device;
    } cases[] = {
        {L"\\\\.\\CON", true}, {L"\\\\?\\C:\\a.log", true},
        {L"//./pipe/x", true}, {L"\\\\.\\PhysicalDrive0", true},
        {L"C:\\a.log", false}, {L"\\\\srv\\share\\a.log", false},
        {L"\\\\.x\\a", false}, {L"\\", false},
        {L"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.device, IsDeviceNamespacePath(c.path)) << fs::path(c.path).string();
}

TEST(RunLogPath, TemporaryNameCarriesTheDateAndTime) {
    SYSTEMTIME time = {};
    time.wYear = 2027;
    time.wMonth = 1;
    time.wDay = 3;
    time.wHour = 7;
    time.wMinute = 5;
    time.wSecond = 9;
    wchar_t name[64];
    ASSERT_TRUE(TemporaryLogName(time, name, 64));
    EXPECT_STREQ(L"vemtar-setup-20270103-070509.log", name);
    // The name has 32 characters, so 33 units with the terminator is the smallest buffer that
    // works.
    ASSERT_TRUE(TemporaryLogName(time, name, 33));
    EXPECT_STREQ(L"vemtar-setup-20270103-070509.log", name);
    wchar_t small[32];
    // The filler shows what a refused call touches: only the first unit becomes the terminator,
    // and no part of the name is left behind.
    std::fill(std::begin(small), std::end(small), L'#');
    EXPECT_FALSE(TemporaryLogName(time, small, 32));
    EXPECT_EQ(L'\0', small[0]);
    EXPECT_EQ(L'#', small[1]);
}

// Lines of every kind as UTF-8 with CR LF, a mark of the encoding once, appended by a second
// opening; read by another program meanwhile, written by none.
TEST(RunLog, Utf8LinesAppendedWhileOthersMayOnlyRead) {
    const fs::path folder = fs::temp_directory_path() / L"vt-run-log" / L"\u65e5\u5fd7" / L"deeper";
    std::error_code ignored;
    // Opening appends, so lines left from an earlier run would break the exact comparison below.
    fs::remove_all(folder.parent_path().parent_path(), ignored);
    const fs::path log = folder / L"run.log";
    // None of the folders exist at this point, so a successful open also means they were created.
    ASSERT_EQ(0u, OpenRunLog(log.c_str()));

    WriteRunLogLine("directory: ", L"C:\\\u6e38\u620f");
    WriteRunLogInstallLogLine("value data: \xD3\xCE\xCF\xB7");  // 游戏 in code page 936
    // CR and LF each become one space, so the CR LF pair leaves two and the text stays on a single
    // log line.
    WriteRunLogLine("", L"two\nlines\r\nin one");
    // The line's own trailing newline ends it and adds neither a space nor an empty line.
    TraceLine(L"vemtar setup: a debugger line\n");
    // A surrogate pair across the converter's pieces of 256 units.
    const std::wstring longText = std::wstring(255, L'a') + L"\U0001F600" + std::wstring(300, L'b');
    // The 255 letters and the high surrogate fill the first 256 units, leaving the low surrogate
    // for the next piece. Converted apart, the halves could not give the four bytes F0 9F 98 80
    // expected below.
    WriteRunLogLine("", longText.c_str());
    {
        // Lines written through an install log reach the open run log too.
        InstallLog installLog(InstallLog::Mode::Append);
        installLog.WriteLine("create file succeed");
    }

    // Others may read the log while it is held, but not write it.
    HANDLE reader = CreateFileW(log.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    // The reader must share writing because the log's own handle holds write access; otherwise its
    // open would fail.
    EXPECT_NE(INVALID_HANDLE_VALUE, reader);
    if (reader != INVALID_HANDLE_VALUE) CloseHandle(reader);
    HANDLE writer = CreateFileW(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // This open shares both reading and writing, so the refusal comes from the log's handle.
    EXPECT_EQ(INVALID_HANDLE_VALUE, writer);
    EXPECT_EQ(DWORD(ERROR_SHARING_VIOLATION), GetLastError());
    if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
    CloseRunLog();

    const std::string first =
        "\xEF\xBB\xBF"
        "directory: C:\\\xE6\xB8\xB8\xE6\x88\x8F\r\n"
        "value data: \xE6\xB8\xB8\xE6\x88\x8F\r\n"
        "two lines  in one\r\n"
        "vemtar setup: a debugger line\r\n" +
        std::string(255, 'a') + "\xF0\x9F\x98\x80" + std::string(300, 'b') +
        "\r\n"
        "create file succeed\r\n";
    EXPECT_EQ(first, ReadAll(log));

    // Nothing is written once the log is closed; a second run appends.
    WriteRunLogLine("", L"lost");
    // Reopening a log that has content adds no second encoding mark.
    ASSERT_EQ(0u, OpenRunLog(log.c_str()));
    WriteRunLogLine("exit code: ", L"2");
    CloseRunLog();
    EXPECT_EQ(first + "exit code: 2\r\n", ReadAll(log));
    fs::remove_all(folder.parent_path().parent_path(), ignored);
}

TEST(RunLog, OnlyAFileOnADiskIsTaken) {
    const fs::path folder = fs::temp_directory_path() / L"vt-run-log-refused";
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder / L"a folder");
    // The unnamed stream closes at the end of this statement, so the file is complete and unheld
    // when the cases run.
    std::ofstream(folder / L"plain") << "a file";
    const struct Case {
        const char* what;
        fs::path path;
    } cases[] = {
        {"an existing folder", folder / L"a folder"},
        {"below a file", folder / L"plain" / L"run.log"},
        {"the null device", L"NUL"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(0u, OpenRunLog(c.path.c_str())) << c.what;
        WriteRunLogLine("", L"nowhere");  // a refused log leaves nothing open
    }
    // The failed attempt to log beneath this file must not replace or extend it.
    EXPECT_EQ("a file", ReadAll(folder / L"plain"));
    fs::remove_all(folder, ignored);
}

}  // namespace
