/*
 * Judges the page template first and the link template only when the page has text, so a call
 * returns at most one problem.
 */
#include "generate/template_check.h"

#include "platform/cp932.h"
#include "text/replace.h"

namespace {

bool IsBlank(std::string_view text) {
    // npos also comes back for an empty text, which therefore counts as blank.
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

bool HoldsLinks(std::string_view pageTemplate) {
    // Taking the tag out shortens the text, so an unchanged size means it never occurred.
    return ReplaceAll(pageTemplate, "{$Links}", "", true).size() != pageTemplate.size();
}

} // namespace

std::vector<std::string> CheckTemplates(std::string_view linkTemplate,
                                        std::string_view pageTemplate) {
    std::vector<std::string> problems;
    if (IsBlank(pageTemplate)) {
        problems.push_back(Sjis("ページテンプレートが空です。空のページが書き出されます。"));
    } else if (IsBlank(linkTemplate) && HoldsLinks(pageTemplate)) {
        // A page without the tag never gets this message, however blank the link template.
        problems.push_back(Sjis("リンクテンプレートが空です。ページの{$Links}は空になります。"));
    }
    return problems;
}
