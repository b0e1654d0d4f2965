/*
 * Clicks the form's run button and checks what the run leaves under out/, in the log, in the
 * message boxes and in the in-memory pages. SetUp gives short templates, Sites builds lists whose
 * folders lie under out/, and Written and LogLines collect the results. A run goes on in the event
 * loop after the click returns, so tests queue the answers to its boxes before the click and call
 * WaitForTheEnd before reading files. Responder gathers the questions asked, so tests that run in
 * a loop clear it before the next round.
 */
#include "form1_fixture.h"
#include "template_test_support.h"

#include "platform/cp932.h"
#include "text/light_strings.h"
#include "ui/controls.h"
#include "ui/editor.h"
#include "ui/spin_edit.h"
#include "ui/toolbar.h"

#include <QProgressBar>
#include <filesystem>
#include <map>

namespace {

namespace fs = std::filesystem;

class RunTest : public Form1Test {
protected:
    void SetUp() override {
        Form1Test::SetUp();
        Form->edLinkTemplate->SetText("{$Name}");
        // The brackets make a cut-off page visible: the stop test takes a page as whole when it
        // starts with "[" and ends with "]" and a line end.
        Form->edPageTemplate->SetText("[{$Links}]");
        Form->seLinkCounts->SetValue(3);
    }

    fs::path Folder() const { return fs::path(Dir.path().toStdString()); }

    // Sites 0 .. count-1, each with a folder of its own under out/.
    static std::string Sites(int count) {
        std::string list;
        for (int i = 0; i < count; ++i) {
            const std::string n = std::to_string(i);
            list.append("s").append(n).append(",http://s").append(n).append(".jp/,x,");
            list.append("{$RunningFolder}out/").append(n).append("\r\n");
        }
        return list;
    }

    // Every file under out/, by its path there.
    std::map<std::string, std::string> Written() const {
        std::map<std::string, std::string> files;
        // The directory iterator throws on a missing folder, so a run that wrote nothing has to be
        // answered with an empty map here.
        if (!fs::exists(Folder() / "out")) {
            return files;
        }
        for (const auto& entry : fs::recursive_directory_iterator(Folder() / "out")) {
            if (entry.is_regular_file()) {
                // Keys look like "out/0/link1.html", with forward slashes on each system.
                files[fs::relative(entry.path(), Folder()).generic_string()] =
                    ReadBytes(entry.path());
            }
        }
        return files;
    }

    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        for (int i = 0; i < Form->edLogs->LineCount(); ++i) {
            lines.push_back(Form->edLogs->Lines(i));
        }
        return lines;
    }

    void WaitForTheEnd() {
        // qWaitFor keeps the event loop turning, which the run needs to get on, and gives up after
        // 120 seconds. A failed ASSERT leaves only this helper: the test is marked as failed, but
        // its next lines still run.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Form->IsRunning(); }, 120000));
    }
};

TEST_F(RunTest, TheStopButtonAndEscEndARunAfterWholePages) {
    ShowForm();
    Form->activateWindow();
    // Qt matches a window's shortcuts only while it is active, so the activation is waited for
    // before a key is sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    // 4000 sites with 3 pages each make 12000 pages, enough for the run to be still going when the
    // stop arrives. The check on the number of files below uses the same product.
    Form->edSiteList->SetText(Sites(4000));
    Form->seLinkPages->SetValue(3);
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Esc" : "button");
        // Pages left from the button round would otherwise be counted as pages of the Esc round.
        fs::remove_all(Folder() / "out");
        Form->edLogs->Clear();
        Responder.QueueAnswer(TModalResult::Yes);
        Form->tbTombola->click();
        // The same button starts and stops, so the second click means "stop" only while a run is
        // going on.
        ASSERT_TRUE(Form->IsRunning());
        EXPECT_EQ(FromQString(Form->tbTombola->toolTip()), Sjis("中止 (Esc)"));
        if (byKey) {
            QTest::keyClick(Form->edSiteList, Qt::Key_Escape);
        } else {
            Form->tbTombola->click();
        }
        WaitForTheEnd();
        const std::map<std::string, std::string> files = Written();
        EXPECT_LT(files.size(), 12000U) << "the run ended early";
        for (const auto& [path, bytes] : files) {
            EXPECT_EQ(path.find(".~"), std::string::npos) << "a temporary file was left";
            // The size is tested first because substr would throw on a page shorter than three
            // bytes. The line end is not in the template; it is added on the way to the file.
            EXPECT_TRUE(bytes.size() > 3 && bytes.front() == '[' &&
                        bytes.substr(bytes.size() - 3) == "]\r\n")
                << path << " is not whole";
        }
        const std::vector<std::string> lines = LogLines();
        // The last two log lines are not about pages, and the stop notice is the first of them.
        // With fewer than two lines the unsigned index below would wrap round. A run stopped after
        // 500 pages has 502 lines.
        ASSERT_GE(lines.size(), 2U);
        EXPECT_NE(lines[lines.size() - 2].find(Sjis("中止しました（")), std::string::npos)
            << lines[lines.size() - 2];
        EXPECT_NE(lines[lines.size() - 2].find(Sjis(" / 4000 サイトまで）")), std::string::npos);
        EXPECT_EQ(static_cast<int>(lines.size()) - 2, static_cast<int>(files.size()))
            << "a line a page";
        EXPECT_EQ(FromQString(Form->tbTombola->toolTip()), Sjis("ランダムリンク作成 (F5)"));
        Responder.ClearQuestions();
    }
}

TEST_F(RunTest, TheSummaryCountsWrittenFailedAndSkippedAndFailuresSayWhy) {
    Form->edSiteList->SetText("a,http://a/,x,{$RunningFolder}out/a\r\n"
                              "b,http://b/,y,{$RunningFolder}out/b\r\n"
                              "c,http://c/,z,\r\n");
    // A folder that already has the page's name makes the write for site b fail on any system.
    // Site a is written and site c, which has no folder, is skipped, so each count in the summary
    // is 1.
    fs::create_directories(Folder() / "out" / "b" / "link1.html");
    // Create? Yes. Run despite the site without a folder? Yes. Show the log? Yes.
    Responder.QueueAnswer(TModalResult::Yes);
    Responder.QueueAnswer(TModalResult::Yes);
    Responder.QueueAnswer(TModalResult::Yes);
    Form->tbTombola->click();
    WaitForTheEnd();
    QCoreApplication::processEvents();
    auto* progress = Form->findChild<QProgressBar*>(QStringLiteral("RunProgress"));
    ASSERT_NE(progress, nullptr);
    // The bar reaches 3 of 3 although one page was written: the failed and the skipped site count
    // as done too.
    EXPECT_EQ(progress->value(), 3);
    EXPECT_EQ(progress->maximum(), 3);
    EXPECT_FALSE(progress->isVisible());

    const std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 4U);
    EXPECT_NE(lines[1].find(Sjis("リンクファイルの書き出しに失敗しました[")), std::string::npos);
    EXPECT_NE(lines[1].find(Sjis("] 指定されたパスはフォルダーです。")), std::string::npos)
        << "the reason on the same line";
    // The log puts a prefix ending in " : " before the summary, and the status bar shows the text
    // without it. Searching backwards from position 0 then tests how the summary starts, leaving
    // open what follows the last bracket.
    const std::string summary = lines[3].substr(lines[3].find(" : ") + 3);
    EXPECT_EQ(summary.rfind(Sjis("書き出し 1 ページ、失敗 1 ページ、スキップ 1 サイト（"), 0), 0U)
        << summary;
    EXPECT_EQ(Form->StatusBar1->Message(), summary);

    ASSERT_EQ(Responder.Questions().size(), 3U);
    EXPECT_EQ(Responder.Questions()[1].Kind, TQuestionKind::FindingsBox);
    EXPECT_EQ(Responder.Questions()[2].Text,
              Sjis("1 ページの書き出しに失敗しました。\r\n\r\nログを表示しますか？"));
    EXPECT_EQ(Form->PageControl1->ActivePage(), Form->TabSheet2) << "the log, as asked";
}

// A stem the system cannot name pages with is refused in a box before anything is written; the
// rest run. Windows refuses more names than this system does, so a row says how each system takes
// the stem.
TEST_F(RunTest, AStemThePagesCannotBeNamedWithIsRefusedInABox) {
#ifdef _WIN32
    constexpr bool windows = true;
#else
    constexpr bool windows = false;
#endif
    // The page number is added to the stem before the name is judged: "com" gives com1.html, a
    // device name, while "com1" gives com11.html and runs. " .. " shows that blanks around the
    // stem are dropped first, since the box names "..".
    const struct {
        const char* Stem;
        // The box's text (UTF-8) where the stem is refused; empty where it runs.
        std::string OnWindows;
        std::string Elsewhere;
    } cases[] = {
        {"../up", "書き出しファイル名にフォルダの区切り (/ や \\) は使えません: ../up",
         "書き出しファイル名にフォルダの区切り (/ や \\) は使えません: ../up"},
        {" .. ", "書き出しファイル名を「.」や「..」にはできません: ..",
         "書き出しファイル名を「.」や「..」にはできません: .."},
        {"a*b",
         "書き出しファイル名に Windows でファイル名に使えない文字 (: * ? \" < > | や制御文字) "
         "は使えません: a*b",
         ""},
        {"a:b",
         "書き出しファイル名に Windows でファイル名に使えない文字 (: * ? \" < > | や制御文字) "
         "は使えません: a:b",
         ""},
        {"com",
         "書き出しファイル名では、ページのファイル名 (com1.html) が Windows "
         "のデバイス名になります: "
         "com",
         ""},
        {"nul.x",
         "書き出しファイル名では、ページのファイル名 (nul.x1.html) が Windows "
         "のデバイス名になります: "
         "nul.x",
         ""},
        {"com1", "", ""},
        {"console", "", ""},
    };
    // A list and templates the check has nothing to say of.
    Form->edSiteList->SetText(Sites(5));
    Form->edLinkTemplate->SetText("{$URL}");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stem);
        const std::string& refusal = windows ? c.OnWindows : c.Elsewhere;
        fs::remove_all(Folder() / "out");
        Form->edFileName->SetText(Sjis(c.Stem));
        Responder.QueueAnswer(TModalResult::Yes);
        Form->tbTombola->click();
        WaitForTheEnd();
        if (refusal.empty()) {
            ASSERT_EQ(Responder.Questions().size(), 1U);
            EXPECT_EQ(Written().size(), 5U);
            EXPECT_TRUE(fs::exists(Folder() / "out" / "0" / (std::string(c.Stem) + "1.html")));
        } else {
            // The first question is the one answered with Yes above, so the refusal comes after
            // the user has agreed to the run.
            ASSERT_EQ(Responder.Questions().size(), 2U);
            EXPECT_EQ(Responder.Questions()[1].Kind, TQuestionKind::ErrorBox);
            EXPECT_EQ(Cp932ToUtf8(Responder.Questions()[1].Text), refusal);
            EXPECT_FALSE(fs::exists(Folder() / "out"));
            EXPECT_EQ(Form->edLogs->Text(), "");
        }
        Responder.ClearQuestions();
        Form->edLogs->Clear();
    }
}

TEST_F(RunTest, AnEmptyListSaysSoAndWritesNothing) {
    // A list of nothing but blanks, tabs and line breaks counts as empty too. No answer is queued
    // because the error box comes in place of the usual question.
    for (const char* list : {"", "\r\n \r\n\t"}) {
        Form->edSiteList->SetText(list);
        Form->tbTombola->click();
        EXPECT_FALSE(Form->IsRunning());
        ASSERT_EQ(Responder.Questions().size(), 1U);
        EXPECT_EQ(Responder.Questions()[0].Kind, TQuestionKind::ErrorBox);
        EXPECT_EQ(Responder.Questions()[0].Text,
                  Sjis("サイトリストが空です。作成するサイトがありません。"));
        EXPECT_EQ(Form->edLogs->Text(), "");
        Responder.ClearQuestions();
    }
}

TEST_F(RunTest, EditsDuringARunDoNotChangeWhatItWrites) {
    const std::string sites = Sites(1500);
    Form->edSiteList->SetText(sites);
    Form->seLinkPages->SetValue(2);
    Form->Random().Seed(20261216);
    Responder.QueueAnswer(TModalResult::Yes);
    Form->tbTombola->click();
    // The edits below prove something only if they fall within the run. Had the run read the
    // editors as it went, they would show as a folder out/z, as other link texts or as five pages
    // a site.
    ASSERT_TRUE(Form->IsRunning());
    Form->edSiteList->SetText("z,http://z/,z,{$RunningFolder}out/z");
    Form->edLinkTemplate->SetText("changed");
    Form->seLinkPages->SetValue(5);
    WaitForTheEnd();
    const std::map<std::string, std::string> during = Written();
    ASSERT_EQ(during.size(), 3000U);

    fs::remove_all(Folder() / "out");
    Form->edSiteList->SetText(sites);
    Form->edLinkTemplate->SetText("{$Name}");
    Form->seLinkPages->SetValue(2);
    Form->Random().Seed(20261216);
    // The seed and inputs are the same as at the click above. GenerateAll has finished when it
    // returns, so the files are read without waiting, and both ways of running must draw the same
    // random links.
    Form->GenerateAll();
    EXPECT_TRUE(Written() == during) << "same seed, same bytes";
}

TEST_F(RunTest, ARunClearsTheOldPreviewAtItsStart) {
    Form->edSiteList->SetText(Sites(3000));
    Form->cbMemoryMode->SetChecked(true);
    Form->LinkSources()->SetValue("http://old/", "old page");
    Form->edLinkHTML->SetText("old page");
    Responder.QueueAnswer(TModalResult::Yes);
    Form->tbTombola->click();
    // Checked before any waiting, so the old page and its entry have to be gone by the time the
    // click returns, not just when the run ends.
    EXPECT_EQ(Form->edLinkHTML->Text(), "");
    EXPECT_EQ(Form->LinkSources()->IndexOfName("http://old/"), -1);
    WaitForTheEnd();
    EXPECT_EQ(Form->LinkSources()->Count(), 3000);
    EXPECT_EQ(Form->LinkSources()->IndexOfName("http://old/"), -1);
}

} // namespace
