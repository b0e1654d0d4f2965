#include "generate/page_builder.h"

#include "docs/text_files.h"
#include "generate/page.h"
#include "platform/casefold.h"

#include <algorithm>
#include <cassert>

namespace {

constexpr std::string_view LinksTag = "{$Links}";

} // namespace

TPageBuilder::TPageBuilder(const TSiteList& sites, std::string_view linkTemplate,
                           std::string_view pageTemplate, int linksPerPage)
    : FSites(sites), FLinkTemplate(linkTemplate), FLinksPerPage(linksPerPage),
      FEmptyLink(FillLinkTemplate(linkTemplate, {}, {}, {})),
      FBreaksPaired(HasOnlyCrLfBreaks(linkTemplate) && HasOnlyCrLfBreaks(pageTemplate)) {
    // The same search ReplaceAll makes: left to right, without overlaps, on the template only.
    std::size_t from = 0;
    for (std::size_t at = FindIgnoreCase(pageTemplate, LinksTag, from);
         at != std::string_view::npos; at = FindIgnoreCase(pageTemplate, LinksTag, from)) {
        FPageParts.push_back(pageTemplate.substr(from, at - from));
        from = at + LinksTag.size();
    }
    FPageParts.push_back(pageTemplate.substr(from));
}

int TPageBuilder::DrawUnit(int line, TRandomSource& random) {
    return FSites.CandidateUnit(line, FDrawer.Next(random));
}

void TPageBuilder::DrawStandAloneUnits(int line, TRandomSource& random, std::vector<int>& units) {
    FDrawer.Start(FSites.CandidateCount(line));
    for (int k = 0; k < FLinksPerPage && !FDrawer.Done(); ++k) {
        units.push_back(DrawUnit(line, random));
        FSites.PrefetchUnitPlace(units.back());
    }
}

// The usual case, where every unit makes one link: all units of a page are drawn before any is
// read, so the memory can fetch their texts side by side; with pages drawn ahead, their places in
// the list are asked for two pages before they are read and their texts one page before, so that
// in a long list the fetches overlap the building of the pages before them.
bool TPageBuilder::AppendStandAloneLinks(int line, TRandomSource& random,
                                         std::span<const int> comingLines) {
    if (!FSites.UnitsStandAlone())
        return false;
    if (FAhead > 0) {
        assert(FDrawn[1].Line == line);
        std::rotate(FDrawn.begin(), FDrawn.begin() + 1, FDrawn.end());
        --FAhead;
    } else {
        FDrawn[0].Line = line;
        FDrawn[0].Units.clear();
        DrawStandAloneUnits(line, random, FDrawn[0].Units);
        FDrawn[0].TextsAsked = false;
    }
    for (; FAhead < std::min(comingLines.size(), PagesAhead); ++FAhead) {
        TDrawnPage& page = FDrawn[FAhead + 1];
        page.Line = comingLines[FAhead];
        page.Units.clear();
        DrawStandAloneUnits(page.Line, random, page.Units);
        page.TextsAsked = false;
    }
    for (std::size_t i = 0; i <= std::min(FAhead, TextsAhead); ++i) {
        TDrawnPage& page = FDrawn[i];
        if (page.TextsAsked)
            continue;
        for (const int unit : page.Units)
            FSites.PrefetchUnitText(FSites.UnitText(unit));
        page.TextsAsked = true;
    }
    AppendDrawnLinks(FDrawn[0].Units);
    return true;
}

void TPageBuilder::AppendDrawnLinks(std::span<const int> units) {
    for (const int unit : units) {
        FLinkTemplate.AppendLink(FPage, FSites.UnitText(unit));
        FPage += "\r\n";
    }
    for (auto k = static_cast<int>(units.size()); k < FLinksPerPage; ++k) {
        FPage += FEmptyLink;
        FPage += "\r\n";
    }
}

void TPageBuilder::AppendLinks(int line, TRandomSource& random, std::span<const int> comingLines) {
    if (AppendStandAloneLinks(line, random, comingLines))
        return;
    FDrawer.Start(FSites.CandidateCount(line));
    for (int k = 0; k < FLinksPerPage; ++k) {
        if (FDrawer.Done()) {
            FPage += FEmptyLink;
        } else {
            int unit = DrawUnit(line, random);
            if (!FSites.UnitSwallowsLineBreak(unit)) {
                FLinkTemplate.AppendLink(FPage, FSites.UnitText(unit));
            } else {
                // The shuffled text's next pieces join this line, as far as CutLine reads.
                FJoined.assign(FSites.UnitText(unit));
                while (FSites.UnitSwallowsLineBreak(unit)) {
                    FJoined += "\r\n";
                    if (FDrawer.Done())
                        break;
                    unit = DrawUnit(line, random);
                    FJoined += FSites.UnitText(unit);
                }
                FLinkTemplate.AppendLink(FPage, FJoined);
            }
        }
        FPage += "\r\n";
    }
}

template <typename TAppendLinks>
std::string_view TPageBuilder::BuildAround(TAppendLinks&& appendLinks) {
    FPage.clear();
    FPage += FPageParts.front();
    if (FPageParts.size() == 1)
        return FPage;
    const std::size_t linksStart = FPage.size();
    appendLinks();
    const std::size_t linksSize = FPage.size() - linksStart;
    FPage += FPageParts[1];
    // Every further "{$Links}" gets the same links, copied from the first place.
    for (std::size_t i = 2; i < FPageParts.size(); ++i) {
        FPage.append(FPage, linksStart, linksSize);
        FPage += FPageParts[i];
    }
    return FPage;
}

std::string_view TPageBuilder::Build(int line, TRandomSource& random,
                                     std::span<const int> comingLines) {
    return BuildAround([&] { AppendLinks(line, random, comingLines); });
}

void TPageBuilder::DrawLinks(int line, TRandomSource& random, std::vector<int>& units) {
    assert(CanBuildApart());
    // Build draws nothing for a page without a place for links.
    if (FPageParts.size() > 1)
        DrawStandAloneUnits(line, random, units);
}

std::string_view TPageBuilder::BuildDrawn(std::span<const int> units,
                                          std::span<const int> nextUnits) {
    return BuildAround([&] {
        for (const int unit : nextUnits)
            FSites.PrefetchUnitText(FSites.UnitText(unit));
        AppendDrawnLinks(units);
    });
}
