// The version information of both builds of setup.exe as Windows' own version API reads it: what
// the file's properties, antivirus consoles and deployment tools show.
#include <windows.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "../support/setup_runner.h"

namespace {

// The edition's version, as the build set it (VEMTAR_EDITION_VERSION).
constexpr wchar_t kVersion[] = L"" VEMTAR_EDITION_VERSION;

// Query hands out pointers into bytes, so a result holds only while the block lives and Read is
// not called again. Read has to succeed before the first Query.
struct VersionBlock {
    std::vector<char> bytes;
    bool Read(const std::wstring& file) {
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
        if (size == 0) return false;
        bytes.resize(size);
        return GetFileVersionInfoW(file.c_str(), 0, size, bytes.data()) != FALSE;
    }
    // The length comes back in bytes for the root block and the translation table, but in
    // characters for a string value; a failed lookup gives null.
    const void* Query(const std::wstring& path, UINT* length) {
        void* value = nullptr;
        *length = 0;
        return VerQueryValueW(bytes.data(), path.c_str(), &value, length) ? value : nullptr;
    }
    // The path's 080404b0 is language 0804 followed by code page 04b0 in hex, which is 1200 in
    // decimal: the same pair the test expects in the translation table. An absent string becomes
    // "(missing)", so the comparison fails with readable text.
    std::wstring String(const std::wstring& name) {
        UINT length = 0;
        const auto* text = static_cast<const wchar_t*>(Query(L"\\StringFileInfo\\080404b0\\" + name, &length));
        return text ? std::wstring(text) : L"(missing)";
    }
};

TEST(VersionInfo, WindowsReadsTheEditionsFactsFromBothBuilds) {
    unsigned v[4] = {};
    ASSERT_EQ(4, swscanf(kVersion, L"%u.%u.%u.%u", &v[0], &v[1], &v[2], &v[3])) << kVersion;
    const struct {
        const wchar_t* name;
        std::wstring value;
    } strings[] = {
        {L"ProductName", L"Vemtar_zi2专版"},
        {L"CompanyName", L"上海维姆塔网络科技有限公司"},
        {L"FileDescription", L"Vemtar_zi2专版 安装程序"},
        {L"LegalCopyright", L"维姆塔网络"},
        {L"OriginalFilename", L"setup.exe"},
        {L"FileVersion", kVersion},
        {L"ProductVersion", kVersion},
    };
    // Both builds are looked up as sibling folders beside the current build's folder. A failed
    // ASSERT leaves the whole test, so i686 is not checked after one in x86_64.
    for (const char* arch : {"x86_64", "i686"}) {
        SCOPED_TRACE(arch);
        const std::wstring exe = (e2e::BuildDir() / ".." / arch / "setup.exe").wstring();
        VersionBlock block;
        ASSERT_TRUE(block.Read(exe)) << "no version information, error " << GetLastError();

        UINT length = 0;
        const auto* translation = static_cast<const WORD*>(block.Query(L"\\VarFileInfo\\Translation", &length));
        ASSERT_NE(nullptr, translation);
        // Four bytes are one language and code page pair of two WORDs, so exactly one translation
        // is listed.
        ASSERT_EQ(4u, length);
        EXPECT_EQ(0x0804, translation[0]);
        EXPECT_EQ(1200, translation[1]);

        for (const auto& s : strings) EXPECT_EQ(s.value, block.String(s.name)) << std::wstring(s.name);

        const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(block.Query(L"\\", &length));
        ASSERT_NE(nullptr, fixed);
        ASSERT_EQ(sizeof(VS_FIXEDFILEINFO), length);
        EXPECT_EQ(0xFEEF04BDu, fixed->dwSignature);
        EXPECT_EQ((v[0] << 16) | v[1], fixed->dwFileVersionMS);
        EXPECT_EQ((v[2] << 16) | v[3], fixed->dwFileVersionLS);
        EXPECT_EQ((v[0] << 16) | v[1], fixed->dwProductVersionMS);
        EXPECT_EQ((v[2] << 16) | v[3], fixed->dwProductVersionLS);
        EXPECT_EQ(DWORD(VOS_NT_WINDOWS32), fixed->dwFileOS);
        EXPECT_EQ(DWORD(VFT_APP), fixed->dwFileType);
    }
}

}  // namespace
