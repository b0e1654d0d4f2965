#include "docs/blocks.h"

#include "platform/cp932.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(WrapBlock, AddsNothingButTheTwoTags) {
    EXPECT_EQ(WrapBlock("T", "d\r\n"), "<!--T-->d\r\n<!--/T-->");
    EXPECT_EQ(WrapBlock("\t_SiteData_\t", ""), "<!--\t_SiteData_\t--><!--/\t_SiteData_\t-->");
}

struct ExtractCase {
    const char* name;
    std::string source;
    std::string tag;
    std::string data;
    std::string afterCut;
};

TEST(ExtractBlock, FindsTheFirstBlockAndCutsOnlyItsOwnBytes) {
    const std::string kan = Sjis("漢");
    const std::string ai = Sjis("あい");
    const std::string u = Sjis("う");
    const std::vector<ExtractCase> cases = {
        {"empty data", "<!--T--><!--/T-->", "T", "", ""},
        {"close before open", "x<!--/T-->y<!--T-->z<!--/T-->", "T", "",
         "x<!--/T-->y<!--T-->z<!--/T-->"},
        {"no block", "abc", "T", "", "abc"},
        {"open tag only", "<!--T-->abc", "T", "", "<!--T-->abc"},
        {"outer pairs stripped", "<!--T-->\r\nx\r\n\r\n<!--/T-->", "T", "x", ""},
        {"inner pairs and lone breaks kept", "<!--T-->\na\r\n\r\nb\r<!--/T-->", "T",
         "\na\r\n\r\nb\r", ""},
        {"surroundings stay", "a\r\n<!--T-->d<!--/T-->\r\nb", "T", "d", "a\r\n\r\nb"},
        {"first of two", "<!--T-->1<!--/T--><!--T-->2<!--/T-->", "T", "1", "<!--T-->2<!--/T-->"},
        {"nested", "<!--A--><!--B-->x<!--/B--><!--/A-->", "A", "<!--B-->x<!--/B-->", ""},
        {"other tag ignored", "<!--TT-->x<!--/TT-->", "T", "", "<!--TT-->x<!--/TT-->"},
        {"double-byte text around", kan + "<!--T-->" + ai + "<!--/T-->" + u, "T", ai, kan + u},
        {"double-byte tag", "<!--" + kan + "-->" + u + "<!--/" + kan + "-->", kan, u, ""},
        // 0x81 makes the '<' after it a trail byte, so no tag starts there.
        {"tag on a trail byte", "\x81<!--T-->x<!--/T-->", "T", "", "\x81<!--T-->x<!--/T-->"},
    };
    for (const ExtractCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string kept = c.source;
        EXPECT_EQ(ExtractBlock(kept, c.tag, false), c.data);
        EXPECT_EQ(kept, c.source);
        std::string cut = c.source;
        EXPECT_EQ(ExtractBlock(cut, c.tag, true), c.data);
        EXPECT_EQ(cut, c.afterCut);
    }
}

TEST(ExtractBlock, ASecondExtractionAfterACutFindsTheNextBlock) {
    std::string source = "<!--T-->one<!--/T-->\r\n<!--T-->two<!--/T-->";
    EXPECT_EQ(ExtractBlock(source, "T", true), "one");
    EXPECT_EQ(ExtractBlock(source, "T", true), "two");
    EXPECT_EQ(source, "\r\n");
    EXPECT_EQ(ExtractBlock(source, "T", true), "");
}

TEST(CutBlock, FromStartAndReplacementModes) {
    struct Case {
        const char* name;
        std::string open;
        std::string close;
        std::string replacement;
        bool fromStart;
        std::string data;
        std::string after;
    };
    const std::string source = Sjis("前<[d]>後");
    const std::vector<Case> cases = {
        {"block only", "<[", "]>", "", false, "d", Sjis("前後")},
        {"from start", "<[", "]>", "", true, "d", Sjis("後")},
        {"replacement at the block", "<[", "]>", Sjis("置"), false, "d", Sjis("前置後")},
        {"empty open tag", "", "]>", "", false, "", source},
        {"empty close tag", "<[", "", "", false, "", source},
        {"close tag inside the open tag", "<[d", "[d]", "", false, "", Sjis("前>後")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = source;
        EXPECT_EQ(CutBlock(text, c.open, c.close, c.replacement, c.fromStart), c.data);
        EXPECT_EQ(text, c.after);
    }
}

} // namespace
