// The custom-install window's path rules, its back position and the folder browser's result.
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <iterator>
#include <vector>
#include <string>

#include "../support/root_forms.h"
#include "engine/edition.h"
#include "wizard/back_position.h"
#include "wizard/custom_install_validation.h"
#include "wizard/disk_space_text.h"

namespace {

// Answers fixed in advance; records which questions were asked, in order:
// E exists, Q overwrite question, C folder creation, F free space.
class FakeProbe : public PathProbe {
public:
    FakeProbe(bool exists, bool confirm, bool created, float free)
        : exists_(exists), confirm_(confirm), created_(created), free_(free) {}
    bool Exists() override { return Record('E', exists_); }
    bool ConfirmOverwrite() override { return Record('Q', confirm_); }
    bool CreateFolders() override { return Record('C', created_); }
    // Adds its letter itself, because Record takes and returns a bool, which would turn 21.9 into
    // 1.
    float FreeMegabytes() override {
        calls += 'F';
        return free_;
    }
    // Grows by one letter a question, so it holds both the choice and the order of the questions:
    // "EQCF" means all four were asked, "E" means the path was refused right after the first.
    std::string calls;

private:
    // Notes the question whatever the fixed answer is, so a no leaves its letter just as a yes
    // does.
    bool Record(char call, bool answer) {
        calls += call;
        return answer;
    }
    bool exists_, confirm_, created_;
    float free_;
};

constexpr PathTrigger kButton = PathTrigger::kInstallButton;
constexpr PathTrigger kEnter = PathTrigger::kEnterKey;

// One run of the validation: what was typed, the probe's four fixed answers, and what must come
// out. Rows are filled by position, so a new field has to go into the same place in the rows of
// the table.
struct PathCase {
    const char* name;
    PathTrigger trigger;
    const char* typed;  // code page 936 bytes
    bool exists, confirm, created;
    float free;
    PathVerdict verdict;
    // The path is edited in place and a refusal does not undo the edit: "D:x\" typed with the
    // button is refused as missing, yet the buffer then holds "D:x".
    const char* dir;    // installDir afterwards
    // Compared as a whole, so one question too many or out of order fails the row even when the
    // verdict is right.
    const char* calls;
};

// Rows sharing a path show where the triggers differ. The button removes a trailing backslash at
// any length; Enter needs 5 bytes, so "D:\a\" loses it and the 4 bytes of "D:x\" keep it. The
// button takes 0x5C after 0x95 as the second half of one character and leaves it, while Enter cuts
// it off. For an illegal character the button stops before folders are made ("E"), Enter only
// afterwards ("EC"). Free space comes last: 21.9 is refused, 22 accepted.
const PathCase kPathCases[] = {
    {"trailing backslash removed", kButton, "D:\\Games\\", false, true, true, 500, PathVerdict::kAccepted,
     "D:\\Games", "ECF"},
    {"enter removes it from 5 bytes on", kEnter, "D:\\Games\\", false, true, true, 500, PathVerdict::kAccepted,
     "D:\\Games", "ECF"},
    {"enter at exactly 5 bytes", kEnter, "D:\\a\\", false, true, true, 500, PathVerdict::kAccepted, "D:\\a", "ECF"},
    {"enter keeps it below 5 bytes", kEnter, "D:x\\", false, true, true, 500, PathVerdict::kPathMissing, "D:x\\",
     "E"},
    {"button removes it below 5 bytes", kButton, "D:x\\", false, true, true, 500, PathVerdict::kPathMissing, "D:x",
     "E"},
    {"drive root, button: question, then missing", kButton, "C:\\", true, true, true, 500,
     PathVerdict::kPathMissing, "C:", "EQ"},
    {"drive root, enter: question, then missing", kEnter, "C:\\", true, true, true, 500, PathVerdict::kPathMissing,
     "C:\\", "EQ"},
    {"existing folder kept", kButton, "D:\\Games", true, false, true, 500, PathVerdict::kOverwriteDeclined,
     "D:\\Games", "EQ"},
    {"existing folder kept, enter", kEnter, "D:\\Games", true, false, true, 500, PathVerdict::kOverwriteDeclined,
     "D:\\Games", "EQ"},
    {"existing folder overwritten", kButton, "D:\\Games", true, true, true, 500, PathVerdict::kAccepted, "D:\\Games",
     "EQCF"},
    {"network share", kButton, "\\\\server\\share\\vemtar", false, true, true, 500, PathVerdict::kPathMissing,
     "\\\\server\\share\\vemtar", "E"},
    {"network share, enter", kEnter, "\\\\server\\share\\vemtar", false, true, true, 500,
     PathVerdict::kPathMissing, "\\\\server\\share\\vemtar", "E"},
    {"question mark at the fourth byte", kButton, "D:\\?games", false, true, true, 500,
     PathVerdict::kIllegalCharacters, "D:\\?games", "E"},
    {"question mark, enter tests the drive first", kEnter, "D:\\ga?mes", false, true, true, 500,
     PathVerdict::kIllegalCharacters, "D:\\ga?mes", "EC"},
    {"question mark, enter, folders fail first", kEnter, "D:\\ga?mes", false, true, false, 500,
     PathVerdict::kPathMissing, "D:\\ga?mes", "EC"},
    {"second colon", kButton, "D:\\a:b", false, true, true, 500, PathVerdict::kIllegalCharacters, "D:\\a:b", "E"},
    {"every illegal character", kButton, "D:\\\"*/<>|", false, true, true, 500, PathVerdict::kIllegalCharacters,
     "D:\\\"*/<>|", "E"},
    {"second byte 0x7C", kButton, "D:\\\x81\x7C", false, true, true, 500, PathVerdict::kIllegalCharacters,
     "D:\\\x81\x7C", "E"},
    {"second byte 0x5C keeps its backslash", kButton, "D:\\\x95\\", false, true, true, 500, PathVerdict::kAccepted,
     "D:\\\x95\\", "ECF"},
    {"enter has no double-byte test", kEnter, "D:\\\x95\\", false, true, true, 500, PathVerdict::kAccepted,
     "D:\\\x95", "ECF"},
    {"a lone backslash", kButton, "\\", false, true, true, 500, PathVerdict::kPathMissing, "", "E"},
    {"empty", kButton, "", false, true, true, 500, PathVerdict::kPathMissing, "", "E"},
    {"empty, enter", kEnter, "", false, true, true, 500, PathVerdict::kPathMissing, "", "E"},
    {"slash separators", kButton, "D:/Games", false, true, true, 500, PathVerdict::kPathMissing, "D:/Games", "E"},
    {"folders cannot be made", kButton, "D:\\Games", false, true, false, 500, PathVerdict::kPathMissing,
     "D:\\Games", "EC"},
    {"21.9 MiB free", kButton, "D:\\Games", false, true, true, 21.9f, PathVerdict::kDiskSpace, "D:\\Games", "ECF"},
    {"21.9 MiB free, enter", kEnter, "D:\\Games", false, true, true, 21.9f, PathVerdict::kDiskSpace, "D:\\Games",
     "ECF"},
    {"free-space query failed", kButton, "D:\\Games", false, true, true, 0, PathVerdict::kDiskSpace, "D:\\Games",
     "ECF"},
    {"22 MiB free is enough", kButton, "D:\\Games", false, true, true, 22, PathVerdict::kAccepted, "D:\\Games",
     "ECF"},
    {"30 MiB free although the message names 42M", kButton, "D:\\Games", false, true, true, 30,
     PathVerdict::kAccepted, "D:\\Games", "ECF"},
};

TEST(CustomInstallValidation, TableOfPaths) {
    for (const PathCase& c : kPathCases) {
        // The expectations below are the same lines for each row, so this trace is what names the
        // failing one.
        SCOPED_TRACE(c.name);
        // Validation writes into its buffer, so the literal is copied first. A fresh buffer and
        // probe for each row keep one row's edits and letters out of the next.
        char dir[260] = {};
        std::strcpy(dir, c.typed);
        FakeProbe probe(c.exists, c.confirm, c.created, c.free);
        EXPECT_EQ(c.verdict, ValidateCustomPath(c.trigger, dir, sizeof dir, kNeededFreeMegabytes, probe));
        // Both sides become std::string so that the bytes are compared, not the addresses of two
        // arrays.
        EXPECT_EQ(std::string(c.dir), std::string(dir));
        EXPECT_EQ(std::string(c.calls), probe.calls);
    }
}

// Every form of a root, typed with either trigger, is refused before any folder is made, also
// after yes to the existing-folder question: the job would remove its stale folders there. So is
// a name ending in a dot, which names the parent for some calls.
TEST(CustomInstallValidation, RootsAreRefusedInEveryFormBeforeAnyFolderIsMade) {
    // Both shared lists go through the same loop, so a form added to either one is tested here
    // with both triggers.
    std::vector<const char*> refused(std::begin(root_forms::kRoots), std::end(root_forms::kRoots));
    refused.insert(refused.end(), std::begin(root_forms::kDotNames), std::end(root_forms::kDotNames));
    for (const char* root : refused) {
        for (const PathTrigger trigger : {kButton, kEnter}) {
            char dir[260] = {};
            std::strcpy(dir, root);
            // Each answer is favourable and space is ample, so a refusal can come only from the
            // path itself.
            FakeProbe probe(true, true, true, 500);
            const PathVerdict verdict = ValidateCustomPath(trigger, dir, sizeof dir, kNeededFreeMegabytes, probe);
            // Either verdict will do: what matters is that the path is refused, not which message
            // follows.
            EXPECT_TRUE(verdict == PathVerdict::kPathMissing || verdict == PathVerdict::kIllegalCharacters)
                << root << (trigger == kEnter ? " (Enter)" : "");
            // E and Q may have been asked by then; only the letter for making folders must be
            // absent.
            EXPECT_EQ(std::string::npos, probe.calls.find('C')) << root << (trigger == kEnter ? " (Enter)" : "");
        }
    }
}

TEST(CustomInstallValidation, UnterminatedBufferStaysInside) {
    // Eight bytes of 'a' with no terminator: a plain strlen would run past the end, so the size
    // passed in has to bound the reading.
    char dir[8];
    std::memset(dir, 'a', sizeof dir);
    FakeProbe probe(false, true, true, 500);
    EXPECT_EQ(PathVerdict::kPathMissing, ValidateCustomPath(kButton, dir, sizeof dir, kNeededFreeMegabytes, probe));
    // The last byte has been given up for the terminator, which leaves at most seven characters of
    // the text.
    EXPECT_EQ('\0', dir[7]);
}

struct MessageCase {
    PathTrigger trigger;
    PathVerdict verdict;
    const wchar_t* text;  // null: nothing is shown
};

// The two illegal-character texts differ in one character, so each trigger has its own row and the
// exact wording is held for both.
const MessageCase kMessageCases[] = {
    {kButton, PathVerdict::kIllegalCharacters,
     L"安装路径存在非法字符串\n路径名称中不能包含以下字符\n/ : * ? \" < > |"},
    {kEnter, PathVerdict::kIllegalCharacters, L"安装路径存在非法字符串\n路径名称中不能包含一下字符\n/ : * ? \" < > |"},
    {kButton, PathVerdict::kPathMissing, L"安装路径不存在\n请重新设置安装路径"},
    {kEnter, PathVerdict::kPathMissing, L"安装路径不存在\n请重新设置安装路径"},
    // The disk-space text names the space needed: ComposeDiskSpaceText.
    {kButton, PathVerdict::kDiskSpace, nullptr},
    {kEnter, PathVerdict::kDiskSpace, nullptr},
    {kButton, PathVerdict::kAccepted, nullptr},
    {kEnter, PathVerdict::kOverwriteDeclined, nullptr},
};

TEST(CustomInstallValidation, MessagesOfEachTrigger) {
    for (const MessageCase& c : kMessageCases) {
        const wchar_t* text = CustomPathMessage(c.trigger, c.verdict);
        // A row without text demands a null pointer, not an empty string, so a caller can test the
        // pointer to see whether there is anything to show.
        if (!c.text) {
            EXPECT_EQ(nullptr, text);
        } else {
            // ASSERT rather than EXPECT, because building a std::wstring from null on the next
            // line would be undefined.
            ASSERT_NE(nullptr, text);
            EXPECT_EQ(std::wstring(c.text), std::wstring(text));
        }
    }
}

// Every disk-space message, whichever window or key raised it, names the figure it is given.
TEST(DiskSpaceText, NamesTheSpaceNeeded) {
    // The last figure is the largest a uint32_t holds. Its ten digits make the longest possible
    // text, 36 units and a terminator, so kDiskSpaceTextUnits must be at least 37.
    struct Case {
        uint32_t megabytes;
        const wchar_t* text;
    } cases[] = {
        {61, L"磁盘空间不够\n请选择其它安装路径\n确保磁盘有61M的空间"},
        {22, L"磁盘空间不够\n请选择其它安装路径\n确保磁盘有22M的空间"},
        {0, L"磁盘空间不够\n请选择其它安装路径\n确保磁盘有0M的空间"},
        {4294967295u, L"磁盘空间不够\n请选择其它安装路径\n确保磁盘有4294967295M的空间"},
    };
    for (const Case& c : cases) {
        wchar_t text[kDiskSpaceTextUnits];
        ASSERT_TRUE(ComposeDiskSpaceText(c.megabytes, text, kDiskSpaceTextUnits));
        EXPECT_EQ(std::wstring(c.text), std::wstring(text));
    }
    // The text for 61 takes 28 units and a terminator, so 20 cannot hold it.
    wchar_t tooSmall[20];
    // Filled with a visible character so that the terminator checked below must have been written
    // by the call: a failure leaves an empty string, not a cut one.
    std::wmemset(tooSmall, L'x', 20);
    EXPECT_FALSE(ComposeDiskSpaceText(61, tooSmall, 20));
    EXPECT_EQ(L'\0', tooSmall[0]);
}

struct PositionCase {
    int x, y;
    LONG expectedX, expectedY;
};

TEST(CustomInstallBackPosition, RoundTrips) {
    // Negative places occur on monitors left of or above the primary one. Each half has to be
    // masked when packed and sign-extended when read: simply or-ing -1080 into the low half would
    // set the upper bits too, and x would come back as -1 instead of 300. The last row lies
    // outside 16 bits and is held at the nearest limit instead of wrapping round.
    const PositionCase cases[] = {
        {0, 0, 0, 0},
        {237, 184, 237, 184},
        {-100, -50, -100, -50},
        {-1, -1, -1, -1},
        {-1920, 300, -1920, 300},
        {300, -1080, 300, -1080},
        {3840, 2160, 3840, 2160},
        {32767, -32768, 32767, -32768},
        {40000, -40000, 32767, -32768},
    };
    for (const PositionCase& c : cases) {
        const POINT place = UnpackBackPosition(PackBackPosition(c.x, c.y));
        EXPECT_EQ(c.expectedX, place.x) << c.x << "," << c.y;
        EXPECT_EQ(c.expectedY, place.y) << c.x << "," << c.y;
    }
}

TEST(CustomInstallBackPosition, PositiveValuesKeepTheOldLayout) {
    // x sits in the high 16 bits and y in the low 16, here 15532216. A round trip alone would not
    // notice swapped halves, so packing and unpacking are each checked against the layout.
    EXPECT_EQ(LPARAM((237 << 16) | 184), PackBackPosition(237, 184));
    const POINT place = UnpackBackPosition(LPARAM((500 << 16) | 300));
    EXPECT_EQ(500, place.x);
    EXPECT_EQ(300, place.y);
}

struct BrowseCase {
    const char* chosen;
    const char* productFolder;
    const char* expected;  // null: refused
};

TEST(CustomInstallBrowse, ComposesTheInstallDirectory) {
    // 248 letters and the 11 of the suffix make 259 bytes, which with the terminator exactly fill
    // the 260-byte buffer. One letter more must be refused.
    const std::string longest(259 - 11, 'a');  // + "\vemtar_va2" = 259 bytes
    const std::string tooLong(259 - 10, 'a');
    // Kept in a named variable because the table stores only its c_str() pointer, which must stay
    // valid through the loop.
    const std::string longestResult = longest + "\\vemtar_va2";
    // A drive root gets no second backslash, but "D:\" followed by the bytes 0x95 0x5C does get a
    // separator, since that 0x5C belongs to a character. A null and an empty product folder both
    // fall back to "vemtar".
    const BrowseCase cases[] = {
        {"D:\\Games", "vemtar_va2", "D:\\Games\\vemtar_va2"},
        {"D:\\", "vemtar_va2", "D:\\vemtar_va2"},
        {"D:\\Games", "", "D:\\Games\\vemtar"},
        {"D:\\Games", nullptr, "D:\\Games\\vemtar"},
        {"D:\\\x95\\", "vemtar_va2", "D:\\\x95\\vemtar_va2"},
        {longest.c_str(), "vemtar_va2", longestResult.c_str()},
        {tooLong.c_str(), "vemtar_va2", nullptr},
    };
    for (const BrowseCase& c : cases) {
        SCOPED_TRACE(c.chosen);
        char out[260];
        // A known filling lets the last expectation show that a refused choice leaves the buffer
        // untouched; the terminator makes it readable as a string.
        std::memset(out, 'x', sizeof out);
        out[259] = '\0';
        const std::string before = out;
        const bool composed = ComposeBrowsedInstallDir(c.chosen, c.productFolder, out, sizeof out);
        EXPECT_EQ(c.expected != nullptr, composed);
        EXPECT_EQ(c.expected ? std::string(c.expected) : before, std::string(out));
    }
}

}  // namespace
