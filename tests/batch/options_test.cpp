#include "batch/options.h"

#include "platform/cp932.h"

#include <gtest/gtest.h>

namespace {

TEST(BatchOptionsTest, EveryOptionIsReadInBothSpellings) {
    const TParsedOptions parsed = ParseBatchOptions(
        {"--templates", "t.tmpl", "--link-template=リンク", "--page-template", "P", "--links=10",
         "--pages", "3", "--stem", "頁", "--memory", "--running-folder=/srv/", "--seed",
         "18446744073709551615", "--quiet", "サイト.vqk"});
    ASSERT_EQ(parsed.Error, "");
    const TBatchOptions& o = parsed.Options;
    EXPECT_EQ(o.File, Sjis("サイト.vqk"));
    EXPECT_EQ(o.TemplatesFile, "t.tmpl");
    EXPECT_EQ(o.LinkTemplate, Sjis("リンク"));
    EXPECT_EQ(o.PageTemplate, "P");
    EXPECT_EQ(o.Links, 10);
    EXPECT_EQ(o.Pages, 3);
    EXPECT_EQ(o.Stem, Sjis("頁"));
    EXPECT_TRUE(o.Memory);
    EXPECT_EQ(o.RunningFolder, "/srv/");
    EXPECT_EQ(o.Seed, 18446744073709551615u);
    EXPECT_EQ(o.Verbosity, TVerbosity::Quiet);
    EXPECT_FALSE(o.Check);
    EXPECT_FALSE(o.Preview.has_value());
}

TEST(BatchOptionsTest, UnsetOptionsStayUnset) {
    const TParsedOptions parsed = ParseBatchOptions({"list.txt"});
    ASSERT_EQ(parsed.Error, "");
    const TBatchOptions& o = parsed.Options;
    EXPECT_EQ(o.File, "list.txt");
    EXPECT_FALSE(o.Links || o.Pages || o.Stem || o.Seed || o.RunningFolder || o.LinkTemplate ||
                 o.PageTemplate || o.Preview);
    EXPECT_TRUE(o.TemplatesFile.empty());
}

TEST(BatchOptionsTest, DoubleDashEndsTheOptions) {
    const TParsedOptions parsed = ParseBatchOptions({"--check", "--", "--odd-name.txt"});
    ASSERT_EQ(parsed.Error, "");
    EXPECT_TRUE(parsed.Options.Check);
    EXPECT_EQ(parsed.Options.File, "--odd-name.txt");
}

TEST(BatchOptionsTest, HelpAndVersionNeedNoFile) {
    EXPECT_EQ(ParseBatchOptions({"--help"}).Error, "");
    EXPECT_EQ(ParseBatchOptions({"--version"}).Error, "");
}

struct TBadLine {
    const char* Name;
    std::vector<std::string> Args;
    const char* Message; // UTF-8, a part of the error
};

void PrintTo(const TBadLine& c, std::ostream* os) {
    *os << c.Name;
}

class BatchOptionsBadTest : public ::testing::TestWithParam<TBadLine> {};

TEST_P(BatchOptionsBadTest, IsRefusedWithAReason) {
    const TParsedOptions parsed = ParseBatchOptions(GetParam().Args);
    EXPECT_NE(Cp932ToUtf8(parsed.Error).find(GetParam().Message), std::string::npos)
        << Cp932ToUtf8(parsed.Error);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BatchOptionsBadTest,
    ::testing::Values(
        TBadLine{"NoFile", {"--check"}, "ファイルを指定してください"},
        TBadLine{"TwoFiles", {"a.txt", "b.txt"}, "１つだけ"},
        TBadLine{"UnknownOption", {"--colour", "a.txt"}, "不明なオプションです: --colour"},
        TBadLine{"MissingValue", {"a.txt", "--links"}, "--links には値が必要です"},
        TBadLine{"ValueOnAFlag", {"--memory=1", "a.txt"}, "--memory は値を取りません"},
        TBadLine{"LinksZero", {"--links", "0", "a.txt"}, "1 から 999"},
        TBadLine{"PagesTooMany", {"--pages=1000", "a.txt"}, "1 から 999"},
        TBadLine{"LinksNotANumber", {"--links", "4x", "a.txt"}, "1 から 999"},
        TBadLine{"NegativeSeed", {"--seed", "-1", "a.txt"}, "--seed"},
        TBadLine{"SeedTooLarge", {"--seed", "18446744073709551616", "a.txt"}, "--seed"},
        TBadLine{"CheckAndPreview", {"--check", "--preview", "x", "a.txt"}, "同時に"}),
    [](const ::testing::TestParamInfo<TBadLine>& param) { return std::string(param.param.Name); });

} // namespace
