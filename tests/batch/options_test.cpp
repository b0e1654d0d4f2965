/*
 * Feeds argument lists to ParseBatchOptions and checks what comes back: either an empty Error with
 * the values in Options, or an Error saying why the line was refused. The first tests read fields
 * directly. Two parameterized suites then work from tables, one of refused lines and one pairing
 * short spellings with long ones, so a new case is usually a new row. Error text is CP932 while
 * the literals here are UTF-8, so messages pass through Cp932ToUtf8 before they are compared. The
 * last tests cover the lone dash and the suggestion added to an unknown option's refusal.
 */
#include "batch/options.h"

#include "platform/cp932.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The list mixes "--name value" with "--name=value" and puts flags between them, so a value taken
// from the wrong argument would shift the fields that follow.
TEST(BatchOptionsTest, EveryOptionIsReadInBothSpellings) {
    const TParsedOptions parsed = ParseBatchOptions(
        {"--templates", "t.tmpl", "--link-template=リンク", "--page-template", "P", "--links=10",
         "--pages", "3", "--stem", "頁", "--memory", "--running-folder=/srv/", "--seed",
         "18446744073709551615", "--quiet", "--jobs=3", "サイト.vqk"});
    ASSERT_EQ(parsed.Error, "");
    const TBatchOptions& o = parsed.Options;
    // A file operand is the file system's name as it came, never turned into CP932.
    EXPECT_EQ(o.File, std::filesystem::path(u8"サイト.vqk"));
    EXPECT_EQ(o.TemplatesFile, "t.tmpl");
    // Text values arrive as UTF-8 and are kept as CP932, unlike the file operand.
    EXPECT_EQ(o.LinkTemplate, Sjis("リンク"));
    EXPECT_EQ(o.PageTemplate, "P");
    EXPECT_EQ(o.Links, 10);
    EXPECT_EQ(o.Pages, 3);
    EXPECT_EQ(o.Stem, Sjis("頁"));
    EXPECT_EQ(o.Memory, true);
    EXPECT_EQ(o.RunningFolder, "/srv/");
    // This is 2^64 - 1, the top of the unsigned 64-bit range; the table of refused lines has the
    // number one above it.
    EXPECT_EQ(o.Seed, 18446744073709551615u);
    EXPECT_EQ(o.Verbosity, TVerbosity::Quiet);
    EXPECT_EQ(o.Jobs, 3);
    EXPECT_FALSE(o.Check);
    EXPECT_FALSE(o.Preview.has_value());
}

TEST(BatchOptionsTest, UnsetOptionsStayUnset) {
    const TParsedOptions parsed = ParseBatchOptions({"list.txt"});
    ASSERT_EQ(parsed.Error, "");
    const TBatchOptions& o = parsed.Options;
    EXPECT_EQ(o.File, "list.txt");
    // Tests whether a value is present, not what it is: an option wrongly preset to 0 would fail
    // here too.
    EXPECT_FALSE(o.Links || o.Pages || o.Stem || o.Seed || o.RunningFolder || o.LinkTemplate ||
                 o.PageTemplate || o.Preview);
    EXPECT_TRUE(o.TemplatesFile.empty());
}

// The same leading dashes mean an option before "--" and a file name after it.
TEST(BatchOptionsTest, DoubleDashEndsTheOptions) {
    const TParsedOptions parsed = ParseBatchOptions({"--check", "--", "--odd-name.txt"});
    ASSERT_EQ(parsed.Error, "");
    EXPECT_TRUE(parsed.Options.Check);
    EXPECT_EQ(parsed.Options.File, "--odd-name.txt");
}

// Without a file other lines are refused, as the NoFile row shows for --check.
TEST(BatchOptionsTest, HelpAndVersionNeedNoFile) {
    EXPECT_EQ(ParseBatchOptions({"--help"}).Error, "");
    EXPECT_EQ(ParseBatchOptions({"--version"}).Error, "");
}

// Name becomes part of the test's name, so it must be unique in its table and made of letters and
// digits.
struct TBadLine {
    const char* Name;
    std::vector<std::string> Args;
    const char* Message; // UTF-8, a part of the error
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the type's namespace;
// without it a failure would print the struct's raw bytes.
void PrintTo(const TBadLine& c, std::ostream* os) {
    *os << c.Name;
}

class BatchOptionsBadTest : public ::testing::TestWithParam<TBadLine> {};

TEST_P(BatchOptionsBadTest, IsRefusedWithAReason) {
    const TParsedOptions parsed = ParseBatchOptions(GetParam().Args);
    EXPECT_NE(Cp932ToUtf8(parsed.Error).find(GetParam().Message), std::string::npos)
        << Cp932ToUtf8(parsed.Error);
}

// Numeric rows sit just outside the limits: 0 and 1000 for 1 to 999, 0 and 65 for 1 to 64.
// Messages differ in the spelling they quote: a missing value names the option as typed (-s), a
// bad value names the long form (-sx gives --seed), and an unknown letter quotes its whole bundle
// (-qx).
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
        TBadLine{"NoJobs", {"-j0", "a.txt"}, "--jobs には 1 から 64"},
        TBadLine{"TooManyJobs", {"--jobs", "65", "a.txt"}, "--jobs には 1 から 64"},
        TBadLine{"CheckAndPreview", {"--check", "--preview", "x", "a.txt"}, "同時に"},
        TBadLine{"UnknownLetter", {"-x", "a.txt"}, "不明なオプションです: -x"},
        TBadLine{"UnknownLetterInABundle", {"-qx", "a.txt"}, "不明なオプションです: -qx"},
        TBadLine{"ShortWithoutValue", {"a.txt", "-s"}, "-s には値が必要です"},
        TBadLine{"ShortSeedNotANumber", {"-sx", "a.txt"}, "--seed には 0 から"},
        TBadLine{"UnknownSummary", {"--summary", "xml", "a.txt"}, "text か json"},
        TBadLine{"JsonSummaryOfACheck",
                 {"--summary=json", "-n", "a.txt"},
                 "--summary json は書き出すときだけ"}),
    [](const ::testing::TestParamInfo<TBadLine>& param) { return std::string(param.param.Name); });

} // namespace

namespace {

struct TShortCase {
    const char* Name;
    std::vector<std::string> Args;
    // What the short spelling must set, as the long one sets it.
    std::vector<std::string> Long;
};

void PrintTo(const TShortCase& c, std::ostream* os) {
    *os << c.Name;
}

class BatchShortOptionsTest : public ::testing::TestWithParam<TShortCase> {};

// Flattens the options into one string so that two parses compare at once. An unset number reads
// as 0, so a row has to use a nonzero value to show a difference. A short option that sets a field
// not printed here needs that field added, or its row cannot differ from the plain line.
std::string Described(const TBatchOptions& o) {
    std::ostringstream text;
    text << o.File << " links " << o.Links.value_or(0) << " pages " << o.Pages.value_or(0)
         << " seed " << o.Seed.value_or(0) << " check " << o.Check << " verbosity "
         << static_cast<int>(o.Verbosity) << " help " << o.Help << " version " << o.Version;
    return text.str();
}

TEST_P(BatchShortOptionsTest, MeansWhatTheLongOptionMeans) {
    const TParsedOptions shortly = ParseBatchOptions(GetParam().Args);
    const TParsedOptions longly = ParseBatchOptions(GetParam().Long);
    ASSERT_EQ(Cp932ToUtf8(shortly.Error), "");
    ASSERT_EQ(Cp932ToUtf8(longly.Error), "");
    EXPECT_EQ(Described(shortly.Options), Described(longly.Options));
    // Guards against both spellings being accepted yet ignored, which would make them equal to
    // each other and to a line with only the file.
    EXPECT_NE(Described(shortly.Options), Described(ParseBatchOptions({"a.txt"}).Options));
}

// In BundledWithValue, -nl sets check, and l, being the last letter, takes the next argument, 2;
// in -vp9, v sets verbose and p takes the rest of its own argument, 9.
INSTANTIATE_TEST_SUITE_P(
    Letters, BatchShortOptionsTest,
    ::testing::Values(TShortCase{"Help", {"-h"}, {"--help"}},
                      TShortCase{"Version", {"-V"}, {"--version"}},
                      TShortCase{"Quiet", {"-q", "a.txt"}, {"--quiet", "a.txt"}},
                      TShortCase{"Verbose", {"-v", "a.txt"}, {"--verbose", "a.txt"}},
                      TShortCase{"Check", {"-n", "a.txt"}, {"--check", "a.txt"}},
                      TShortCase{"SeedApart", {"-s", "42", "a.txt"}, {"--seed", "42", "a.txt"}},
                      TShortCase{"SeedJoined", {"-s42", "a.txt"}, {"--seed=42", "a.txt"}},
                      TShortCase{"Links", {"-l", "7", "a.txt"}, {"--links", "7", "a.txt"}},
                      TShortCase{"Pages", {"a.txt", "-p3"}, {"a.txt", "--pages", "3"}},
                      TShortCase{"Bundled", {"-qn", "a.txt"}, {"--quiet", "--check", "a.txt"}},
                      TShortCase{"BundledWithValue",
                                 {"-nl", "2", "-vp9", "a.txt"},
                                 {"--check", "--links", "2", "--verbose", "--pages", "9", "a.txt"}},
                      TShortCase{"StandardInput", {"-q", "-"}, {"--quiet", "-"}}),
    [](const ::testing::TestParamInfo<TShortCase>& param) {
        return std::string(param.param.Name);
    });

// A single dash is an operand, not an option with its letter missing, and it satisfies the need
// for a file.
TEST(BatchOptionsTest, ADashAloneIsStandardInput) {
    const TParsedOptions parsed = ParseBatchOptions({"-n", "-"});
    ASSERT_EQ(parsed.Error, "");
    EXPECT_EQ(parsed.Options.File, StandardInputName);
}

// Near covers slips of a letter or a dash and also an unfinished beginning: --run is eleven
// characters short of --running-folder and still finds it. A correctly typed --check gets no
// suggestion. In the full message the refusal quotes --chekc=1 whole, while the suggestion leaves
// out the value.
TEST(BatchOptionsTest, TheNearestOptionIsSuggestedWhenOneIsNear) {
    const struct {
        const char* Typed;
        const char* Nearest; // empty: none is near enough
    } cases[] = {
        {"--chekc", "--check"},
        {"--chek", "--check"},
        {"-check", "--check"},
        {"-version", "--version"},
        {"--verbos", "--verbose"},
        {"--seeds", "--seed"},
        {"--templat", "--templates"},
        {"--run", "--running-folder"},
        {"--link-templates", "--link-template"},
        {"--colour", ""},
        {"--fast", ""},
        {"--x", ""},
        {"--check", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NearestOption(c.Typed), c.Nearest) << c.Typed;
    // The suggestion follows the refusal, which stays as it was.
    EXPECT_EQ(Cp932ToUtf8(ParseBatchOptions({"--chekc=1", "a.txt"}).Error),
              "不明なオプションです: --chekc=1\nもしかして --check ですか？");
}

} // namespace
