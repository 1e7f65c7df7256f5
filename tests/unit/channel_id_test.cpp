// The channel id in the setup program's file name and the bound on the encoder's output.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/channel_id.h"
#include "engine/install_log.h"

namespace {

// The cases pin where the id begins and ends: after the first plus sign of the file name and
// before its last dot. So "setup+1+2.exe" gives "1+2" and "setup+ab.c.exe" gives "ab.c". Plus
// signs and dots in folder names do not count, and an empty id or a name without a dot is not
// found.
TEST(ChannelIdFromPath, Cases) {
    struct Case {
        const char* path;
        bool found;
        std::string id;
    } cases[] = {
        {"C:\\dl\\setup.exe", false, ""},
        {"C:\\dl\\setup+.exe", false, ""},
        {"C:\\dl\\setup+10086.exe", true, "10086"},
        {"C:\\dl\\setup+ab.c.exe", true, "ab.c"},
        {"C:\\a+b\\setup.exe", false, ""},
        {"C:\\a+b\\setup+7.exe", true, "7"},
        {"C:\\x.y\\setup+abc", false, ""},
        {"C:\\dl\\setup+1+2.exe", true, "1+2"},
        {"setup+9.exe", true, "9"},
        {"C:\\dl\\+.exe", false, ""},
    };
    for (const Case& c : cases) {
        char id[kChannelIdSize] = "unchanged";
        EXPECT_EQ(c.found, ChannelIdFromPath(c.path, id, sizeof id)) << c.path;
        if (c.found) {
            EXPECT_EQ(c.id, id) << c.path;
        }
    }
}

// The limit counts the id without its terminator: 299 bytes are accepted and 300 refused in a
// buffer of kChannelIdSize.
TEST(ChannelIdFromPath, AtMost299Bytes) {
    char id[kChannelIdSize];
    EXPECT_TRUE(ChannelIdFromPath(("C:\\s+" + std::string(299, '1') + ".exe").c_str(), id, sizeof id));
    EXPECT_EQ(299u, std::strlen(id));
    EXPECT_FALSE(ChannelIdFromPath(("C:\\s+" + std::string(300, '1') + ".exe").c_str(), id, sizeof id));
}

TEST(ChannelIdFromPath, AnIdThatDoesNotFitTheBufferLeavesItUnchanged) {
    const struct {
        size_t size;
        bool found;
        const char* id;
    } cases[] = {{5, false, "unchanged"}, {6, true, "12345"}, {0, false, "unchanged"}};
    // "12345" needs 6 bytes with its terminator, so size 5 fails and size 6 just fits. The array
    // is larger than the size passed, so that "ged", the part of "unchanged" from index 6 on,
    // shows any write beyond it.
    for (const auto& c : cases) {
        char id[16] = "unchanged";
        EXPECT_EQ(c.found, ChannelIdFromPath("C:\\dl\\setup+12345.exe", id, c.size)) << c.size;
        EXPECT_STREQ(c.id, id) << c.size;
        EXPECT_EQ("ged", std::string(id + 6)) << "written past the id's terminator";
    }
}

// The encoder's output is stored in text mode: a buffer of twice its size always holds it.
TEST(ToTextMode, EveryLineFeedBecomesCrLfAndNothingIsCut) {
    // The worst case: a full buffer of line feeds doubles in size, so twice the buffer fits and
    // one byte less does not.
    const std::string lineFeeds(kEncoderBufferSize, '\n');
    std::string crLfs;
    for (int i = 0; i < kEncoderBufferSize; ++i) crLfs += "\r\n";
    const struct {
        std::string text;
        size_t outSize;
        bool fits;
        std::string expected;
    } cases[] = {
        {"", 0, true, ""},
        {"VT1:6B6A", 8, true, "VT1:6B6A"},
        {"VT1:6B6A", 7, false, ""},
        {"a\nb", 4, true, "a\r\nb"},
        {"a\nb", 3, false, ""},
        {std::string("x\0\ny", 4), 5, true, std::string("x\0\r\ny", 5)},  // NUL bytes are kept
        {"\r\n", 3, true, "\r\r\n"},
        {lineFeeds, 2 * lineFeeds.size(), true, crLfs},
        {lineFeeds, 2 * lineFeeds.size() - 1, false, ""},
    };
    for (const auto& c : cases) {
        // One guard byte follows the space the function is told about.
        std::string out(c.outSize + 1, '#');
        // A value no case expects, so the function must set the length itself, to 0 when the text
        // does not fit.
        size_t length = 12345;
        EXPECT_EQ(c.fits, ToTextMode(c.text.data(), c.text.size(), &out[0], c.outSize, &length)) << c.text.size();
        EXPECT_EQ(c.expected.size(), length) << c.text.size();
        if (c.fits) {
            EXPECT_EQ(c.expected, out.substr(0, length)) << c.text.size();
        }
        EXPECT_EQ('#', out[c.outSize]) << "written past the end";
    }
}

// Negative lengths become 0 and lengths above 500 become 500; 500 and 501 test both sides of the
// upper bound.
TEST(StoredEncoderLength, NeverMoreThanTheBuffer) {
    EXPECT_EQ(0, StoredEncoderLength(-5));
    EXPECT_EQ(0, StoredEncoderLength(0));
    EXPECT_EQ(17, StoredEncoderLength(17));
    EXPECT_EQ(500, StoredEncoderLength(500));
    EXPECT_EQ(500, StoredEncoderLength(501));
    EXPECT_EQ(500, StoredEncoderLength(5000));
}

}  // namespace
