#include "generate/site_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Candidates(const TSiteList& sites, int line) {
    std::vector<std::string> texts;
    for (int p = 0; p < sites.CandidateCount(line); ++p)
        texts.emplace_back(sites.UnitText(sites.CandidateUnit(line, p)));
    return texts;
}

struct TCandidateCase {
    const char* Title;
    std::string List;
    int Line;
    std::vector<std::string> Expected;
};

// A failing case is reported by its title, not as a dump of the structure's bytes.
void PrintTo(const TCandidateCase& c, std::ostream* out) {
    *out << c.Title;
}

class SiteListTest : public ::testing::TestWithParam<TCandidateCase> {};

TEST_P(SiteListTest, CandidatesAreTheOtherLinesSplitAsAListSplitsThem) {
    const TCandidateCase& c = GetParam();
    const TSiteList sites(c.List);
    EXPECT_EQ(Candidates(sites, c.Line), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, SiteListTest,
    ::testing::Values(
        TCandidateCase{"TwinsExcludeEachOther", "a\r\nb\r\nA\r\nc\r\na", 0, {"b", "c"}},
        TCandidateCase{"OthersKeepAllTwins", "a\r\nb\r\nA\r\nc\r\na", 1, {"a", "A", "c", "a"}},
        TCandidateCase{"LastLineWithoutBreak", "a\r\nb\r\nc", 2, {"a", "b"}},
        TCandidateCase{"BlankLinesOnlyForOthers", "a\r\n\r\nb\r\n\r\n", 1, {"a", "b"}},
        TCandidateCase{"BlankLinesAreCandidates", "a\r\n\r\nb\r\n\r\n", 0, {"", "b", ""}},
        TCandidateCase{"LoneLfSplitsACandidate", "x\ny\r\nz", 1, {"x", "y"}},
        TCandidateCase{"LoneLfAtTheEndAddsAnEmptyOne", "x\n\r\nz", 1, {"x", ""}},
        // CutLine drops what follows a lone CR up to the next LF.
        TCandidateCase{"LoneCrDropsTheRest", "p\rq\r\nz", 1, {"p"}},
        TCandidateCase{
            "ZeroByteEndsTheCandidates", std::string("a\r\nb\0c\r\nd\r\ne", 12), 0, {"b"}},
        TCandidateCase{
            "OwnZeroByteDoesNotEndThem", std::string("a\r\nb\0c\r\nd", 9), 1, {"a", "d"}},
        TCandidateCase{"OneLine", "only", 0, {}},
        // Twins share their URL, but lines that share a URL need not be twins.
        TCandidateCase{"SameUrlOtherLine", "a,u,e\r\nb,U,e\r\nA,U,E", 0, {"b,U,e"}},
        TCandidateCase{"UrlsAllDiffer", "a,u1,e\r\nb,u2,e\r\nc,u3", 2, {"a,u1,e", "b,u2,e"}}),
    [](const ::testing::TestParamInfo<TCandidateCase>& param) { return param.param.Title; });

TEST(SiteList, TellsWhetherAnyTwoUrlsAreEqualIgnoringCase) {
    EXPECT_TRUE(TSiteList("a,u1\r\nb,u2\r\nc,http://x/").UrlsDistinct());
    EXPECT_FALSE(TSiteList("a,http://X/\r\nb,u2\r\nc,http://x/").UrlsDistinct());
    EXPECT_FALSE(TSiteList("no url\r\nnone either").UrlsDistinct());
    // A comma taken as a trail byte cuts nothing.
    EXPECT_EQ(TSiteList::UrlOf("a\x81,b,http://e/,x"), "http://e/");
}

TEST(SiteList, EmptyTextHasNoSites) {
    EXPECT_EQ(TSiteList("").LineCount(), 0);
    const TSiteList blank("\r\n");
    ASSERT_EQ(blank.LineCount(), 1);
    EXPECT_EQ(blank.CandidateCount(0), 0);
}

TEST(SiteList, HalfCharacterAtTheEndOfAUnitIsMarked) {
    // 0x81 before the CR makes it a trail byte, so CutLine keeps both pieces in one line.
    const TSiteList sites("a\x81\r\nb\r\nc\x81\x81\r\nd\x81");
    ASSERT_EQ(sites.LineCount(), 3);
    ASSERT_EQ(sites.UnitCount(), 4);
    const bool expected[] = {true, false, false, true};
    for (int unit = 0; unit < 4; ++unit)
        EXPECT_EQ(sites.UnitSwallowsLineBreak(unit), expected[unit]) << unit;
    EXPECT_FALSE(TSiteList("a\r\nb").UnitSwallowsLineBreak(0));
}

} // namespace
