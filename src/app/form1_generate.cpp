#include "app/form1.h"

#include "app/message_helpers.h"
#include "generate/engine.h"
#include "generate/link_store.h"
#include "generate/page.h"
#include "generate/site.h"
#include "platform/cp932.h"
#include "text/escape.h"
#include "ui/controls.h"
#include "ui/editor.h"
#include "ui/spin_edit.h"

namespace {

// Keeps the log batch of a run balanced on every way out of it.
class TLogBatchScope {
public:
    explicit TLogBatchScope(TForm1& form) : FForm(form) { FForm.BeginLogBatch(); }
    ~TLogBatchScope() { FForm.EndLogBatch(); }
    TLogBatchScope(const TLogBatchScope&) = delete;
    TLogBatchScope& operator=(const TLogBatchScope&) = delete;

private:
    TForm1& FForm;
};

} // namespace

void TForm1::tbTombolaClick(QObject* /*sender*/) {
    if (ConfirmDeclined(Sjis("リンク集を作成しますか？"))) {
        return;
    }
    GenerateAll();
    PageControl1->SetActivePage(tsLinkSource);
}

void TForm1::GenerateAll() {
    // The editors are read once: what the run uses is what they held at the click.
    const std::string siteList = edSiteList->Text();
    const std::string linkTemplate = edLinkTemplate->Text();
    const std::string pageTemplate = edPageTemplate->Text();
    const std::string stem = edFileName->Text();
    TGenerateInput input;
    input.SiteList = siteList;
    input.LinkTemplate = linkTemplate;
    input.PageTemplate = pageTemplate;
    input.OutputStem = stem;
    input.LinksPerPage = seLinkCounts->Value();
    input.PagesPerSite = seLinkPages->Value();
    input.MemoryMode = cbMemoryMode->Checked();
    input.RunningFolder = FRunningFolder;
    // A run logs every file it writes; the lines reach the log together at its end.
    const TLogBatchScope batch(*this);
    GenerateLinkPages(input, FRandom, *FLinkSources,
                      [this](const std::string& message) { AddLog(message); });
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
