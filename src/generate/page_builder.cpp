#include "generate/page_builder.h"

#include "generate/page.h"
#include "platform/casefold.h"

namespace {

constexpr std::string_view LinksTag = "{$Links}";

} // namespace

TPageBuilder::TPageBuilder(const TSiteList& sites, std::string_view linkTemplate,
                           std::string_view pageTemplate, int linksPerPage)
    : FSites(sites), FLinkTemplate(linkTemplate), FLinksPerPage(linksPerPage),
      FEmptyLink(FillLinkTemplate(linkTemplate, {}, {}, {})) {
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

// The usual case, where every unit makes one link: all units are drawn first, in the order the
// links take them, so the memory can fetch their texts side by side.
bool TPageBuilder::AppendStandAloneLinks(int line, TRandomSource& random) {
    if (!FSites.UnitsStandAlone())
        return false;
    FUnits.clear();
    for (int k = 0; k < FLinksPerPage && !FDrawer.Done(); ++k) {
        FUnits.push_back(DrawUnit(line, random));
        FSites.PrefetchUnitPlace(FUnits.back());
    }
    for (const int unit : FUnits)
        FSites.PrefetchUnitText(FSites.UnitText(unit));
    for (const int unit : FUnits) {
        FLinkTemplate.AppendLink(FPage, FSites.UnitText(unit));
        FPage += "\r\n";
    }
    for (auto k = static_cast<int>(FUnits.size()); k < FLinksPerPage; ++k) {
        FPage += FEmptyLink;
        FPage += "\r\n";
    }
    return true;
}

void TPageBuilder::AppendLinks(int line, TRandomSource& random) {
    FDrawer.Start(FSites.CandidateCount(line));
    if (AppendStandAloneLinks(line, random))
        return;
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

std::string_view TPageBuilder::Build(int line, TRandomSource& random) {
    FPage.clear();
    FPage += FPageParts.front();
    if (FPageParts.size() == 1)
        return FPage;
    const std::size_t linksStart = FPage.size();
    AppendLinks(line, random);
    const std::size_t linksSize = FPage.size() - linksStart;
    FPage += FPageParts[1];
    // Every further "{$Links}" gets the same links, copied from the first place.
    for (std::size_t i = 2; i < FPageParts.size(); ++i) {
        FPage.append(FPage, linksStart, linksSize);
        FPage += FPageParts[i];
    }
    return FPage;
}
