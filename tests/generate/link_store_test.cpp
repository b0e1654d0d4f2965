#include "generate/link_store.h"

#include "platform/casefold.h"
#include "test_support.h"
#include "text/escape.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

// Names compared as the store compares them: here only ASCII letters differ in case.
std::string FoldedForTest(std::string name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (static_cast<unsigned char>(name[i]) >= 0x81)
            ++i;
        else
            name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    }
    return name;
}

// The writer against a plain store of whole names, over names that collide in every way a
// name=value list could confuse them: letter case, "=" inside the name, a name that is another
// name followed by "=", empty names, a name ending in half a character (whose separator a list
// reads as a trail byte), values with CR LF pairs. Every name finds its own value again.
TEST(LinkStoreWriter, KeepsOneLinePerWholeNameAndFindsIt) {
    const std::string names[] = {"u", "U", "a=b", "A", "", "x\x81", "X\x81", "=", "v", "a=c"};
    const std::string values[] = {"p",     "q=r",        "\r\n",         "s\r\r\nt",        "=",
                                  "w\x81", "\x81\r\n\n", "\r\na\tb\r\n", "\x81\r\n\t\x81\t"};
    std::mt19937 rng(17);
    std::uniform_int_distribution<std::size_t> name(0, std::size(names) - 1);
    std::uniform_int_distribution<std::size_t> value(0, std::size(values) - 1);
    for (int run = 0; run < 500; ++run) {
        const int calls = run % 12;
        TLightStrings expected("=");
        TPlainPageStore model(expected);
        std::map<std::string, std::string> last;
        TLinkStore store;
        store.Add("left over from the last run");
        // Announcing too few values must not matter either.
        TLinkStoreWriter writer(store, run % 2 == 0 ? static_cast<std::size_t>(calls) : 1u);
        EXPECT_EQ(store.Count(), 0);
        for (int call = 0; call < calls; ++call) {
            const std::string& n = names[name(rng)];
            const std::string& v = values[value(rng)];
            model.Set(n, v);
            writer.SetValue(n, v);
            // A page escaped straight into its line gives the same line.
            const std::string& page = values[value(rng)];
            model.Set(n, EscapeLineBreaks(page));
            writer.SetEscapedValue(n, page);
            last[FoldedForTest(n)] = page;
        }
        ASSERT_EQ(store.GetText(), expected.GetText()) << "run " << run;
        EXPECT_EQ(store.Capacity(), expected.Capacity());
        // Every name finds its own page, whichever name is another name followed by "=" and
        // more, and whichever came first.
        for (const auto& [folded, page] : last) {
            // The page as the store holds it: escaped, and CR LF pairs deleted from what
            // escaping left (a CR that is a trail byte).
            std::string held = EscapeLineBreaks(page);
            for (std::size_t at = held.find("\r\n"); at != std::string::npos;
                 at = held.find("\r\n", at))
                held.erase(at, 2);
            EXPECT_EQ(StoredFirstPage(store, folded), UnescapeLineBreaks(held)) << folded;
        }
    }
}

struct TNamesCase {
    const char* Title;
    std::vector<std::string_view> Names;
    bool Distinct;
};

void PrintTo(const TNamesCase& c, std::ostream* out) {
    *out << c.Title;
}

class DistinctNamesTest : public ::testing::TestWithParam<TNamesCase> {};

// Only names that can never meet may skip the index: whole names, compared ignoring case, so a
// separator inside a name or half a character at its end does not matter.
TEST_P(DistinctNamesTest, TellsNamesThatNeverMatch) {
    const TNamesCase& c = GetParam();
    EXPECT_EQ(TLinkStoreWriter::NamesAreDistinct(c.Names), c.Distinct);
    if (!c.Distinct)
        return;
    // Then adding every value gives what the store with its index gives.
    TLinkStore expected;
    TLinkStore store;
    TLinkStoreWriter indexed(expected, c.Names.size());
    TLinkStoreWriter writer(store, c.Names.size(), true);
    for (const std::string_view name : c.Names) {
        indexed.SetEscapedValue(name, "v\r\n");
        writer.SetEscapedValue(name, "v\r\n");
    }
    EXPECT_EQ(store.GetText(), expected.GetText());
    EXPECT_EQ(store.Capacity(), expected.Capacity());
}

INSTANTIATE_TEST_SUITE_P(
    Names, DistinctNamesTest,
    ::testing::Values(TNamesCase{"Different", {"a", "b", "", "http://x/"}, true},
                      TNamesCase{"None", {}, true},
                      TNamesCase{"LetterCaseTwins", {"a", "b", "A"}, false},
                      TNamesCase{"FullWidthTwins", {"\x82\x81", "\x82\x60"}, false},
                      TNamesCase{"TwoEmpty", {"", "x", ""}, false},
                      TNamesCase{"SeparatorInside", {"a=b", "a=c", "a"}, true},
                      TNamesCase{"SeparatorAsTrailByte", {"\x81=", "a"}, true},
                      TNamesCase{"HalfCharacterAtTheEnd", {"x\x81", "x"}, true}),
    [](const ::testing::TestParamInfo<TNamesCase>& param) { return param.param.Title; });

} // namespace
