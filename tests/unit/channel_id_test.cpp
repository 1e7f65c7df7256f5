// The channel id in the setup program's file name and the bound on the encoder's output.
#include <gtest/gtest.h>

#include <string>

#include "engine/channel_id.h"

namespace {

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
        std::string id = "unchanged";
        EXPECT_EQ(c.found, ChannelIdFromPath(c.path, id)) << c.path;
        if (c.found) {
            EXPECT_EQ(c.id, id) << c.path;
        }
    }
}

TEST(ChannelIdFromPath, AtMost299Bytes) {
    std::string id;
    EXPECT_TRUE(ChannelIdFromPath(("C:\\s+" + std::string(299, '1') + ".exe").c_str(), id));
    EXPECT_EQ(299u, id.size());
    EXPECT_FALSE(ChannelIdFromPath(("C:\\s+" + std::string(300, '1') + ".exe").c_str(), id));
}

TEST(StoredEncoderLength, NeverMoreThanTheBuffer) {
    EXPECT_EQ(0, StoredEncoderLength(-5));
    EXPECT_EQ(0, StoredEncoderLength(0));
    EXPECT_EQ(17, StoredEncoderLength(17));
    EXPECT_EQ(500, StoredEncoderLength(500));
    EXPECT_EQ(500, StoredEncoderLength(501));
    EXPECT_EQ(500, StoredEncoderLength(5000));
}

}  // namespace
