#include "generate/page_builder.h"

#include "generate/page.h"
#include "platform/casefold.h"

namespace {

constexpr std::string_view LinksTag = "{$Links}";

} // namespace

TPageBuilder::TPageBuilder(const TSiteList& sites, std::string_view linkTemplate,
                           std::string_view pageTemplate, int linksPerPage, int pagesPerSite)
    : FSites(sites), FLinkTemplate(linkTemplate), FLinksPerPage(linksPerPage),
      FEmptyLink(FillLinkTemplate(linkTemplate, {}, {}, {})) {
    // A run draws each candidate about links x pages times; filling it once pays from two draws
    // on, and one link per candidate is less than the pages themselves hold.
    if (static_cast<long long>(linksPerPage) * pagesPerSite >= 2) {
        FLinkSpans.resize(static_cast<std::size_t>(sites.UnitCount()));
    }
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

std::string_view TPageBuilder::LinkOf(int unit) {
    if (FLinkSpans.empty()) {
        FLink = FillLinkFromLine(FLinkTemplate, FSites.UnitText(unit));
        return FLink;
    }
    TSpan& span = FLinkSpans[static_cast<std::size_t>(unit)];
    if (span.Length == std::string::npos) {
        const std::string link = FillLinkFromLine(FLinkTemplate, FSites.UnitText(unit));
        span = {FLinkBuffer.size(), link.size()};
        FLinkBuffer += link;
    }
    return std::string_view(FLinkBuffer).substr(span.Offset, span.Length);
}

void TPageBuilder::AppendLinks(int line, TRandomSource& random) {
    FLinks.clear();
    FDrawer.Start(FSites.CandidateCount(line));
    for (int k = 0; k < FLinksPerPage; ++k) {
        if (FDrawer.Done()) {
            FLinks += FEmptyLink;
        } else {
            int unit = DrawUnit(line, random);
            if (!FSites.UnitSwallowsLineBreak(unit)) {
                FLinks += LinkOf(unit);
            } else {
                // The shuffled text's next pieces join this line, as far as CutLine reads.
                std::string joined(FSites.UnitText(unit));
                while (FSites.UnitSwallowsLineBreak(unit)) {
                    joined += "\r\n";
                    if (FDrawer.Done())
                        break;
                    unit = DrawUnit(line, random);
                    joined += FSites.UnitText(unit);
                }
                FLinks += FillLinkFromLine(FLinkTemplate, joined);
            }
        }
        FLinks += "\r\n";
    }
}

std::string TPageBuilder::Build(int line, TRandomSource& random) {
    AppendLinks(line, random);
    std::string page;
    std::size_t size = FLinks.size() * (FPageParts.size() - 1);
    for (std::string_view part : FPageParts)
        size += part.size();
    page.reserve(size);
    page += FPageParts.front();
    for (std::size_t i = 1; i < FPageParts.size(); ++i) {
        page += FLinks;
        page += FPageParts[i];
    }
    return page;
}
