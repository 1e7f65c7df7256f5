// The welcome window's display path and the free-space query.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "wizard/display_path.h"
#include "wizard/drive_space.h"

namespace {

// Runs one shortening step on a copy of the path and returns the text left in the buffer. The
// buffer is zero-filled, so a path of up to 259 characters is terminated. A smaller size changes
// only what the function is told, not the real buffer.
std::wstring Shorten(const std::wstring& path, bool expected, size_t size = kDisplayPathUnits) {
    wchar_t buffer[kDisplayPathUnits] = {};
    path.copy(buffer, path.size());
    EXPECT_EQ(expected, ShortenDisplayPath(buffer, size)) << std::string(path.begin(), path.end());
    return buffer;
}

TEST(ShortenDisplayPath, HidesOneLevelMoreEachTime) {
    // The level before the last component, d, is replaced by the marker. The next call takes the
    // marker out and replaces c, so repeated calls hide one more level each until none is left and
    // the answer is false.
    EXPECT_EQ(L"D:\\a\\b\\c\\...\\name", Shorten(L"D:\\a\\b\\c\\d\\name", true));
    EXPECT_EQ(L"D:\\a\\b\\...\\name", Shorten(L"D:\\a\\b\\c\\...\\name", true));
    EXPECT_EQ(L"D:\\...\\name", Shorten(L"D:\\a\\...\\name", true));
    EXPECT_EQ(L"D:\\...\\name", Shorten(L"D:\\...\\name", false));
    EXPECT_EQ(L"C:\\...\\vemtar_va2", Shorten(L"C:\\Program Files\\vemtar_va2", true));
    EXPECT_EQ(L"C:\\...\\vemtar_va2", Shorten(L"C:\\...\\vemtar_va2", false));
    EXPECT_EQ(L"name", Shorten(L"name", false));
    EXPECT_EQ(L"D:\\name", Shorten(L"D:\\name", false));
    EXPECT_EQ(L"D:\\a\\name", Shorten(L"D:\\a\\name", false, 259));  // only the 260-unit buffer
}

TEST(ShortenDisplayPath, NeverGrowsPastTheBuffer) {
    // A one-character level before the last component grows the text by three characters.
    const std::wstring path = L"D:\\" + std::wstring(252, L'p') + L"\\q\\r";  // 259 characters
    ASSERT_EQ(259u, path.size());
    // Replacing q by three dots would need 262 units where 260 exist, so the call must refuse and
    // leave the text as it was.
    EXPECT_EQ(path, Shorten(path, false));
}

TEST(ShortenDisplayPath, TakesOutTheFirstMarkerAndReadsTheWholeBuffer) {
    const std::wstring full = L"D:\\" + std::wstring(249, L'p') + L"\\q\\...\\r";  // 260 units, no terminator
    const std::wstring fullWithoutMarker = L"D:\\" + std::wstring(253, L'p') + L"\\q\\r";
    ASSERT_EQ(kDisplayPathUnits, full.size());
    ASSERT_EQ(kDisplayPathUnits, fullWithoutMarker.size());
    const struct {
        std::wstring path;
        bool shortened;
        std::wstring result;
    } cases[] = {
        {L"D:\\...\\a\\b\\name", true, L"D:\\a\\...\\name"},  // the first marker goes, wherever it is
        {L"x\\...\\...\\y", true, L"x\\...\\y"},
        {L"D:\\a\\...\\", true, L"D:\\...\\"},  // an empty last component stays empty
        {full, true, L"D:\\" + std::wstring(249, L'p') + L"\\...\\r"},
        {fullWithoutMarker, false, fullWithoutMarker},
    };
    for (size_t n = 0; n < sizeof cases / sizeof cases[0]; ++n) {
        const auto& c = cases[n];
        wchar_t buffer[kDisplayPathUnits];
        // The filler makes stray writes visible: a unit beyond the path and its terminator must
        // still be # afterwards.
        wmemset(buffer, L'#', kDisplayPathUnits);
        c.path.copy(buffer, kDisplayPathUnits);
        // A 260-unit path fills the buffer completely and leaves no room for a terminator.
        if (c.path.size() < kDisplayPathUnits) buffer[c.path.size()] = L'\0';
        EXPECT_EQ(c.shortened, ShortenDisplayPath(buffer, kDisplayPathUnits)) << n;
        // The length is bounded because the full path without a marker comes back unchanged, still
        // without a terminator.
        EXPECT_EQ(c.result, std::wstring(buffer, wcsnlen(buffer, kDisplayPathUnits))) << n;
        // Nothing is written after the result's terminator.
        for (size_t i = c.result.size() + 1; i < kDisplayPathUnits; ++i)
            EXPECT_EQ(i < c.path.size() ? c.path[i] : i == c.path.size() ? L'\0' : L'#', buffer[i]) << n << " " << i;
    }
}

TEST(DriveFreeMegabytes, MeasuresTheDriveOfThePath) {
    ULARGE_INTEGER free = {};
    ASSERT_TRUE(GetDiskFreeSpaceExW(L"C:", nullptr, nullptr, &free));
    const double expected = double(free.QuadPart) / 1048576.0;
    const float measured = DriveFreeMegabytes(L"C:\\whatever\\follows");
    // Free space can change between the two queries, and the result is only a float. The tolerance
    // is one percent plus one megabyte: 501 MB for 50000 MB free.
    EXPECT_NEAR(expected, measured, expected * 0.01 + 1.0);
    // A path that does not start with a drive letter measures as zero, and so does an empty one.
    EXPECT_EQ(0.0f, DriveFreeMegabytes(L"\\\\server\\share"));
    EXPECT_EQ(0.0f, DriveFreeMegabytes(L""));
}

}  // namespace
