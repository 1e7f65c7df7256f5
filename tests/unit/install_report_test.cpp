// Command lines of the install report lists.
#include <gtest/gtest.h>

#include <string>

#include "engine/install_report.h"

namespace {

TEST(ComposeReportCommand, QuotesTheProgramPathOnly) {
    wchar_t out[260];
    ASSERT_TRUE(ComposeReportCommand("C:/Program Files/vemtar_va2/",
                                     "RerararAdezoda.exe 25149916_2014/3.10240.23950/0 install", out, 260));
    EXPECT_STREQ(L"\"C:/Program Files/vemtar_va2/RerararAdezoda.exe\" 25149916_2014/3.10240.23950/0 install", out);

    ASSERT_TRUE(ComposeReportCommand("D:/", "tool.exe", out, 260));
    EXPECT_STREQ(L"\"D:/tool.exe\"", out);

    // "游戏" in code page 936 comes out as UTF-16.
    ASSERT_TRUE(ComposeReportCommand("D:/\xD3\xCE\xCF\xB7/", "a.exe x", out, 260));
    EXPECT_STREQ(L"\"D:/\u6e38\u620f/a.exe\" x", out);
}

TEST(ComposeReportCommand, ALineThatDoesNotFitIsRefused) {
    wchar_t out[260];
    const std::string dir = "C:/" + std::string(230, 'd') + "/";
    EXPECT_TRUE(ComposeReportCommand(dir.c_str(), "a.exe 12345678901234567", out, 260));  // 259 characters
    EXPECT_FALSE(ComposeReportCommand(dir.c_str(), "a.exe 123456789012345678", out, 260));
}

TEST(ReportCommandText, QuotesTheProgramAndKeepsTheArguments) {
    struct Case {
        const char *dir, *entry, *text;
    } cases[] = {
        {"C:/v/", "a.exe 1 2", "\"C:/v/a.exe\" 1 2"},
        {"C:/v/", "a.exe", "\"C:/v/a.exe\""},
        {"C:/v/", " lead", "\"C:/v/\" lead"},
        {"", "", "\"\""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, ReportCommandText(c.dir, c.entry)) << c.entry;
}

}  // namespace
