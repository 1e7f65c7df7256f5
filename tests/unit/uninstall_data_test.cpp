// The uninstall data file's layout and the reader of previous-installation files.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "engine/folder_membership.h"
#include "engine/uninstall_data.h"

namespace {

// Checks how the uninstall data file is built, how the header of an earlier installation is read,
// and which recorded names, paths and commands are accepted for an install folder. The cases pass
// fixed bytes or strings to the engine functions and compare the results, with filler where a
// stray write would show. Field cuts one fixed-size field out of the built file and ends it at the
// first zero byte, or returns it whole if there is none. The tests keep no state between them.
std::string Field(const std::string& data, size_t offset, size_t size) {
    const std::string field = data.substr(offset, size);
    return field.substr(0, field.find('\0'));
}

TEST(UninstallData, LayoutOfTheEditionsFile) {
    std::string buffer(1000, '#');
    const size_t size = BuildUninstallData(&buffer[0], buffer.size());
    const std::string data = buffer.substr(0, size);
    // One field of 64 bytes and six of 128 make 832. An ASSERT, because the offsets below are
    // valid only for this size.
    ASSERT_EQ(832u, data.size());
    EXPECT_EQ(std::string(buffer.size() - size, '#'), buffer.substr(size)) << "written past the file's bytes";
    // "Vemtar_zi2专版" in code page 936.
    EXPECT_EQ("Vemtar_zi2\xD7\xA8\xB0\xE6.lnk", Field(data, 0, 64));
    EXPECT_EQ("Vemtar_zi2\xD7\xA8\xB0\xE6", Field(data, 64, 128));
    const char* strings[] = {"25149916_2014/3.10240.23950", "RerararAdezoda.exe 25149916_2014/3.10240.23950 uninstall",
                             "ZuvuvUduZidu.exe", "REVuziz.exe uninstall_icon", "REVuziz64.exe uninstall_icon"};
    // The offsets run from 192 to 704, and the last field ends at 704 + 128 = 832, the end of the
    // file.
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(strings[i], Field(data, 192 + 128 * i, 128)) << i;
    // Everything after each text is zero.
    for (size_t offset : {size_t(0), size_t(64), size_t(192), size_t(704)}) {
        const size_t fieldSize = offset == 0 ? 64 : 128;
        // The text's length marks where the padding starts. The last text has 28 bytes, so 100
        // zeros must follow it.
        const size_t textEnd = offset + Field(data, offset, fieldSize).size();
        EXPECT_EQ(std::string(offset + fieldSize - textEnd, '\0'), data.substr(textEnd, offset + fieldSize - textEnd));
    }
}

TEST(UninstallData, ABufferTooSmallGetsNothing) {
    // One byte less than the file needs. The size has to be tested before the first write, since
    // the whole buffer must stay as it was.
    std::string buffer(831, '#');
    EXPECT_EQ(0u, BuildUninstallData(&buffer[0], buffer.size()));
    EXPECT_EQ(std::string(831, '#'), buffer);
}

TEST(UninstallData, ReaderOfPreviousInstallHeaders) {
    std::string inno(448, '\0');
    // Replaces exactly as many bytes as it writes, so the size stays 448 and the id still starts
    // at 64.
    inno.replace(0, 41, "Inno Setup Uninstall Log (b) 64-bit      ");
    inno.replace(64, 11, "{ABC-123}_x");
    struct Case {
        std::string bytes;
        std::string name, id;
    } cases[] = {
        {"", "", ""},
        {std::string(10, 'x'), "", ""},
        {std::string(191, 'x'), "", ""},
        {inno, "Inno Setup Uninstall Log (b) 64-bit      ", "{ABC-123}_x"},
        // Fields without a NUL are read up to 63 and 127 bytes and never beyond.
        {std::string(64, 'n') + std::string(128, 'i'), std::string(63, 'n'), std::string(127, 'i')},
        {std::string(192, '\0'), "", ""},
    };
    // Both fields together take 64 + 128 = 192 bytes. With 191 neither is read, although the name
    // would be complete, and bytes after the 192nd do not matter.
    for (const Case& c : cases) {
        const PreviousInstallFields fields = ParsePreviousInstallHeader(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(c.name, fields.name) << c.bytes.size() << " bytes";
        EXPECT_EQ(c.id, fields.id) << c.bytes.size() << " bytes";
    }
}

TEST(UninstallData, OnlyPlainNamesNameAFileOrKey) {
    // Two dots are refused wherever they stand, even in "x..y", while a single dot passes.
    for (const wchar_t* plain : {L"Vemtar.lnk", L"{ABC-123}_x", L"a b.c"}) EXPECT_TRUE(IsPlainName(plain)) << plain;
    for (const wchar_t* unsafe : {L"", L"..\\evil.lnk", L"a\\b", L"a/b", L"C:evil", L"..", L"x..y"})
        EXPECT_FALSE(IsPlainName(unsafe)) << unsafe;
}

// What an earlier installation recorded belongs to this directory only when it names it: any
// spelling of the same folder, never a sibling that merely starts with its name.
TEST(FolderMembership, SameFolderInsideItAndTheUninstallersFolder) {
    const wchar_t* dir = L"C:\\Games\\vemtar";
    struct Case {
        const wchar_t* path;
        bool same, inside;
    } cases[] = {
        {L"C:\\Games\\vemtar", true, false},
        {L"c:/games/VEMTAR/", true, false},
        {L"C:\\Games\\vemtar\\x\\..", true, false},
        {L"C:\\Games\\vemtar\\vemtar.exe", false, true},
        {L"C:/Games/vemtar/sub/app.exe", false, true},
        {L"C:\\Games\\vemtar2\\vemtar.exe", false, false},
        {L"C:\\Games\\vemtar2", false, false},
        {L"C:\\Games", false, false},
        {L"C:\\Games\\vemtar\\..\\other\\app.exe", false, false},
        {L"", false, false},
    };
    // The paths are compared in resolved form: "vemtar\x\.." is the folder itself, and
    // "vemtar\..\other" lies outside it. The folder does not count as inside itself, so no case
    // expects both answers.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path);
        EXPECT_EQ(c.same, IsSameFolder(c.path, dir));
        EXPECT_EQ(c.inside, LiesInFolder(c.path, dir));
    }

    struct Command {
        const wchar_t* command;
        const wchar_t* folder;  // empty: none
    } commands[] = {
        {L"\"C:\\Games\\vemtar\\unins000.exe\" /SILENT", L"C:\\Games\\vemtar"},
        {L"C:\\Games\\vemtar\\Uninstall.exe", L"C:\\Games\\vemtar"},
        {L"\"C:\\Program Files\\x\\u.exe", L""},  // no closing quote
        {L"uninstall.exe", L""},
        {L"", L""},
    };
    // An empty folder text doubles as the expected failure: the command has no closing quote,
    // names no folder or is empty.
    for (const Command& c : commands) {
        SCOPED_TRACE(testing::Message() << c.command);
        // Starts as "x", so a refused command passes only if the function empties the buffer.
        wchar_t folder[MAX_PATH] = L"x";
        EXPECT_EQ(c.folder[0] != L'\0', ProgramFolderOfCommand(c.command, folder, MAX_PATH));
        EXPECT_EQ(std::wstring(c.folder), std::wstring(folder));
    }
}

}  // namespace
