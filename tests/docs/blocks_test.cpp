/*
 * Pins how a block between an open and a close tag is found in CP932 text, read and cut out. The
 * text is walked character by character, so a tag whose first byte is the trail byte of a
 * double-byte character does not count. FindBlock and FindBlocks return views into the source,
 * ExtractBlock builds comment tags from a name and can cut the block, and CutBlock takes raw tags
 * and a replacement. Most tests are tables that compare the data returned and, for the cutting
 * calls, the text left behind.
 */
#include "docs/blocks.h"

#include "platform/cp932.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

// The tag name is used verbatim, tabs included, and no line break is added. Wrapping and
// extracting is not an exact round trip: ExtractBlock strips CR LF pairs at the edges, so "d\r\n"
// comes back as "d".
TEST(WrapBlock, AddsNothingButTheTwoTags) {
    EXPECT_EQ(WrapBlock("T", "d\r\n"), "<!--T-->d\r\n<!--/T-->");
    EXPECT_EQ(WrapBlock("\t_SiteData_\t", ""), "<!--\t_SiteData_\t--><!--/\t_SiteData_\t-->");
}

// Empty data is returned both for an empty block and for no block at all. afterCut tells them
// apart: the empty block is removed, while a source without a block stays whole.
struct ExtractCase {
    const char* name;
    std::string source;
    std::string tag;
    std::string data;
    std::string afterCut;
};

// Each case read without a cut leaves the source as it was; with a cut, leaves afterCut.
template <class Cases> void ExpectExtracts(const Cases& cases) {
    for (const ExtractCase& c : cases) {
        SCOPED_TRACE(c.name);
        // ExtractBlock changes its argument when cutting, so each mode works on its own copy.
        std::string kept = c.source;
        EXPECT_EQ(ExtractBlock(kept, c.tag, false), c.data);
        EXPECT_EQ(kept, c.source);
        std::string cut = c.source;
        EXPECT_EQ(ExtractBlock(cut, c.tag, true), c.data);
        EXPECT_EQ(cut, c.afterCut);
    }
}

// The close tag that counts is the first one in the text, not the first after the open tag. If it
// stands ahead of the open tag there is no block, even when another close tag follows. CR LF pairs
// are stripped from both ends of the data, as many as there are, but a lone CR or LF stays, as do
// pairs further in.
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
    ExpectExtracts(cases);
}

// Inputs where finding tags by bytes could part from the character walk: tag bytes inside a
// double-byte character, several tags of one kind, CR LF pairs at the edges of the data.
TEST(ExtractBlock, OddSourcesGiveTheDataOfTheCharacterWalk) {
    const std::string o = "<!--T-->";
    const std::string c = "<!--/T-->";
    const std::vector<ExtractCase> cases = {
        {"open tag on a trail byte, a real one later", "\x81" + o + "a" + o + "b" + c, "T", "b",
         "\x81" + o + "a"},
        {"close tag on a trail byte", o + "a\x81" + c + "b" + c, "T", "a\x81" + c + "b", ""},
        {"close tag on a trail byte ahead of the open tag", "\x81" + c + o + "x" + c, "T", "x",
         "\x81" + c},
        {"two lead bytes make one character", "\x81\x81" + o + "x" + c, "T", "x", "\x81\x81"},
        {"three lead bytes take the tag's first byte", "\x81\x81\x81" + o + "x" + c, "T", "",
         "\x81\x81\x81" + o + "x" + c},
        {"a run of lead bytes takes the close tag's first byte", o + "x\x81\x81\x81" + c + "y" + c,
         "T", "x\x81\x81\x81" + c + "y", ""},
        {"only a close tag", "x" + c, "T", "", "x" + c},
        {"close tag before the open tag and no other", c + o + "x", "T", "", c + o + "x"},
        {"second open tag inside the block", o + "1" + o + "2" + c, "T", "1" + o + "2", ""},
        {"second close tag after the block", o + "1" + c + c, "T", "1", c},
        {"CR before a pair", o + "\r\r\n" + c, "T", "\r", ""},
        {"LF before a pair", o + "\n\r\n" + c, "T", "\n", ""},
        {"LF after a pair", o + "\r\n\n" + c, "T", "\n", ""},
        {"CR after a pair", o + "\r\n\r" + c, "T", "\r", ""},
        {"pairs only", o + "\r\n\r\n" + c, "T", "", ""},
        {"CR taken by a lead byte", o + "\r\n\x81\r\n" + c, "T", "\x81\r\n", ""},
        {"CR after a whole double-byte character", o + "\x81\x81\r\n" + c, "T", "\x81\x81", ""},
    };
    ExpectExtracts(cases);
}

// Unlike ExtractBlock, this takes complete tags instead of a name, and an empty tag finds nothing.
TEST(FindBlock, GivesTheBlockAsAViewIntoTheSource) {
    const std::string source = "ab<!--T-->\r\nx\r\n<!--/T-->cd";
    const std::optional<TBlockSpan> block = FindBlock(source, "<!--T-->", "<!--/T-->");
    ASSERT_TRUE(block.has_value());
    // Begin is the first byte of the open tag and End is one past the close tag. The open tag
    // fills bytes 2 to 9, the stripped CR LF 10 and 11, "x" is byte 12, and the close tag runs
    // from 15 to 23, so End is 24.
    EXPECT_EQ(block->Begin, 2u);
    EXPECT_EQ(block->End, 24u);
    EXPECT_EQ(block->Data, "x");
    // The data is not a copy but points into the source, so it is valid only while the source
    // lives unchanged.
    EXPECT_EQ(block->Data.data(), source.data() + 12);
    EXPECT_FALSE(FindBlock(source, "<!--U-->", "<!--/U-->").has_value());
    EXPECT_FALSE(FindBlock(source, "", "<!--/T-->").has_value());
}

// Keeps a missing block distinct from one with empty data, which a plain string could not do.
std::optional<std::string> DataOf(const std::optional<TBlockSpan>& block) {
    if (!block)
        return std::nullopt;
    return std::string(block->Data);
}

// Each tag is searched for as if the others were ordinary text, so blocks may nest or overlap: in
// A 1 B 2 /A 3 /B the data of A holds B's open tag and the data of B holds A's close tag. Results
// follow the order of the names passed in, not the order in the source.
TEST(FindBlocks, EachTagHasTheBlockItWouldHaveAlone) {
    const std::string a = "<!--A-->";
    const std::string b = "<!--B-->";
    const std::string aEnd = "<!--/A-->";
    const std::string bEnd = "<!--/B-->";
    struct Case {
        const char* name;
        std::string source;
        std::optional<std::string> a; // data of A's block, none without one
        std::optional<std::string> b;
    };
    const std::vector<Case> cases = {
        {"in order", a + "1" + aEnd + b + "2" + bEnd, "1", "2"},
        {"swapped", b + "2" + bEnd + a + "1" + aEnd, "1", "2"},
        {"nested", a + b + "x" + bEnd + aEnd, b + "x" + bEnd, "x"},
        {"overlapping", a + "1" + b + "2" + aEnd + "3" + bEnd, "1" + b + "2", "2" + aEnd + "3"},
        {"one close tag ahead of its open tag", bEnd + a + "1" + aEnd + b + "2" + bEnd, "1",
         std::nullopt},
        {"one missing", a + "\r\n1\r\n" + aEnd, "1", std::nullopt},
        {"one behind a trail byte", "\x81" + a + "1" + aEnd + b + "2" + bEnd, std::nullopt, "2"},
        {"none", "ab", std::nullopt, std::nullopt},
    };
    const std::array<std::string_view, 2> tags{"A", "B"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::optional<TBlockSpan>> blocks = FindBlocks(c.source, tags);
        // Stops the test before the indexing below if the result is not one entry per tag.
        ASSERT_EQ(blocks.size(), 2u);
        EXPECT_EQ(DataOf(blocks[0]), c.a);
        EXPECT_EQ(DataOf(blocks[1]), c.b);
    }
}

TEST(ExtractBlock, ASecondExtractionAfterACutFindsTheNextBlock) {
    std::string source = "<!--T-->one<!--/T-->\r\n<!--T-->two<!--/T-->";
    EXPECT_EQ(ExtractBlock(source, "T", true), "one");
    EXPECT_EQ(ExtractBlock(source, "T", true), "two");
    // The line break between the two blocks belongs to neither, so both cuts leave it behind.
    EXPECT_EQ(source, "\r\n");
    EXPECT_EQ(ExtractBlock(source, "T", true), "");
}

// A cut from the start also removes everything ahead of the block, so 前 disappears with it. An
// empty tag on either side cuts nothing. The close tag may begin inside the open tag: with "<[d"
// and "[d]" the data is empty and the cut runs from the start of the first to the end of the
// second, which leaves 前>後.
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

// Tags of any bytes, where the character walk and the bytes of the tags part ways.
TEST(CutBlock, OddTagsCutWhatTheCharacterWalkCuts) {
    struct Case {
        const char* name;
        std::string source;
        std::string open;
        std::string close;
        std::string replacement;
        bool fromStart;
        std::string data;
        std::string after;
    };
    // The first source is split into two literals because a hex escape takes every hex digit that
    // follows: "\x81ab" would be read as a single escape. In the last case the open tag's index is
    // 2 but nothing is left after the cut, so the replacement goes at the end.
    const std::vector<Case> cases = {
        // The open tag's last byte is a lead byte, so its character holds the 'a' after it.
        {"open tag ending in half a character",
         "<\x81"
         "ab>c",
         "<\x81", ">", "", false, "b", "c"},
        {"close tag ending in half a character", "<[d]\x81xy", "<[", "]\x81", "", false, "d", "y"},
        {"close tag ending in half a character at the end", "<[d]\x81", "<[", "]\x81", "", false,
         "d", ""},
        {"open and close tag the same", "a<[b<[c", "<[", "<[", "", false, "", "ab<[c"},
        {"open tag on a trail byte, the close tag ahead of the real one", "\x81<[x]><[y]>", "<[",
         "]>", "", false, "", "\x81<[x]><[y]>"},
        {"open tag on a trail byte, a real one later", "\x81<[x<[y]>z", "<[", "]>", "", false, "y",
         "\x81<[xz"},
        {"replacement where the block stood", "a\x81\x81<[d]>b", "<[", "]>", "r", false, "d",
         "a\x81\x81rb"},
        // Put at the open tag's character index, which now counts in what followed the block.
        {"replacement after a cut from the start", Sjis("前<[d]>後"), "<[", "]>", Sjis("置"), true,
         "d", Sjis("後置")},
        {"replacement after a cut from the start, past the end", Sjis("前後<[d]>"), "<[", "]>", "r",
         true, "d", "r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.source;
        EXPECT_EQ(CutBlock(text, c.open, c.close, c.replacement, c.fromStart), c.data);
        EXPECT_EQ(text, c.after);
    }
}

} // namespace
