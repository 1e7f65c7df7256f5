// The incomplete-install message: the cause it names is chosen from the first file's error code.
#include <gtest/gtest.h>

#include <string>

#include "wizard/incomplete_install_text.h"

namespace {

const std::wstring kDiskFull = L"磁盘空间不足";
const std::wstring kInUse = L"文件被占用或文件夹受保护";

// Two codes share the disk-full cause and three the in-use cause. Other codes are shown as a
// number, printed unsigned, so the largest DWORD reads 4294967295 and not -1.
TEST(IncompleteInstallText, TheCauseFollowsTheErrorCode) {
    struct Case {
        DWORD error;
        std::wstring causeAndRemedy;
    } cases[] = {
        {ERROR_DISK_FULL, kDiskFull + L"\n请释放磁盘空间后重新安装"},
        {ERROR_HANDLE_DISK_FULL, kDiskFull + L"\n请释放磁盘空间后重新安装"},
        {ERROR_ACCESS_DENIED, kInUse + L"\n请关闭相关程序后重新安装"},
        {ERROR_SHARING_VIOLATION, kInUse + L"\n请关闭相关程序后重新安装"},
        {ERROR_LOCK_VIOLATION, kInUse + L"\n请关闭相关程序后重新安装"},
        {ERROR_PATH_NOT_FOUND, L"错误代码 3\n请重新运行安装程序"},
        {ERROR_ALREADY_EXISTS, L"错误代码 183\n请重新运行安装程序"},
        {4294967295u, L"错误代码 4294967295\n请重新运行安装程序"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        wchar_t text[kIncompleteInstallTextUnits];
        ASSERT_TRUE(ComposeIncompleteInstallText(L"D:\\Games\\vemtar_va2", 12, c.error, text, kIncompleteInstallTextUnits));
        EXPECT_EQ(L"安装未完成：12个文件未能写入\n" + c.causeAndRemedy + L"\nD:\\Games\\vemtar_va2", std::wstring(text));
        const wchar_t* cause = IncompleteInstallCause(c.error);
        // Searching backwards from position 0 can match only at the start, so this tests a prefix.
        // A null cause must go together with the text that shows the bare error code.
        EXPECT_EQ(cause != nullptr, c.causeAndRemedy.rfind(L"错误代码", 0) != 0);
    }
}

TEST(IncompleteInstallText, AFolderThatDoesNotFitGivesAnEmptyText) {
    const std::wstring folder(300, L'a');
    wchar_t text[kIncompleteInstallTextUnits];
    EXPECT_TRUE(ComposeIncompleteInstallText(folder.c_str(), 1, 5, text, kIncompleteInstallTextUnits));
    // The folder alone takes all 300 units, leaving nothing for the other lines or the terminator.
    // The first call left a full text in the buffer, so the empty text checked next comes from
    // this failure.
    EXPECT_FALSE(ComposeIncompleteInstallText(folder.c_str(), 1, 5, text, 300));
    EXPECT_EQ(L'\0', text[0]);
}

}  // namespace
