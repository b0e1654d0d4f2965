#pragma once

#include "generate/link_template.h"
#include "generate/random.h"
#include "generate/shuffle.h"
#include "generate/site_list.h"

#include <array>
#include <span>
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

    // How many of the calls to come Build draws ahead, and how far ahead it asks for their texts.
    static constexpr std::size_t PagesAhead = 2;
    static constexpr std::size_t TextsAhead = 1;

    // A fresh page for the site on the line; the view holds until the next call. A caller that
    // knows for sure the lines of its next calls gives them, in order, as comingLines: the links
    // of the first PagesAhead of them are then drawn here, right after this page's, so that
    // their texts are fetched while the pages before them are built. The draws are the same in
    // number and order, so the pages are too; a call for another line than was promised would
    // get the promised line's links.
    std::string_view Build(int line, TRandomSource& random, std::span<const int> comingLines = {});

    // For a list whose units stand alone, a page can be drawn and built apart, the building on
    // another thread by a builder of its own: DrawLinks makes the draws Build would make for the
    // line (none when the page template has no place for links), BuildDrawn makes the page from
    // them, and is told the units of the page it builds next so that their texts are fetched
    // meanwhile. Building the drawn units of each line in order gives the pages Build gives.
    bool CanBuildApart() const noexcept { return FSites.UnitsStandAlone(); }
    // Appends the draws to units.
    void DrawLinks(int line, TRandomSource& random, std::vector<int>& units);
    std::string_view BuildDrawn(std::span<const int> units, std::span<const int> nextUnits = {});

    // True when the page last built is known to be in the form files take (SavePageFileText may
    // write it as it is); false when that is not known without looking at it.
    bool BuiltFileText() const noexcept {
        return FBreaksPaired && (FPage.empty() || FPage.ends_with("\r\n"));
    }

private:
    template <typename TAppendLinks> std::string_view BuildAround(TAppendLinks&& appendLinks);
    void AppendDrawnLinks(std::span<const int> units);
    void AppendLinks(int line, TRandomSource& random, std::span<const int> comingLines);
    bool AppendStandAloneLinks(int line, TRandomSource& random, std::span<const int> comingLines);
    void DrawStandAloneUnits(int line, TRandomSource& random, std::vector<int>& units);
    int DrawUnit(int line, TRandomSource& random);

    const TSiteList& FSites;
    TLinkTemplate FLinkTemplate;
    int FLinksPerPage;
    // The page template around its "{$Links}" placeholders, found once.
    std::vector<std::string_view> FPageParts;
    std::string FEmptyLink;
    // Both templates hold line breaks only as CR LF pairs, as do the site lines' pieces: then so
    // does every page.
    bool FBreaksPaired = false;
    std::string FPage;
    // A line joined from several pieces of the candidates, as CutLine reads them.
    std::string FJoined;
    // The units of pages, each drawn before any of its texts is read: the page being built
    // first, then FAhead pages drawn ahead, in the order of the calls to come.
    struct TDrawnPage {
        int Line = -1;
        std::vector<int> Units;
        bool TextsAsked = false;
    };
    std::array<TDrawnPage, PagesAhead + 1> FDrawn;
    std::size_t FAhead = 0;
    TShuffleDrawer FDrawer;
};
