#include "app/form1.h"

#include "app/message_helpers.h"
#include "generate/engine.h"
#include "generate/link_store.h"
#include "generate/page.h"
#include "generate/site.h"
#include "generate/template_check.h"
#include "platform/cp932.h"
#include "text/escape.h"
#include "ui/controls.h"
#include "ui/editor.h"
#include "ui/spin_edit.h"

namespace {

// A list of blank lines makes no site worth a page.
bool HasSites(std::string_view siteList) {
    return siteList.find_first_not_of(" \t\r\n") != std::string_view::npos;
}

} // namespace

void TForm1::tbTombolaClick(QObject* /*sender*/) {
    // While a run goes, this button is its stop button.
    if (IsRunning()) {
        StopGenerateAll();
        return;
    }
    if (!ShowErrorUnless(Sjis("サイトリストが空です。作成するサイトがありません。"),
                         HasSites(edSiteList->Text())) ||
        ConfirmDeclined(Sjis("リンク集を作成しますか？")) || !ConfirmTemplatesForRun()) {
        return;
    }
    StartGenerateAll();
}

bool TForm1::ConfirmTemplatesForRun() {
    const std::vector<std::string> problems =
        CheckTemplates(edLinkTemplate->Text(), edPageTemplate->Text());
    if (problems.empty()) {
        return true;
    }
    std::string question;
    for (const std::string& problem : problems) {
        question += problem + "\r\n";
    }
    return !ConfirmDeclined(question + Sjis("\r\nこのまま作成しますか？"), false, true);
}

std::string TForm1::BuildPage(std::string_view linkTemplate, std::string_view pageTemplate,
                              std::string_view candidateText) {
    return ::BuildPage(linkTemplate, pageTemplate, candidateText, seLinkCounts->Value(), FRandom);
}

void TForm1::lvSiteListSelectItem(TListView* /*sender*/, int row, bool selected) {
    if (!selected) {
        return;
    }
    const TZTTombolaRec site = ParseSiteLine(edSiteList->Lines(row), FRunningFolder);
    edLinkHTML->SetText(StoredFirstPage(*FLinkSources, site.URL));
}
