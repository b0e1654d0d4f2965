/*
 * Fills templates by successive replace passes: site fields go into the link template, and the
 * finished links of a shuffled candidate list go into the page template.
 */
#include "generate/page.h"

#include "generate/shuffle.h"
#include "generate/site.h"
#include "text/mbstring.h"
#include "text/replace.h"

std::string FillLinkTemplate(std::string_view linkTemplate, std::string_view name,
                             std::string_view url, std::string_view exp) {
    std::string link = ReplaceAll(linkTemplate, "{$Name}", name, true);
    link = ReplaceAll(link, "{$URL}", url, true);
    // Nothing is searched after this pass: a name holding "{$Exp}" receives the description, while
    // a description holding "{$URL}" keeps it as text.
    return ReplaceAll(link, "{$Exp}", exp, true);
}

std::string FillLinkFromLine(std::string_view linkTemplate, std::string_view siteLine) {
    // The first three fields, cut as the site line parser cuts them; the folder is not needed.
    std::string_view rest = siteLine;
    // Each call takes its field off the front of rest, so the three must run in this order.
    const std::string name = CutToken(rest, ",");
    const std::string url = CutToken(rest, ",");
    const std::string exp = CutToken(rest, ",");
    return FillLinkTemplate(linkTemplate, name, url, exp);
}

std::string BuildPage(std::string_view linkTemplate, std::string_view pageTemplate,
                      std::string_view candidateText, int linksPerPage, TRandomSource& random) {
    // rest is a view into shuffled, which must stay alive and unchanged while lines are cut.
    const std::string shuffled = ShuffleLines(candidateText, random);
    std::string_view rest = shuffled;
    std::string links;
    for (int k = 0; k < linksPerPage; ++k) {
        const TZTTombolaRec site = ParseSiteLine(CutLine(rest), {});
        links += FillLinkTemplate(linkTemplate, site.Name, site.URL, site.Exp);
        links += "\r\n";
    }
    return ReplaceAll(pageTemplate, "{$Links}", links, true);
}
