// The generation engine in memory mode, held against the plain reading of a run: the store has
// an entry per whole URL (letter case aside), named by the last site of that URL, nothing is
// logged, and every page holds the
// links-per-page count of links drawn only from its site's candidates (never from its own line
// or a twin of it), each at most as often as it is a candidate, padded with empty links once
// the candidates are used up.

#include "fuzz_input.h"
#include "generate/engine.h"
#include "generate/link_store.h"
#include "generate/page.h"
#include "generate/site.h"
#include "platform/casefold.h"
#include "text/escape.h"
#include "text/light_strings.h"
#include "text/mbstring.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Links are wrapped in 0x01 .. 0x02, bytes taken out of every site list.
constexpr std::string_view LinkTemplate = "\x01{$Name}|{$URL}|{$Exp}\x02";

using TBag = std::map<std::string, int>;

// The candidates' lines as a TLightStrings splits their joined text.
std::vector<std::string> SplitLines(std::string_view text) {
    TLightStrings lines("=");
    lines.SetText(text);
    std::vector<std::string> result;
    for (int i = 0; i < lines.Count(); ++i)
        result.push_back(lines.At(i));
    return result;
}

// True when a lead byte could take a line break, a TAB or a link's wrapping byte as its trail
// byte (the CR LF after the last line included): then links run into each other and only the
// store's names are compared.
bool Tangled(std::string_view list) {
    if (list.find('\0') != std::string_view::npos ||
        (!list.empty() && static_cast<unsigned char>(list.back()) >= 0x80))
        return true;
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        if (static_cast<unsigned char>(list[i]) >= 0x80 &&
            static_cast<unsigned char>(list[i + 1]) < 0x20)
            return true;
    }
    return false;
}

TBag EscapedLinks(const std::vector<std::string>& lines) {
    TBag bag;
    for (const std::string& line : lines)
        ++bag[EscapeLineBreaks(FillLinkFromLine(LinkTemplate, line))];
    return bag;
}

std::vector<std::string> LinksOf(std::string_view page) {
    std::vector<std::string> links;
    for (std::size_t open = page.find('\x01'); open != std::string_view::npos;
         open = page.find('\x01', open + 1)) {
        const std::size_t close = page.find('\x02', open);
        Require(close != std::string_view::npos, "every link is closed");
        links.emplace_back(page.substr(open, close + 1 - open));
    }
    return links;
}

void CheckPage(std::string_view value, const TBag& candidates, int linksPerPage) {
    const std::vector<std::string> links = LinksOf(value);
    Require(static_cast<int>(links.size()) == std::max(linksPerPage, 0),
            "a page holds the links-per-page count of links");
    int n = 0;
    for (const auto& [link, copies] : candidates)
        n += copies;
    int padding = std::max(linksPerPage - n, 0);
    const std::string empty = EscapeLineBreaks(FillLinkTemplate(LinkTemplate, "", "", ""));
    TBag left = candidates;
    for (const std::string& link : links) {
        if (link == empty && padding > 0) {
            --padding;
            continue;
        }
        Require(left[link]-- > 0, "a link is one of the site's candidates, used once");
    }
    Require(padding == 0, "links run out only when the candidates do");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TFuzzInput input(data, size);
    const int linksPerPage = input.Int(-1, 12);
    const int pagesPerSite = input.Int(0, 3);
    std::string list = input.Rest();
    std::replace(list.begin(), list.end(), '\x01', 'x');
    std::replace(list.begin(), list.end(), '\x02', 'x');

    TGenerateInput in;
    in.SiteList = list;
    in.LinkTemplate = LinkTemplate;
    in.PageTemplate = "{$Links}";
    in.OutputStem = "link";
    in.LinksPerPage = linksPerPage;
    in.PagesPerSite = pagesPerSite;
    in.MemoryMode = true;
    in.RunningFolder = "/r/";
    TXoshiroRandom random(size);
    TLinkStore store;
    int logged = 0;
    GenerateLinkPages(in, random, store, [&](const std::string&) { ++logged; });
    Require(logged == 0, "memory mode logs nothing");

    std::vector<std::string> lines;
    for (std::string_view rest = list; !rest.empty();)
        lines.push_back(CutLine(rest));
    // Each entry's name (its URL and the separator) and the line of the site that wrote it last.
    std::vector<std::string> names;
    std::vector<std::size_t> writer;
    for (std::size_t r = 0; r < lines.size() && pagesPerSite > 0; ++r) {
        const std::string url = ParseSiteLine(lines[r], in.RunningFolder).URL;
        const auto before = std::ranges::find_if(names, [&](const std::string& name) {
            return SameTextIgnoreCase(std::string_view(name).substr(0, name.size() - 1), url);
        });
        if (before == names.end()) {
            names.push_back(url + "=");
            writer.push_back(r);
        } else {
            *before = url + "=";
            writer[static_cast<std::size_t>(before - names.begin())] = r;
        }
    }
    Require(store.Count() == static_cast<int>(names.size()), "one entry per URL");
    const bool tangled = Tangled(list);
    for (int i = 0; i < store.Count(); ++i) {
        const std::string& name = names[static_cast<std::size_t>(i)];
        Require(store.At(i).compare(0, name.size(), name) == 0, "entries in the order of URLs");
        if (tangled)
            continue;
        const std::string& own = lines[writer[static_cast<std::size_t>(i)]];
        std::string candidates;
        for (const std::string& other : lines) {
            if (!SameTextIgnoreCase(other, own))
                candidates += other + "\r\n";
        }
        CheckPage(std::string_view(store.At(i)).substr(name.size()),
                  EscapedLinks(SplitLines(candidates)), linksPerPage);
    }
    return 0;
}
