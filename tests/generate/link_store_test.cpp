#include "generate/link_store.h"

#include "platform/casefold.h"
#include "text/escape.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The writer against successive SetValue calls on a real list, over names that collide in every
// way the list can tell: letter case, "=" inside the name, empty names, a name ending in half a
// character (whose separator the list then reads as a trail byte), values with CR LF pairs.
TEST(LinkStoreWriter, EqualsSuccessiveSetValueCalls) {
    const std::string names[] = {"u", "U", "a=b", "A", "", "x\x81", "X\x81", "=", "v"};
    const std::string values[] = {"p",     "q=r",        "\r\n",         "s\r\r\nt",        "=",
                                  "w\x81", "\x81\r\n\n", "\r\na\tb\r\n", "\x81\r\n\t\x81\t"};
    std::mt19937 rng(17);
    std::uniform_int_distribution<std::size_t> name(0, std::size(names) - 1);
    std::uniform_int_distribution<std::size_t> value(0, std::size(values) - 1);
    for (int run = 0; run < 500; ++run) {
        const int calls = run % 12;
        TLightStrings expected("=");
        TLightStrings store("=");
        store.Add("left over from the last run");
        // Announcing too few values must not matter either.
        TLinkStoreWriter writer(store, run % 2 == 0 ? static_cast<std::size_t>(calls) : 1u);
        EXPECT_EQ(store.Count(), 0);
        for (int call = 0; call < calls; ++call) {
            const std::string& n = names[name(rng)];
            const std::string& v = values[value(rng)];
            expected.SetValue(n, v);
            writer.SetValue(n, v);
            // A page escaped straight into its line gives the same line.
            const std::string& page = values[value(rng)];
            expected.SetValue(n, EscapeLineBreaks(page));
            writer.SetEscapedValue(n, page);
        }
        ASSERT_EQ(store.GetText(), expected.GetText()) << "run " << run;
        EXPECT_EQ(store.Capacity(), expected.Capacity());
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

// Only names that can never meet may skip the index; whenever the list could find one line
// under another name, the writer must look.
TEST_P(DistinctNamesTest, TellsNamesThatNeverMatch) {
    const TNamesCase& c = GetParam();
    EXPECT_EQ(TLinkStoreWriter::NamesAreDistinct(c.Names, "="), c.Distinct);
    if (!c.Distinct)
        return;
    // Then adding every value gives what SetValue gives.
    TLightStrings expected("=");
    TLightStrings store("=");
    TLinkStoreWriter writer(store, c.Names.size(), true);
    for (const std::string_view name : c.Names) {
        expected.SetValue(name, "v\r\n");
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
                      TNamesCase{"SeparatorInside", {"a=b"}, false},
                      TNamesCase{"SeparatorAsTrailByteIsFine", {"\x81=", "a"}, true},
                      TNamesCase{"HalfCharacterAtTheEnd", {"x\x81"}, false}),
    [](const ::testing::TestParamInfo<TNamesCase>& param) { return param.param.Title; });

} // namespace
