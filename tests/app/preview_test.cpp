#include "form1_fixture.h"
#include "generate/link_store.h"
#include "ui/controls.h"
#include "ui/editor.h"
#include "ui/list_view.h"
#include "ui/spin_edit.h"
#include "ui/toolbar.h"

namespace {

// URLs with query strings, which hold "=", preview their own first pages; two that differ only
// after the "=" do not share one.
TEST_F(Form1Test, PreviewOfSitesWhoseUrlsHoldEquals) {
    Form->edSiteList->SetText("A,http://a.jp/?id=1\r\nB,http://a.jp/?id=2\r\n"
                              "C,http://c.jp/?a=b&c=d\r\nD,http://d.jp/");
    Form->edLinkTemplate->SetText("{$Name}");
    Form->edPageTemplate->SetText("[{$Links}]");
    Form->seLinkCounts->SetValue(3);
    Form->cbMemoryMode->SetChecked(true);
    Responder.QueueAnswer(TModalResult::Yes);
    RunToEnd();
    ASSERT_EQ(Form->LinkSources()->Count(), 4);
    const char* names[] = {"A", "B", "C", "D"};
    for (int row = 0; row < 4; ++row) {
        Form->lvSiteList->SelectRow(row);
        const std::string shown = Form->edLinkHTML->Text();
        // Every other site once, its own name never.
        EXPECT_EQ(shown.size(), std::string("[X\r\nY\r\nZ\r\n]").size()) << shown;
        EXPECT_EQ(shown.find(names[row]), std::string::npos) << shown;
        // The store keeps its text form: the whole URL, "=", the escaped page.
        const std::string url = Form->edSiteList->Lines(row).substr(2);
        EXPECT_EQ(Form->LinkSources()->At(row).substr(0, url.size() + 1), url + "=");
    }
}

// A URL that is another URL up to an "=" previews its own page, also when the longer one
// comes first: every page names every other site, so another site's page would name this one.
TEST_F(Form1Test, PreviewOfUrlsThatExtendEachOther) {
    Form->edSiteList->SetText("E,http://x.jp/?p=2=3\r\nF,http://x.jp/?p=2\r\n"
                              "G,http://x.jp/?p\r\nH,http://y.jp/");
    Form->edLinkTemplate->SetText("{$Name}");
    Form->edPageTemplate->SetText("[{$Links}]");
    Form->seLinkCounts->SetValue(3);
    Form->cbMemoryMode->SetChecked(true);
    Responder.QueueAnswer(TModalResult::Yes);
    RunToEnd();
    ASSERT_EQ(Form->LinkSources()->Count(), 4);
    const char* names[] = {"E", "F", "G", "H"};
    for (int row = 0; row < 4; ++row) {
        Form->lvSiteList->SelectRow(row);
        const std::string shown = Form->edLinkHTML->Text();
        ASSERT_TRUE(shown.starts_with("[")) << shown;
        EXPECT_EQ(shown.find(names[row]), std::string::npos) << names[row] << ": " << shown;
        for (int other = 0; other < 4; ++other) {
            if (other != row) {
                EXPECT_NE(shown.find(names[other]), std::string::npos) << shown;
            }
        }
    }
}

} // namespace
