#pragma once

#include "generate/random.h"
#include "generate/shuffle.h"
#include "generate/site_list.h"

#include <string>
#include <string_view>
#include <vector>

// Builds the pages of the sites of one list with the same result, link for link in
// distribution, as BuildPage over each site's candidate text, but without building that text:
// only the links a page shows are drawn (TShuffleDrawer) and filled.
class TPageBuilder {
public:
    // pagesPerSite is how many pages each site will get; it only decides whether filled links
    // are worth keeping.
    TPageBuilder(const TSiteList& sites, std::string_view linkTemplate,
                 std::string_view pageTemplate, int linksPerPage, int pagesPerSite);

    // A fresh page for the site on the line.
    std::string Build(int line, TRandomSource& random);

private:
    void AppendLinks(int line, TRandomSource& random);
    int DrawUnit(int line, TRandomSource& random);
    std::string_view LinkOf(int unit);

    const TSiteList& FSites;
    std::string_view FLinkTemplate;
    int FLinksPerPage;
    // The page template around its "{$Links}" placeholders, found once.
    std::vector<std::string_view> FPageParts;
    std::string FEmptyLink;
    // Filled links, when kept: one buffer, and where each unit's link lies in it (Length npos
    // until filled). One buffer instead of a string per link saves an allocation per link and
    // keeps the links close together. FLink holds a link that is not kept.
    struct TSpan {
        std::size_t Offset = 0;
        std::size_t Length = std::string::npos;
    };
    std::string FLinkBuffer;
    std::vector<TSpan> FLinkSpans;
    std::string FLink;
    std::string FLinks;
    TShuffleDrawer FDrawer;
};
