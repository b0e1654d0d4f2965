#pragma once

#include "generate/link_template.h"
#include "generate/random.h"
#include "generate/shuffle.h"
#include "generate/site_list.h"

#include <string>
#include <string_view>
#include <vector>

// Builds the pages of the sites of one list with the same result, link for link in
// distribution, as BuildPage over each site's candidate text, but without building that text:
// only the links a page shows are drawn (TShuffleDrawer) and filled, straight into one page
// buffer that lives as long as the builder.
class TPageBuilder {
public:
    TPageBuilder(const TSiteList& sites, std::string_view linkTemplate,
                 std::string_view pageTemplate, int linksPerPage);

    // A fresh page for the site on the line; the view holds until the next call.
    std::string_view Build(int line, TRandomSource& random);

private:
    void AppendLinks(int line, TRandomSource& random);
    bool AppendStandAloneLinks(int line, TRandomSource& random);
    int DrawUnit(int line, TRandomSource& random);

    const TSiteList& FSites;
    TLinkTemplate FLinkTemplate;
    int FLinksPerPage;
    // The page template around its "{$Links}" placeholders, found once.
    std::vector<std::string_view> FPageParts;
    std::string FEmptyLink;
    std::string FPage;
    // A line joined from several pieces of the candidates, as CutLine reads them.
    std::string FJoined;
    // The units of the page being built, drawn before any is read.
    std::vector<int> FUnits;
    TShuffleDrawer FDrawer;
};
