/*
 * Drives the main form through its own buttons and fields and checks what the log, the clipboard,
 * the tabs, the message boxes and the generated pages hold afterwards. The first tests work on a
 * bare form, while the generation tests add a fixture with three sites and short templates.
 * Answers to questions are queued in Responder before the click that raises them, and its list of
 * questions is read back afterwards. Log lines are matched by pattern, because their time stamps
 * change from run to run.
 */
#include "form1_fixture.h"
#include "platform/clock.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "text/escape.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/desktop.h"
#include "ui/editor.h"
#include "ui/list_view.h"
#include "ui/spin_edit.h"
#include "ui/toolbar.h"

#include <QRegularExpression>

namespace {

// Capture 1 is the message after the stamp. The pattern is anchored at both ends, so an unstamped
// continuation line does not match.
const QRegularExpression
    LogLine(QStringLiteral(R"(^\[\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2}\] : (.*)$)"));

TEST_F(Form1Test, AddLogWritesStampedLinesAndEmptyOnes) {
    const std::string before = FormatLogStamp(LocalNow());
    Form->AddLog(Sjis("書き出しました[a.html]"));
    Form->AddLog("");
    Form->AddLog("two\r\nlines");
    const std::string after = FormatLogStamp(LocalNow());
    // Three messages give four lines: one, an empty one, and two from the message that holds a
    // line break, of which only the first is stamped.
    ASSERT_EQ(Form->edLogs->LineCount(), 4);
    const std::string first = Form->edLogs->Lines(0);
    const auto match = LogLine.match(ToQString(first));
    ASSERT_TRUE(match.hasMatch()) << first;
    EXPECT_EQ(FromQString(match.captured(1)), Sjis("書き出しました[a.html]"));
    // Skips the opening bracket and takes the 19 characters of "YYYY/MM/DD HH:MM:SS". Zero-padded
    // fields from year down to second make text order equal time order, so plain string comparison
    // works below.
    const std::string stamp = first.substr(1, 19);
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
    EXPECT_EQ(Form->edLogs->Lines(1), "");
    EXPECT_TRUE(LogLine.match(ToQString(Form->edLogs->Lines(2))).hasMatch());
    EXPECT_EQ(Form->edLogs->Lines(3), "lines");
}

TEST_F(Form1Test, AnEmptyMessageAtTheEndLeavesALineBreak) {
    Form->AddLog("m");
    Form->AddLog("");
    const std::string text = Form->edLogs->Text();
    // The six characters are space, colon, space, "m", CR and LF.
    EXPECT_EQ(text.substr(text.size() - 6), " : m\r\n");
}

TEST_F(Form1Test, ABatchOfLogLinesReachesTheLogInOneOperation) {
    Form->AddLog("before");
    int changes = 0;
    // Hooked up after "before" is logged, so that line is not counted and the whole batch must
    // arrive as a single change.
    Form->edLogs->OnChange = [&](TEditor*) { ++changes; };
    Form->BeginLogBatch();
    for (int i = 0; i < 1000; ++i) {
        Form->AddLog(i == 500 ? std::string() : "line" + std::to_string(i));
    }
    EXPECT_EQ(Form->edLogs->LineCount(), 1) << "nothing shows before the batch ends";
    Form->EndLogBatch();
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(Form->edLogs->LineCount(), 1001);
    EXPECT_EQ(Form->edLogs->Lines(501), "");
    const auto last = LogLine.match(ToQString(Form->edLogs->Lines(1000)));
    ASSERT_TRUE(last.hasMatch());
    EXPECT_EQ(last.captured(1), QStringLiteral("line999"));
}

TEST_F(Form1Test, CopyPutsThePreviewOnTheClipboardAndSelectsIt) {
    for (const std::string& text : {Sjis("<a href=\"x\">リンク</a>\r\n\r\n"), std::string()}) {
        // Without this known content, the pass with an empty preview could not tell a clipboard
        // that was emptied from one left alone.
        ClipboardSetText("old");
        Form->edLinkHTML->SetText(text);
        Form->tbCopyTombola->click();
        EXPECT_EQ(ClipboardGetText(), text);
        EXPECT_EQ(Form->edLinkHTML->SelectedText(), text);
    }
    EXPECT_TRUE(Responder.Questions().empty()) << "copying says nothing";
}

TEST_F(Form1Test, AboutShowsAPlainBoxTitledByTheApplication) {
    Application().SetTitle(Sjis("Vellumo Quastor 4号"));
    Form->tbAbout->click();
    ASSERT_EQ(Responder.Questions().size(), 1U);
    const TQuestion& q = Responder.Questions().front();
    EXPECT_EQ(q.Kind, TQuestionKind::PlainBox);
    EXPECT_EQ(q.Title, Sjis("Vellumo Quastor 4号"));
    EXPECT_NE(q.Text.find(Sjis("Vellumo Quastor 4号")), std::string::npos);
    EXPECT_NE(q.Text.find(Sjis("バージョン ") + QUASTOR_VERSION), std::string::npos) << q.Text;
}

TEST_F(Form1Test, StartupShowsTheFirstPagesAndKnowsTheRunningFolder) {
    EXPECT_EQ(Form->RunningFolder(), ExeFolder);
    // Moves off the first tab so that the return to index 0 is a visible effect.
    Form->PageControl1->setCurrentIndex(3);
    ShowFirstPages();
    EXPECT_EQ(Form->PageControl1->currentIndex(), 0);
}

TEST_F(Form1Test, ClosingIsAllowed) {
    // The form has to be visible first, or the check that closing hides it would prove nothing.
    ShowForm();
    EXPECT_TRUE(Form->close());
    EXPECT_FALSE(Form->isVisible());
}

// Three sites with one link per page leave each site two possible partners, so tests accept either
// one. The bare templates reduce a page to its link in brackets, such as "[B\r\n]".
class Form1GenerateTest : public Form1Test {
protected:
    void SetUp() override {
        // Runs first because the lines after it fill in Form.
        Form1Test::SetUp();
        Form->edSiteList->SetText("A,a.jp,da,{$RunningFolder}A\r\nB,b.jp,db,{$RunningFolder}B\r\n"
                                  "C,c.jp,dc,{$RunningFolder}C");
        Form->edLinkTemplate->SetText("{$Name}");
        Form->edPageTemplate->SetText("[{$Links}]");
        Form->seLinkCounts->SetValue(1);
    }
};

TEST_F(Form1GenerateTest, ADeclinedQuestionChangesNothing) {
    Responder.QueueAnswer(TModalResult::No);
    Form->tbTombola->click();
    ASSERT_EQ(Responder.Questions().size(), 1U);
    EXPECT_EQ(Responder.Questions().front().Text, Sjis("リンク集を作成しますか？"));
    EXPECT_EQ(Form->PageControl1->currentIndex(), 0);
    // No stored page, no log line and no change of tab together show that the run never began.
    EXPECT_EQ(Form->LinkSources()->Count(), 0);
    EXPECT_EQ(Form->edLogs->Text(), "");
}

TEST_F(Form1GenerateTest, MemoryModeKeepsFirstPagesAndThePreviewShowsThem) {
    Form->cbMemoryMode->SetChecked(true);
    Responder.QueueAnswer(TModalResult::Yes);
    RunToEnd();
    EXPECT_EQ(Form->PageControl1->ActivePage(), Form->tsLinkSource);
    EXPECT_EQ(Form->LinkSources()->Count(), 3);
    ASSERT_EQ(Form->edLogs->LineCount(), 1) << "memory mode logs its summary alone";
    EXPECT_FALSE(DirectoryExists(Cp932Path(ExeFolder + "A")));
    // Each row shows its own site's stored page: A links to B or C, C to A or B.
    Form->lvSiteList->SelectRow(0);
    const std::string first = Form->edLinkHTML->Text();
    EXPECT_TRUE(first == "[B\r\n]" || first == "[C\r\n]") << first;
    // Pages are stored under the site's URL with their line breaks escaped, so the preview text is
    // escaped before the two are compared.
    EXPECT_EQ(Form->LinkSources()->GetValue("a.jp"), EscapeLineBreaks(first));
    Form->lvSiteList->SelectRow(2);
    const std::string last = Form->edLinkHTML->Text();
    EXPECT_TRUE(last == "[A\r\n]" || last == "[B\r\n]") << last;
    EXPECT_EQ(Form->LinkSources()->GetValue("c.jp"), EscapeLineBreaks(last));
    // Row 0 now stands for z.jp, for which the run stored nothing, so the preview has to clear
    // instead of keeping the page of the row shown before.
    Form->edSiteList->SetText("Z,z.jp");
    Form->lvSiteList->SelectRow(0);
    EXPECT_EQ(Form->edLinkHTML->Text(), "") << "a site without a page empties the preview";
}

TEST_F(Form1GenerateTest, FileModeWritesEveryPageAndLogsEachFile) {
    Form->seLinkPages->SetValue(2);
    // A full-width space in front and a plain one behind: both must be trimmed for the files to be
    // named page1.html and page2.html.
    Form->edFileName->SetText(Sjis("　page "));
    Responder.QueueAnswer(TModalResult::Yes);
    RunToEnd();
    for (const char* site : {"A", "B", "C"}) {
        for (const char* page : {"/page1.html", "/page2.html"}) {
            EXPECT_TRUE(FileExists(Cp932Path(ExeFolder + site + page))) << site << page;
        }
    }
    // Three sites times two pages make six lines, plus one for the summary.
    ASSERT_EQ(Form->edLogs->LineCount(), 7) << "six pages and the summary";
    const auto first = LogLine.match(ToQString(Form->edLogs->Lines(0)));
    ASSERT_TRUE(first.hasMatch());
    EXPECT_EQ(FromQString(first.captured(1)), Sjis("リンクファイルを書き出しました[") + ExeFolder +
                                                  "A" + PathDelim + "page1.html]");
    // One entry per site, not per page: the count stays 3 although six files were written.
    EXPECT_EQ(Form->LinkSources()->Count(), 3);
}

} // namespace
