/*
 * Guards the start of a link generation run and shows its stored pages afterwards. The run button
 * either stops the current run or passes the window's input through a chain of checks and
 * questions, and StartGenerateAll is reached only when none of them refuses. Selecting a row later
 * looks up that site's page in FLinkSources, which NewRun clears and EndRun fills from the
 * finished run.
 */
#include "app/form1.h"

#include "app/message_helpers.h"
#include "app/site_files.h"
#include "generate/engine.h"
#include "generate/link_store.h"
#include "generate/output_stem.h"
#include "generate/page.h"
#include "generate/site.h"
#include "generate/site_check.h"
#include "platform/cp932.h"
#include "text/escape.h"
#include "ui/controls.h"
#include "ui/editor.h"
#include "ui/findings_box.h"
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
    // The order matters: an empty list is refused before the question, and the checks run only
    // after the user agrees.
    if (!ShowErrorUnless(Sjis("サイトリストが空です。作成するサイトがありません。"),
                         HasSites(edSiteList->Text())) ||
        ConfirmDeclined(Sjis("リンク集を作成しますか？")) || !ConfirmChecksForRun()) {
        return;
    }
    StartGenerateAll();
}

bool TForm1::ConfirmChecksForRun() {
    // An empty template because its name is not in the library: say which name.
    const std::string missing = MissingTemplateLines(true);
    if (!ShowErrorUnless(MissingTemplatesForRunMessage(missing), missing.empty())) {
        return false;
    }
    const std::string stemProblem = OutputStemProblem(edFileName->Text());
    if (!ShowErrorUnless(stemProblem, stemProblem.empty())) {
        return false;
    }
    const std::string siteList = edSiteList->Text();
    const std::string linkTemplate = edLinkTemplate->Text();
    const std::string pageTemplate = edPageTemplate->Text();
    const std::string stem = edFileName->Text();
    // NewRun reads these same controls again when the run starts, so a setting added there needs
    // its check input here too.
    TCheckInput input;
    input.SiteList = siteList;
    input.LinkTemplate = linkTemplate;
    input.PageTemplate = pageTemplate;
    input.LinksPerPage = seLinkCounts->Value();
    input.MemoryMode = cbMemoryMode->Checked();
    input.RunningFolder = FRunningFolder;
    input.OutputStem = stem;
    input.PagesPerSite = seLinkPages->Value();
    const std::vector<TCheckFinding> findings = CheckSiteList(input);
    if (findings.empty()) {
        return true;
    }
    std::vector<TFindingRow> rows;
    // One error among many warnings is enough to set this for the whole box.
    bool errors = false;
    for (const TCheckFinding& finding : findings) {
        errors = errors || finding.Severity == TCheckSeverity::Error;
        std::string text = finding.Message;
        if (finding.Column > 0) {
            text = std::to_string(finding.Column) + Sjis(" バイト目: ") + text;
        }
        rows.push_back({finding.Line, SeverityText(finding.Severity), std::move(text)});
    }
    const TFindingsAnswer answer = ShowFindingsBox(
        Sjis("サイトリストとテンプレートを確かめたところ、次のことが見つかりました。\r\n"
             "このまま作成しますか？（行をダブルクリックすると、その行へ移動します）"),
        rows, errors);
    // The jump happens whatever the answer, so a Yes with a chosen line also moves the caret.
    if (answer.ChosenLine > 0) {
        PageControl1->SetActivePage(TabSheet1);
        edSiteList->GoToLine(answer.ChosenLine);
        edSiteList->setFocus();
    }
    return answer.Result == TModalResult::Yes;
}

std::string TForm1::BuildPage(std::string_view linkTemplate, std::string_view pageTemplate,
                              std::string_view candidateText) {
    // Without the leading :: the name would find this member, which takes three arguments, not
    // five.
    return ::BuildPage(linkTemplate, pageTemplate, candidateText, seLinkCounts->Value(), FRandom);
}

void TForm1::lvSiteListSelectItem(TListView* /*sender*/, int row, bool selected) {
    if (!selected) {
        return;
    }
    // The row indexes the editor's present lines, so edits made since the run change which URL is
    // looked up.
    const TZTTombolaRec site = ParseSiteLine(edSiteList->Lines(row), FRunningFolder);
    edLinkHTML->SetText(StoredFirstPage(*FLinkSources, site.URL));
}
