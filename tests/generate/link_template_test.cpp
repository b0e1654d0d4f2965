/*
 * Checks that TLinkTemplate, built once from a template and then asked to append a link for a site
 * line, gives the same bytes as FillLinkFromLine, the reference here. Named cases pin down the
 * awkward meetings of fields, placeholders and double-byte characters; a seeded random test then
 * glues such fragments together in orders nobody listed.
 */
#include "generate/link_template.h"

#include "generate/page.h"
#include "platform/cp932.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The text already in the buffer shows that AppendLink adds to its output and leaves what was
// there; expected values carry the same prefix.
std::string Link(const TLinkTemplate& linkTemplate, std::string_view line) {
    std::string out = "before|";
    linkTemplate.AppendLink(out, line);
    return out;
}

struct TLinkCase {
    const char* Title;
    std::string Template;
    std::string Line;
};

void PrintTo(const TLinkCase& c, std::ostream* out) {
    *out << c.Title;
}

class LinkTemplateTest : public ::testing::TestWithParam<TLinkCase> {};

// Fields that hold or complete a placeholder, and fields that take the next byte as their
// trail byte: the passes run one over the other's result, and the pieces must give the same.
TEST_P(LinkTemplateTest, GivesTheBytesOfTheReplacePasses) {
    const TLinkCase& c = GetParam();
    // With template "{${$Name}URL}" and line ",u,e", putting in the empty name leaves "{$URL}",
    // itself a placeholder, so the pieces must also yield what a later pass makes of it.
    EXPECT_EQ(Link(TLinkTemplate(c.Template), c.Line),
              "before|" + FillLinkFromLine(c.Template, c.Line));
}

// Titles become test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinkTemplateTest,
    ::testing::Values(TLinkCase{"Usual", "<a href=\"{$URL}\">{$Name}</a> {$Exp}",
                                "n,http://u/,e,f"},
                      TLinkCase{"AnyLetterCase", "{$name}|{$url}|{$EXP}|{$Name}", "n,u,e"},
                      TLinkCase{"NameHoldsUrl", "{$Name}|{$URL}", "N{$URL},u1,e1"},
                      TLinkCase{"DescriptionHoldsName", "{$Name}|{$Exp}", "M,u2,{$Name}"},
                      TLinkCase{"EmptyNameCompletesUrl", "{${$Name}URL}", ",u,e"},
                      TLinkCase{"EmptyUrlCompletesExp", "{$E{$URL}xp}", "n,,e"},
                      TLinkCase{"NameEndsInHalfCharacter", "{$Name}{$URL}", "ab\x81,u"},
                      TLinkCase{"DescriptionEndsInHalfCharacter", "{$Exp}{$Name}", "n,u,e\x81"},
                      TLinkCase{"CommaAsTrailByte", "[{$Name}][{$URL}]", "a\x81,b,c,d"},
                      TLinkCase{"BracesAsTrailBytes", "[{$Name}]", "\x83\x7b\x83\x7d,u"},
                      TLinkCase{"FewerFields", "{$Name}/{$URL}/{$Exp}", "only"},
                      TLinkCase{"NoPlaceholder", "plain", "n,u,e"},
                      TLinkCase{"EmptyTemplate", "", "n,u,e"},
                      TLinkCase{"PlaceholderAfterLeadByte", "\x81{$Name}{$URL}", "n,u"}),
    [](const ::testing::TestParamInfo<TLinkCase>& param) { return param.param.Title; });

// Templates and lines glued from fragments of placeholders, braces, commas and lead bytes.
TEST(LinkTemplate, RandomTemplatesAndLinesGiveTheBytesOfTheReplacePasses) {
    // The comma stands three times among 25 fragments, so lines split into several fields more
    // often.
    const std::vector<std::string> fragments = {
        "{$", "Name}",    "{$Name}", "{$URL}", "{$url}", "{$Exp}", "URL}",    "Exp}",  "{",
        "}",  "$",        ",",       ",",      ",",      "a",      "\x81",    "\x83{", "\x83}",
        "xy", Sjis("ボ"), "E",       "xp}",    "{$U",    "RL}",    "\x81\x81"};
    std::mt19937 rng(5);
    std::uniform_int_distribution<std::size_t> pick(0, fragments.size() - 1);
    std::uniform_int_distribution<int> length(0, 7);
    const auto glue = [&] {
        std::string text;
        // The length is drawn once, before the loop; a draw of 0 gives an empty template or line.
        for (int i = length(rng); i > 0; --i)
            text += fragments[pick(rng)];
        return text;
    };
    for (int round = 0; round < 20000; ++round) {
        const std::string linkTemplate = glue();
        // One object serves four lines, so anything a link left behind in it would show in the
        // next.
        const TLinkTemplate pieces(linkTemplate);
        for (int line = 0; line < 4; ++line) {
            const std::string siteLine = glue();
            ASSERT_EQ(Link(pieces, siteLine), "before|" + FillLinkFromLine(linkTemplate, siteLine))
                << ::testing::PrintToString(linkTemplate) << " "
                << ::testing::PrintToString(siteLine);
        }
    }
}

} // namespace
