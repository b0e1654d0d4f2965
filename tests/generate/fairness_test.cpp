// Users run the generator so that every site of their list gets its share of links: these tests
// count links as a user would, over many pages with fixed seeds, and pin the bytes a seed gives.

#include "generate/engine.h"
#include "generate/link_store.h"
#include "generate/page_builder.h"
#include "generate/shuffle.h"
#include "generate/site_list.h"
#include "test_support.h"
#include "text/escape.h"
#include "text/light_strings.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Written out step by step: GCC 12 warns falsely on a literal plus a temporary string.
std::string Numbered(const char* prefix, int i) {
    std::string text(prefix);
    text += std::to_string(i);
    return text;
}

std::string SiteList(int sites) {
    std::string text;
    for (int i = 0; i < sites; ++i) {
        const std::string n = std::to_string(i);
        text.append("s").append(n).append(",u").append(n).append(",,\r\n");
    }
    return text;
}

// The links of a page built with the link template "{$Name}", in order.
std::vector<std::string> Links(std::string_view page) {
    std::vector<std::string> links;
    for (std::size_t at = 0; at < page.size();) {
        const std::size_t end = std::min(page.find("\r\n", at), page.size());
        links.emplace_back(page.substr(at, end - at));
        at = end + 2;
    }
    return links;
}

// Runs of the whole generator in memory mode: every stored first page of every run.
std::vector<std::string> MemoryPages(const std::string& siteList, int links, int runs,
                                     std::uint64_t seed) {
    TGenerateInput input;
    input.SiteList = siteList;
    input.LinkTemplate = "{$Name}";
    input.PageTemplate = "{$Links}";
    input.LinksPerPage = links;
    input.MemoryMode = true;
    TXoshiroRandom random(seed);
    std::vector<std::string> pages;
    TLinkStore store;
    for (int run = 0; run < runs; ++run) {
        GenerateLinkPages(input, random, store, {});
        for (int i = 0; i < store.Count(); ++i)
            pages.push_back(UnescapeLineBreaks(store.GetValue(Numbered("u", i))));
    }
    return pages;
}

class InboundLinksTest : public ::testing::TestWithParam<int> {};

// 20 sites, 2,000 runs: every site receives about as many links as any other, the first line
// of the list included.
TEST_P(InboundLinksTest, EverySiteIsLinkedEquallyOften) {
    constexpr int Sites = 20;
    constexpr int Runs = 2000;
    const int links = GetParam();
    std::map<std::string, int> inbound;
    for (const std::string& page : MemoryPages(SiteList(Sites), links, Runs, 7)) {
        for (const std::string& link : Links(page))
            ++inbound[link];
    }
    std::map<std::string, double> law;
    for (int i = 0; i < Sites; ++i)
        law[Numbered("s", i)] = 1.0 / Sites;
    EXPECT_EQ(inbound.size(), law.size());
    EXPECT_LT(ChiSquare(inbound, law, Sites * Runs * links), ChiSquareLimit(Sites - 1))
        << ::testing::PrintToString(inbound);
}

INSTANTIATE_TEST_SUITE_P(LinksPerPage, InboundLinksTest, ::testing::Values(1, 4),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return std::to_string(param.param) + "Links";
                         });

// Four links out of six candidates: each of the 360 ordered choices shows about equally often.
// Every site of a seven-site list has six candidates; a link is counted by the place of its
// site among them, so the pages of all seven sites share one law.
TEST(Fairness, EveryOrderedChoiceOfFourOutOfSixIsEquallyLikely) {
    constexpr int Sites = 7;
    constexpr int Runs = 5200;
    const std::vector<std::string> pages = MemoryPages(SiteList(Sites), 4, Runs, 11);
    std::map<std::string, int> observed;
    for (std::size_t at = 0; at < pages.size(); ++at) {
        const int site = static_cast<int>(at % Sites);
        std::string choice;
        for (const std::string& link : Links(pages[at])) {
            const int linked = std::stoi(link.substr(1));
            ASSERT_NE(linked, site) << pages[at];
            choice += std::to_string(linked < site ? linked : linked - 1);
        }
        ++observed[choice];
    }
    std::map<std::string, double> law;
    for (const auto& [choice, count] : observed) {
        ASSERT_EQ(choice.size(), 4u) << choice;
        ASSERT_EQ(std::set<char>(choice.begin(), choice.end()).size(), 4u) << choice;
        law[choice] = 1.0 / 360;
    }
    ASSERT_EQ(observed.size(), 360u);
    EXPECT_LT(ChiSquare(observed, law, Sites * Runs), ChiSquareLimit(359));
}

// Each page of a site is shuffled anew: the links of two pages in a row are independent, so
// all 16 pairs out of four candidates come about equally often, equal pairs as well.
TEST(Fairness, PagesOfOneSiteAreDrawnIndependently) {
    constexpr int Pairs = 16'000;
    const std::string siteList = SiteList(5);
    const std::string candidates = "s1,u1,,\r\ns2,u2,,\r\ns3,u3,,\r\ns4,u4,,\r\n";
    TSiteList sites(siteList);
    TPageBuilder builder(sites, "{$Name}", "{$Links}", 1);
    const std::vector<std::pair<const char*, std::function<std::string(TRandomSource&)>>> builders =
        {
            {"engine",
             [&](TRandomSource& random) { return std::string(builder.Build(0, random)); }},
            {"BuildPage",
             [&](TRandomSource& random) {
                 return BuildPage("{$Name}", "{$Links}", candidates, 1, random);
             }},
        };
    for (const auto& [title, build] : builders) {
        TXoshiroRandom random(13);
        std::map<std::string, int> observed;
        for (int t = 0; t < Pairs; ++t) {
            std::string pair = build(random);
            pair += "+";
            pair += build(random);
            ++observed[pair];
        }
        std::map<std::string, double> law;
        for (int a = 1; a <= 4; ++a) {
            for (int b = 1; b <= 4; ++b)
                law[Numbered("s", a).append("\r\n+").append(Numbered("s", b)).append("\r\n")] =
                    1.0 / 16;
        }
        EXPECT_EQ(observed.size(), law.size()) << title;
        EXPECT_LT(ChiSquare(observed, law, Pairs), ChiSquareLimit(15)) << title;
    }
}

// A fixed seed and fixed inputs give these bytes on every machine; a change of the generator,
// the bounded draw, the shuffle or the order of draws shows here.
TEST(Fairness, ASeedGivesTheseBytes) {
    TTempFolder temp;
    const std::string root = temp.Name();
    TGenerateInput input;
    const std::string siteList = "Alpha,a.jp,one,{$RunningFolder}A\r\nBeta,b.jp,two,\r\n"
                                 "Gamma,c.jp,three,\r\nDelta,d.jp,four,\r\nEps,e.jp,five,";
    input.SiteList = siteList;
    input.LinkTemplate = "<a href=\"{$URL}\">{$Name}</a>";
    input.PageTemplate = "<p>\r\n{$Links}</p>";
    input.OutputStem = "link";
    input.LinksPerPage = 3;
    input.PagesPerSite = 2;
    input.RunningFolder = root;
    TXoshiroRandom random(20261216);
    TLinkStore store;
    GenerateLinkPages(input, random, store, {});
    const auto file = [&](const char* name) {
        std::ifstream in(temp.Path() / "A" / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(file("link1.html"), "<p>\r\n"
                                  "<a href=\"c.jp\">Gamma</a>\r\n"
                                  "<a href=\"e.jp\">Eps</a>\r\n"
                                  "<a href=\"d.jp\">Delta</a>\r\n"
                                  "</p>\r\n");
    EXPECT_EQ(file("link2.html"), "<p>\r\n"
                                  "<a href=\"e.jp\">Eps</a>\r\n"
                                  "<a href=\"b.jp\">Beta</a>\r\n"
                                  "<a href=\"d.jp\">Delta</a>\r\n"
                                  "</p>\r\n");
    EXPECT_EQ(store.GetText(),
              "a.jp=<p>##CRLF##<a href=\"c.jp\">Gamma</a>##CRLF##<a href=\"e.jp\">Eps</a>##CRLF##"
              "<a href=\"d.jp\">Delta</a>##CRLF##</p>\r\n");

    // The window's plain reading draws through ShuffleLines.
    TXoshiroRandom plain(20261216);
    EXPECT_EQ(ShuffleLines("0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n", plain),
              "4\r\n5\r\n2\r\n0\r\n3\r\n1\r\n");
}

} // namespace
