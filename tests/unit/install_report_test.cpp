// Command lines of the install report lists.
#include <gtest/gtest.h>

#include <string>

#include "engine/install_report_command.h"

namespace {

TEST(ComposeReportCommand, QuotesTheProgramPathOnly) {
    wchar_t out[260];
    // Only the directory and the program name go inside the quotes. The quote closes before the
    // first space of the entry, so the spaces of "Program Files" stay within one program path.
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
    // The directory has 234 characters. With two quotes and an entry of 23 it makes 259, which
    // with the terminator fills the 260 units exactly; one more digit needs 261.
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
    // The program name ends at the first space, so for " lead" it is empty and the closing quote
    // follows the directory at once.
    for (const Case& c : cases) {
        char text[kReportTextSize];
        EXPECT_TRUE(ReportCommandText(c.dir, c.entry, text, sizeof text)) << c.entry;
        EXPECT_EQ(c.text, std::string(text)) << c.entry;
    }
}

TEST(ReportCommandText, TheLongestDirectoryAndEntryFitATextThatDoesNotIsRefused) {
    // 259 bytes of directory, 259 of entry, two quotes and the terminator make 521, so the first
    // two cases pin kReportTextSize to exactly that.
    const std::string dir = "C:/" + std::string(255, 'd') + "/";  // 259 bytes
    const std::string entry = "a.exe " + std::string(253, 'x');   // 259 bytes
    const struct {
        std::string entry;
        size_t size;
        bool fits;
    } cases[] = {
        {entry, kReportTextSize, true},
        {entry + "y", kReportTextSize, false},
        {"a.exe", dir.size() + 8, true},
        {"a.exe", dir.size() + 7, false},
        {"", 0, false},
    };
    for (const auto& c : cases) {
        // One byte more than the function is told about; it must still be '#' afterwards, even
        // when the size is 0.
        std::string out(c.size + 1, '#');
        EXPECT_EQ(c.fits, ReportCommandText(dir.c_str(), c.entry.c_str(), &out[0], c.size)) << c.size;
        // A refused text leaves an empty string. The condition also keeps substr(5) away from the
        // empty entry, where it would throw.
        const std::string text = c.fits ? "\"" + dir + "a.exe\"" + c.entry.substr(5) : "";
        if (c.size > 0) {
            EXPECT_EQ(text, std::string(out.c_str())) << c.size;
        }
        EXPECT_EQ('#', out[c.size]) << "written past the end";
    }
    // A text past the narrow buffer is refused however much room the wide one has.
    wchar_t wide[600];
    EXPECT_FALSE(ComposeReportCommand(dir.c_str(), (entry + "y").c_str(), wide, 600));
    EXPECT_STREQ(L"", wide);
}

}  // namespace
