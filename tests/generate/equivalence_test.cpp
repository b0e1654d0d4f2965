// The generator draws only the links a page shows; these tests hold it against the plain
// reading (every site's candidate text built and shuffled whole with BuildPage) on small lists
// full of awkward lines: same files, same log, same store, same candidates on every page, and
// the same distribution of pages where the order matters.

#include "docs/text_files.h"
#include "generate/engine.h"
#include "generate/link_store.h"
#include "generate/site.h"
#include "platform/casefold.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/system_error.h"
#include "test_support.h"
#include "text/escape.h"
#include "text/light_strings.h"
#include "text/mbstring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace {

using TLog = std::vector<std::string>;

// The run read plainly, step by step, with the same choice for empty folders.
void ReferenceGenerate(const TGenerateInput& in, TRandomSource& random, TLightStrings& store,
                       TLog& log) {
    TPlainPageStore pages(store);
    std::string stem = TrimSpaces(in.OutputStem);
    if (stem.empty())
        stem = "link";
    std::vector<std::string> all;
    for (std::string_view rest = in.SiteList; !rest.empty();)
        all.push_back(CutLine(rest));
    int row = 0;
    for (std::string_view rest = in.SiteList; !rest.empty();) {
        const std::string line = CutLine(rest);
        ++row;
        const TZTTombolaRec site = ParseSiteLine(line, in.RunningFolder);
        // Paths are shown, and so written, with the system's delimiter throughout.
        std::string folder = IncludeTrailingPathDelimiter(site.Folder);
        UseNativeDelimiters(folder);
        if (!in.MemoryMode) {
            if (site.Folder.empty()) {
                log.push_back(Sjis("書き出しフォルダが空のため書き出しませんでした[") +
                              std::to_string(row) + Sjis("行目]"));
                continue;
            }
            if (!DirectoryExists(folder) && !ForceDirectories(folder)) {
                log.push_back(Sjis("フォルダを作成できませんでした[") + folder + "] " +
                              SystemErrorMessage(errno));
                continue;
            }
        }
        std::string candidates;
        for (const std::string& other : all) {
            if (!SameTextIgnoreCase(other, line))
                candidates += other + "\r\n";
        }
        for (int n = 1; n <= in.PagesPerSite; ++n) {
            const std::string page =
                BuildPage(in.LinkTemplate, in.PageTemplate, candidates, in.LinksPerPage, random);
            if (in.MemoryMode) {
                pages.Set(site.URL, EscapeLineBreaks(page));
                break;
            }
            const std::string path = folder + stem + std::to_string(n) + ".html";
            const bool written = SaveTextFile(path, page);
            const int reason = errno;
            log.push_back((written ? Sjis("リンクファイルを書き出しました[")
                                   : Sjis("リンクファイルの書き出しに失敗しました[")) +
                          path + "]" + (written ? "" : " " + SystemErrorMessage(reason)));
            if (n == 1)
                pages.Set(site.URL, EscapeLineBreaks(page));
        }
    }
}

// Links are wrapped in 0x01 .. 0x02, bytes no test line holds; a text's canonical form has its
// links sorted, so two pages with the same links in another order compare equal.
constexpr std::string_view LinkTemplate = "\x01{$Name}|{$URL}|{$Exp}\x02";

std::string Canonical(std::string_view text) {
    std::string rest;
    std::vector<std::string> links;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t open = text.find('\x01', at);
        const std::size_t close = open == std::string_view::npos ? open : text.find('\x02', open);
        if (close == std::string_view::npos) {
            rest.append(text.substr(at));
            break;
        }
        rest.append(text.substr(at, open - at)).append("@");
        links.emplace_back(text.substr(open, close + 1 - open));
        at = close + 1;
    }
    std::sort(links.begin(), links.end());
    for (const std::string& link : links)
        rest += link;
    return rest;
}

std::vector<std::string> StoreLines(const TLightStrings& store) {
    std::vector<std::string> lines;
    for (int i = 0; i < store.Count(); ++i)
        lines.push_back(Canonical(store.At(i)));
    return lines;
}

// Files below a folder, canonical, by relative name.
std::map<std::string, std::string> Tree(const fs::path& root) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).generic_string();
        if (!entry.is_regular_file()) {
            tree[name] = "<folder>";
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        tree[name] = Canonical(
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    return tree;
}

TLog WithoutRoot(TLog log, const std::string& root) {
    std::string shown = root;
    UseNativeDelimiters(shown);
    for (std::string& line : log) {
        for (std::size_t at = line.find(shown); at != std::string::npos; at = line.find(shown))
            line.replace(at, shown.size(), "<root>/");
    }
    return log;
}

// A random list of awkward lines: letter-case twins, blank lines, commas missing, "=" in URLs,
// placeholders in fields, lone LF and CR inside lines, zero bytes, shared and missing folders.
std::string RandomSiteList(std::mt19937& rng) {
    const std::vector<std::string> names = {
        "a", "A", "b", "B", Sjis("ａ"), Sjis("Ａ"), "", "n{$URL}", "x\ny", std::string("z\0w", 3)};
    const std::vector<std::string> urls = {"u", "U", "v", "a=b", "A", "", Sjis("ｕ"), "=x"};
    const std::vector<std::string> exps = {"", "e", "{$Name}", "p\nq"};
    const std::vector<std::string> folders = {"", "{$RunningFolder}f1", "{$RunningFolder}F1",
                                              "{$RunningFolder}f2/g", "{$runningfolder}f3/"};
    const auto pick = [&rng](const std::vector<std::string>& pool) {
        return pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(rng)];
    };
    std::uniform_int_distribution<int> kind(0, 9);
    std::vector<std::string> lines;
    const int count = std::uniform_int_distribution<int>(1, 7)(rng);
    for (int i = 0; i < count; ++i) {
        const int k = kind(rng);
        if (k == 0) {
            lines.emplace_back();
        } else if (k == 1 && !lines.empty()) {
            // An earlier line with its ASCII letter case turned round.
            std::string twin =
                lines[std::uniform_int_distribution<std::size_t>(0, lines.size() - 1)(rng)];
            for (char& c : twin)
                c = std::isupper(static_cast<unsigned char>(c))
                        ? static_cast<char>(std::tolower(c))
                        : static_cast<char>(std::toupper(c));
            lines.push_back(twin);
        } else if (k == 2) {
            lines.push_back(pick(names) + "\r" + pick(urls));
        } else {
            std::string line = pick(names) + "," + pick(urls);
            if (k >= 4)
                line += "," + pick(exps) + "," + pick(folders);
            lines.push_back(line);
        }
    }
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += lines[i] + (i + 1 < lines.size() || kind(rng) < 5 ? "\r\n" : "");
    return text;
}

TEST(GeneratorEquivalence, SameCandidatesStoreFilesAndLogOnRandomLists) {
    std::mt19937 rng(4711);
    for (int round = 0; round < 200; ++round) {
        const std::string siteList = RandomSiteList(rng);
        const bool memoryMode = round % 3 == 0;
        TTempFolder engineRoot;
        TTempFolder referenceRoot;
        const std::string engineFolder = engineRoot.Name();
        const std::string referenceFolder = referenceRoot.Name();
        TGenerateInput input;
        input.SiteList = siteList;
        input.LinkTemplate = LinkTemplate;
        input.PageTemplate = "<{$Links}>{$LINKS}";
        input.OutputStem = " s ";
        // More links than any list has candidates: every page shows all of them.
        input.LinksPerPage = 20;
        input.PagesPerSite = round % 2 == 0 ? 1 : 2;
        input.MemoryMode = memoryMode;

        TLinkStore engineStore;
        TLog engineLog;
        input.RunningFolder = engineFolder;
        TXoshiroRandom engineRandom(static_cast<std::uint64_t>(round));
        GenerateLinkPages(input, engineRandom, engineStore,
                          [&](const std::string& message) { engineLog.push_back(message); });

        TLightStrings referenceStore("=");
        TLog referenceLog;
        input.RunningFolder = referenceFolder;
        TXoshiroRandom referenceRandom(static_cast<std::uint64_t>(round) + 1000);
        ReferenceGenerate(input, referenceRandom, referenceStore, referenceLog);

        SCOPED_TRACE(::testing::PrintToString(siteList));
        EXPECT_EQ(StoreLines(engineStore), StoreLines(referenceStore));
        EXPECT_EQ(engineStore.Capacity(), referenceStore.Capacity());
        EXPECT_EQ(WithoutRoot(engineLog, engineFolder), WithoutRoot(referenceLog, referenceFolder));
        EXPECT_EQ(Tree(engineRoot.Path()), Tree(referenceRoot.Path()));
        if (HasFailure())
            return;
    }
}

struct TLawCase {
    const char* Title;
    std::string SiteList;
    int Links;
};

// Case names, not byte dumps, in test listings and failures.
void PrintTo(const TLawCase& c, std::ostream* out) {
    *out << c.Title;
}

// Lists whose pieces end in half a double-byte character: the CR after such a piece belongs
// to it, so a link swallows the next piece in shuffled order and the links a page shows depend
// on the order. Both generators must give every site the same law over whole pages.
class GeneratorLawTest : public ::testing::TestWithParam<TLawCase> {};

std::vector<std::map<std::string, int>> PageCounts(const TLawCase& c, bool reference, int runs) {
    TGenerateInput input;
    input.SiteList = c.SiteList;
    input.LinkTemplate = "<{$Name}|{$URL}|{$Exp}>";
    input.PageTemplate = "{$Links}";
    input.LinksPerPage = c.Links;
    input.MemoryMode = true;
    TXoshiroRandom random(reference ? 99 : 98);
    std::vector<std::map<std::string, int>> counts;
    for (int run = 0; run < runs; ++run) {
        TLinkStore store;
        TLog log;
        if (reference)
            ReferenceGenerate(input, random, store, log);
        else
            GenerateLinkPages(input, random, store, {});
        counts.resize(static_cast<std::size_t>(store.Count()));
        for (int i = 0; i < store.Count(); ++i)
            ++counts[static_cast<std::size_t>(i)][store.At(i)];
    }
    return counts;
}

TEST_P(GeneratorLawTest, SameLawOfPagesForEverySite) {
    constexpr int Runs = 3000;
    const auto engine = PageCounts(GetParam(), false, Runs);
    const auto reference = PageCounts(GetParam(), true, Runs);
    ASSERT_EQ(engine.size(), reference.size());
    for (std::size_t site = 0; site < engine.size(); ++site) {
        std::set<std::string> outcomes;
        for (const auto& [page, count] : engine[site])
            outcomes.insert(page);
        std::set<std::string> referenceOutcomes;
        for (const auto& [page, count] : reference[site])
            referenceOutcomes.insert(page);
        EXPECT_EQ(outcomes, referenceOutcomes) << "site " << site;
        // Two samples of equal size: sum of (a - b)^2 / (a + b) is chi-square distributed.
        double statistic = 0;
        for (const std::string& page : outcomes) {
            const auto a = engine[site].count(page) ? engine[site].at(page) : 0;
            const auto b = reference[site].count(page) ? reference[site].at(page) : 0;
            statistic += static_cast<double>((a - b) * (a - b)) / (a + b);
        }
        if (outcomes.size() > 1) {
            EXPECT_LT(statistic, ChiSquareLimit(outcomes.size() - 1)) << "site " << site;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, GeneratorLawTest,
    ::testing::Values(
        TLawCase{"HalfCharacterJoinsTheNextPiece", "a,1\r\nb\x81\r\nc,3\r\nd,4\r\ne,5", 4},
        TLawCase{"LoneLfSplitsALine", "a,1\r\nb\x81\nc,3\r\nd,4\r\ne,5", 2},
        TLawCase{"HalfCharacterLast", "a\x81\r\nb,2\r\nc\x81\x81\x81\r\nd,4\r\ne,5\r\nf,6\x81", 3},
        TLawCase{"FourSitesTwoLinks", "a,1\r\nb,2\r\nc,3\r\nd,4\r\ne,5", 2},
        TLawCase{"ZeroByteEndsTheCandidates", std::string("a,1\r\nb\0x,2\r\nc,3\r\nd,4", 20), 3}),
    [](const ::testing::TestParamInfo<TLawCase>& param) { return param.param.Title; });

} // namespace
