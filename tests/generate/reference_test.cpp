// Speed must never change an output: the engine against a plain builder that makes the same
// draws in the same order (the first places of each page's order drawn from the front, as the
// engine's drawer does) but builds everything the straightforward way: every site's candidate
// text split as a list, links filled with the three replace passes, the page with a fourth,
// files written with SaveTextFile and pages stored plainly under their whole URLs.

#include "docs/text_files.h"
#include "generate/engine.h"
#include "generate/link_store.h"
#include "generate/page.h"
#include "generate/site.h"
#include "platform/casefold.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "test_support.h"
#include "text/escape.h"
#include "text/light_strings.h"
#include "text/mbstring.h"
#include "text/replace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>

namespace fs = std::filesystem;

namespace {

std::string PlainPage(const TGenerateInput& in, const std::string& candidates,
                      TRandomSource& random) {
    const bool hasLinks = FindIgnoreCase(in.PageTemplate, "{$Links}") != std::string_view::npos;
    TLightStrings units("=");
    units.SetText(candidates);
    std::vector<int> order(static_cast<std::size_t>(units.Count()));
    std::iota(order.begin(), order.end(), 0);
    const int n = units.Count();
    std::string links;
    for (int k = 0; hasLinks && k < in.LinksPerPage; ++k) {
        if (k < n) {
            const int j = n - k > 1 ? k + random.Below(n - k) : k;
            std::swap(order[static_cast<std::size_t>(k)], order[static_cast<std::size_t>(j)]);
            links +=
                FillLinkFromLine(in.LinkTemplate, units.At(order[static_cast<std::size_t>(k)]));
        } else {
            links += FillLinkTemplate(in.LinkTemplate, {}, {}, {});
        }
        links += "\r\n";
    }
    return ReplaceAll(in.PageTemplate, "{$Links}", links, true);
}

void PlainGenerate(const TGenerateInput& in, TRandomSource& random, TLightStrings& store) {
    TPlainPageStore pages(store);
    std::string stem = TrimSpaces(in.OutputStem);
    if (stem.empty())
        stem = "link";
    std::vector<std::string> all;
    for (std::string_view rest = in.SiteList; !rest.empty();)
        all.push_back(CutLine(rest));
    for (const std::string& line : all) {
        const TZTTombolaRec site = ParseSiteLine(line, in.RunningFolder);
        std::string candidates;
        for (const std::string& other : all) {
            if (!SameTextIgnoreCase(other, line))
                candidates += other + "\r\n";
        }
        if (in.MemoryMode) {
            pages.Set(site.URL, EscapeLineBreaks(PlainPage(in, candidates, random)));
            continue;
        }
        if (site.Folder.empty())
            continue;
        const std::string folder = IncludeTrailingPathDelimiter(site.Folder);
        const bool folderMade =
            DirectoryExists(Cp932Path(folder)) || ForceDirectories(Cp932Path(folder));
        for (int n = 1; n <= in.PagesPerSite; ++n) {
            const std::string page = PlainPage(in, candidates, random);
            // A site whose folder cannot be made ends after drawing its first page.
            if (!folderMade)
                break;
            SaveTextFile(Cp932Path(folder + stem + std::to_string(n) + ".html"), page);
            if (n == 1)
                pages.Set(site.URL, EscapeLineBreaks(page));
        }
    }
}

std::map<std::string, std::string> Tree(const fs::path& root) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        tree[fs::relative(entry.path(), root).generic_string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return tree;
}

// Lines with what makes the fast paths step aside: placeholders and braces in fields, braces
// as trail bytes, commas as trail bytes, "=" and letter-case twins among the URLs, blank lines,
// TABs and lone LFs in fields, double-byte text everywhere.
std::string AwkwardSiteList(std::mt19937& rng, int sites) {
    const std::vector<std::string> names = {"a",       Sjis("ボタン"), Sjis("マ"), "n{$URL}",
                                            "{$Exp}x", "b\x81,c",      "t\tab",    Sjis("ソフト"),
                                            "{",       "}{$",          "x\ny",     ""};
    const std::vector<std::string> urls = {"u",        "U", "a=b",    "http://e.jp/",
                                           Sjis("ｕ"), "",  "{$Name}"};
    const std::vector<std::string> exps = {"", "e", "{$Name}", Sjis("説明\t"), "URL}"};
    std::vector<std::string> lines;
    for (int i = 0; i < sites; ++i) {
        const auto pick = [&rng](const std::vector<std::string>& pool) {
            return pool[rng() % pool.size()];
        };
        if (rng() % 9 == 0) {
            lines.emplace_back();
            continue;
        }
        std::string line = pick(names) + std::to_string(rng() % 4) + "," + pick(urls) + "," +
                           pick(exps) + ",{$RunningFolder}" + std::to_string(rng() % 3);
        lines.push_back(line);
    }
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

struct TReferenceCase {
    const char* Title;
    std::string LinkTemplate;
    std::string PageTemplate;
    int Links;
    int Pages;
    bool MemoryMode;
    // Puts a file where the folder of some sites would go, so those sites end early.
    bool BlockFolder = false;
};

void PrintTo(const TReferenceCase& c, std::ostream* out) {
    *out << c.Title;
}

class ReferenceTest : public ::testing::TestWithParam<TReferenceCase> {};

TEST_P(ReferenceTest, PagesAndStoredPagesAreByteIdentical) {
    const TReferenceCase& c = GetParam();
    std::mt19937 rng(31);
    for (int round = 0; round < 40; ++round) {
        const std::string siteList = AwkwardSiteList(rng, 1 + round % 25);
        TTempFolder engineRoot;
        TTempFolder plainRoot;
        TTempFolder dryRoot;
        TGenerateInput input;
        input.SiteList = siteList;
        input.LinkTemplate = c.LinkTemplate;
        input.PageTemplate = c.PageTemplate;
        input.OutputStem = "p";
        input.LinksPerPage = c.Links;
        input.PagesPerSite = c.Pages;
        input.MemoryMode = c.MemoryMode;

        if (c.BlockFolder) {
            for (const TTempFolder* root : {&engineRoot, &plainRoot, &dryRoot})
                std::ofstream(root->Path() / "1") << "not a folder";
        }
        const std::string engineFolder = engineRoot.Name();
        input.RunningFolder = engineFolder;
        TXoshiroRandom engineRandom(static_cast<std::uint64_t>(round));
        TLinkStore engineStore;
        GenerateLinkPages(input, engineRandom, engineStore, {});

        // A dry run, on folders not made yet, draws and stores as the run does and writes
        // nothing: what a preview shows is what the run writes.
        const auto before = Tree(dryRoot.Path());
        const std::string dryFolder = dryRoot.Name();
        input.RunningFolder = dryFolder;
        input.DryRun = true;
        TXoshiroRandom dryRandom(static_cast<std::uint64_t>(round));
        TLinkStore dryStore;
        GenerateLinkPages(input, dryRandom, dryStore, {});
        input.DryRun = false;

        const std::string plainFolder = plainRoot.Name();
        input.RunningFolder = plainFolder;
        TXoshiroRandom plainRandom(static_cast<std::uint64_t>(round));
        TLightStrings plainStore("=");
        PlainGenerate(input, plainRandom, plainStore);

        SCOPED_TRACE(::testing::PrintToString(siteList));
        ASSERT_EQ(engineStore.GetText(), plainStore.GetText());
        ASSERT_EQ(Tree(engineRoot.Path()), Tree(plainRoot.Path()));
        // Both made the same draws, so they stand at the same place afterwards.
        const std::uint64_t next = engineRandom.Next();
        ASSERT_EQ(next, plainRandom.Next());
        ASSERT_EQ(dryStore.GetText(), engineStore.GetText());
        ASSERT_EQ(dryRandom.Next(), next);
        ASSERT_EQ(Tree(dryRoot.Path()), before);
        ASSERT_FALSE(fs::exists(dryRoot.Path() / "0"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ReferenceTest,
    ::testing::Values(
        TReferenceCase{"UsualTemplatesFileMode", "<a href=\"{$URL}\">{$Name}</a> {$Exp}",
                       "<html>\r\n{$Links}</html>\r\n", 4, 2, false},
        TReferenceCase{"MemoryModeMoreLinksThanSites", "<a href=\"{$URL}\">{$Name}</a>", "{$Links}",
                       30, 1, true},
        TReferenceCase{"TemplatesThatJoinFields", "{${$Name}URL}|{$E{$URL}xp}\t",
                       "{$links}\r\n-{$LINKS}", 3, 1, true},
        TReferenceCase{"PageWithoutFinalBreak", "{$Name}\r\n", "<p>{$Links}</p>", 2, 1, false},
        TReferenceCase{"NoLinksPlaceholder", "{$Name}", "static\r\n", 5, 2, false},
        TReferenceCase{"LoneBreaksInTemplates", "{$Name}\n{$URL}\r", "\r{$Links}\r\n", 2, 1, false},
        TReferenceCase{"FoldersThatCannotBeMadeOnePage", "<a href=\"{$URL}\">{$Name}</a>",
                       "{$Links}", 3, 1, false, true},
        TReferenceCase{"FoldersThatCannotBeMadeThreePages", "<a href=\"{$URL}\">{$Name}</a>",
                       "{$Links}", 2, 3, false, true}),
    [](const ::testing::TestParamInfo<TReferenceCase>& param) { return param.param.Title; });

} // namespace
