/*
 * Checks that edits to templates, like edits to the document, are asked about before the window
 * closes or opens another set file, and that nothing is asked when nothing would be lost. The
 * tests put text in through the window's editors, trigger the action with a scripted answer, then
 * compare the questions asked, the editors, the in-memory library and the file on the disk. An
 * edited template shows as a star on the template tab, apart from the document's own caption.
 * Answers are queued before the action that uses them, and earlier questions are cleared first so
 * that counts cover that action alone.
 */
#include "form1_fixture.h"
#include "template_test_support.h"

#include "platform/cp932.h"
#include "text/light_strings.h"
#include "ui/controls.h"
#include "ui/editor.h"
#include "ui/file_dialogs.h"
#include "ui/spin_edit.h"
#include "ui/toolbar.h"

#include <QApplication>
#include <QMimeData>
#include <QUrl>
#include <filesystem>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

// Template edits are work the user can lose too: every way of losing them asks first, and an
// edit undone back to what was kept asks nothing.
class UnsavedWorkTest : public Form1Test {
protected:
    fs::path Folder() const { return fs::path(Dir.path().toStdString()); }
    fs::path PathOf(const std::string& name) const { return Folder() / name; }

    // Stores through the window's own controls, which leaves the text in the editor and the name
    // in the box. Typing in the editor afterwards therefore counts as an edit of that named
    // template.
    void StoreLink(const std::string& name, const std::string& text) {
        Form->edLinkTemplate->SetText(text);
        Form->cbLinkTempNames->SetText(name);
        Form->tbAddLinkTemp->click();
    }

    // A set file naming the link template L, written by the window and then left as it was.
    void WriteSetFileNamingL() {
        Form->edSiteList->SetText("s,http://s/,x,f");
        Form->cbLinkTempNames->SetText("L");
        ASSERT_TRUE(Form->SaveSetFile(PathOf("set.vqk")));
        // SetText changed the list, so its modified mark is taken off. Otherwise the document
        // would be named in the later question too, and the test could not tell that the template
        // alone set it off.
        Form->edSiteList->SetModified(false);
    }

    // Sends the window the events of a real drag: an enter, then a drop with the same data. The
    // events hold only a pointer to the data, so it has to outlive both. The final processEvents
    // lets work the drop has posted run before the caller looks at the result.
    void DropFile(const fs::path& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(PathToQString(path))});
        const QPoint at(10, 10);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Form.get(), &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Form.get(), &drop);
        QCoreApplication::processEvents();
    }

    std::string TemplateTab() const { return Form->TabSheet3->Caption(); }
};

// Runs four ways of losing the edit against three answers, twelve rounds in all. Cancel must leave
// everything as it was, No must go on and drop the edit, and Yes must store it and then go on.
TEST_F(UnsavedWorkTest, AnEditedTemplateIsAskedAboutWhereverItWouldBeLost) {
    enum class Action { Close, Open, Drop, Recent };
    const std::map<TModalResult, const char*> answers = {{TModalResult::Cancel, "cancel"},
                                                         {TModalResult::No, "discard"},
                                                         {TModalResult::Yes, "save"}};
    for (const Action action : {Action::Close, Action::Open, Action::Drop, Action::Recent}) {
        for (const auto& [answer, answerName] : answers) {
            SCOPED_TRACE(std::to_string(static_cast<int>(action)) + " " + answerName);
            // Each round needs a library that holds only the old text. A Yes in the round before
            // has written the edited one to this file.
            fs::remove(Folder() / "vqkTemplate.tmpl");
            Form = std::make_unique<TForm1>();
            Form->Startup();
            ShowForm();
            StoreLink("L", "old {$Name}");
            WriteSetFileNamingL();
            Form->RecentFiles().Add(PathOf("set.vqk"));
            // The keys land in front of the stored text, so "old {$Name}" becomes "new old
            // {$Name}". Only the template is touched, as the two checks below make sure before the
            // action starts.
            QTest::keyClicks(Form->edLinkTemplate, "new ");
            ASSERT_EQ(TemplateTab(), Sjis("*テンプレート"));
            ASSERT_EQ(Form->Caption(), Sjis("無題 - Vellumo - Quastor 4号"))
                << "a template edit is not the document's";
            Responder.ClearQuestions();

            Responder.QueueAnswer(answer);
            bool closed = false;
            switch (action) {
            case Action::Close:
                closed = Form->close();
                break;
            case Action::Open:
                Responder.QueueFileName(PathOf("set.vqk"));
                Form->tbOpenFile->click();
                break;
            case Action::Drop:
                DropFile(PathOf("set.vqk"));
                break;
            case Action::Recent:
                Form->OpenRecentFile(PathOf("set.vqk"));
                break;
            }
            // Only boxes offering to save changes are counted, so a box of another kind raised
            // along the way does not upset the check.
            std::vector<std::string> boxes;
            for (const TQuestion& q : Responder.Questions()) {
                if (q.Kind == TQuestionKind::SaveChangesBox) {
                    boxes.push_back(q.Text);
                }
            }
            ASSERT_EQ(boxes.size(), 1U) << "one question, naming what would be lost";
            EXPECT_EQ(boxes[0],
                      Sjis("次の変更は保存されていません。\r\n\r\n・リンクテンプレート「L」"
                           "\r\n\r\n変更内容を保存しますか？"));

            const std::string edited = "new old {$Name}";
            const bool goesOn = answer != TModalResult::Cancel;
            const bool stored = answer == TModalResult::Yes;
            // The library in memory takes the edited text on Yes alone. This is checked for every
            // action, the cancelled ones included.
            EXPECT_EQ(Form->LinkTemplates()->GetValue("L"), stored ? edited : "old {$Name}");
            if (action == Action::Close) {
                EXPECT_EQ(closed, goesOn);
                if (goesOn) {
                    // Searching for the whole edited text tells the two outcomes apart: after No
                    // the file may hold "old {$Name}", but never with "new " in front.
                    EXPECT_EQ(ReadBytes(Folder() / "vqkTemplate.tmpl").find(edited) !=
                                  std::string::npos,
                              stored)
                        << "the library on the disk has the text exactly when it was kept";
                }
            } else if (goesOn) {
                // The set file names template L, so opening it fills the editor with L's text from
                // the library. After No that is the old text, and after Yes the edited one, which
                // must have been stored before the file was opened.
                EXPECT_EQ(Form->Document().FileName(), PathOf("set.vqk"));
                EXPECT_EQ(Form->edLinkTemplate->Text(), stored ? edited : "old {$Name}");
                EXPECT_EQ(TemplateTab(), Sjis("テンプレート")) << "the library holds the text";
            }
            if (!goesOn) {
                EXPECT_EQ(Form->edLinkTemplate->Text(), edited);
                EXPECT_EQ(Form->Document().FileName(), "") << "nothing opened";
            }
            Responder.ClearQuestions();
        }
    }
}

// All unsaved work goes into a single question: the untitled document first, then link template L
// by its name, then the page template, marked as having no name. Cancel keeps all three edits, so
// the second close below meets the same state.
TEST_F(UnsavedWorkTest, OneQuestionNamesTheDocumentAndEveryEditedTemplate) {
    ShowForm();
    StoreLink("L", "link");
    QTest::keyClicks(Form->edLinkTemplate, "x");
    QTest::keyClicks(Form->edPageTemplate, "typed, never named");
    QTest::keyClicks(Form->edSiteList, "a,http://a/,x,f");
    Responder.QueueAnswer(TModalResult::Cancel);
    EXPECT_FALSE(Form->close());
    ASSERT_EQ(Responder.Questions().size(), 1U);
    EXPECT_EQ(Responder.Questions()[0].Text,
              Sjis("次の変更は保存されていません。\r\n\r\n・「無題」\r\n・リンクテンプレート「L」"
                   "\r\n・ページテンプレート（名前なし）\r\n\r\n変更内容を保存しますか？"));
    Responder.ClearQuestions();

    // Saving a template without a name cannot keep it: the close stops and says why, so the
    // default answer loses nothing.
    Responder.QueueAnswer(TModalResult::Yes);
    EXPECT_FALSE(Form->close());
    // The first box is the question answered with Yes, the second the error that stops the save.
    // The typed page text must still be in the editor afterwards.
    ASSERT_EQ(Responder.Questions().size(), 2U);
    EXPECT_EQ(Responder.Questions()[1].Kind, TQuestionKind::ErrorBox);
    EXPECT_EQ(Responder.Questions()[1].Text, Sjis("ページテンプレート名が設定されていません"));
    EXPECT_EQ(Form->edPageTemplate->Text(), "typed, never named");
}

// A plain text list names no template, so opening it replaces only the site list. The edited
// "xlink" stays in the editor and is not lost, which is why no question may come up.
TEST_F(UnsavedWorkTest, APlainListLeavesTheTemplatesAloneAndDoesNotAskAboutThem) {
    ShowForm();
    WriteBytes(Folder() / "list.txt", "t,http://t/,x,f");
    StoreLink("L", "link");
    QTest::keyClicks(Form->edLinkTemplate, "x");
    Responder.QueueFileName(PathOf("list.txt"));
    Form->tbOpenFile->click();
    EXPECT_EQ(Form->edSiteList->Text(), "t,http://t/,x,f");
    EXPECT_EQ(Form->edLinkTemplate->Text(), "xlink");
    for (const TQuestion& q : Responder.Questions()) {
        EXPECT_NE(q.Kind, TQuestionKind::SaveChangesBox) << q.Text;
    }
}

// Unsaved means different from the kept text, not merely touched. The test types, undoes, redoes
// and undoes again in both the document's list and the link template, and expects the marks to
// follow each time.
TEST_F(UnsavedWorkTest, UndoingBackToTheKeptTextLeavesNothingUnsaved) {
    ShowForm();
    StoreLink("L", "link");
    Form->edSiteList->SetText("a,http://a/,x,f");
    Form->SaveDialog1->SetFileName(PathOf("doc.txt"));
    ASSERT_TRUE(Form->SaveDocument());
    const std::string saved = Sjis("doc.txt - Vellumo - Quastor 4号");
    ASSERT_EQ(Form->Caption(), saved);

    for (TEditor* editor : {Form->edSiteList, Form->edLinkTemplate}) {
        SCOPED_TRACE(editor->objectName().toStdString());
        editor->setFocus();
        QTest::keyClicks(editor, "zz");
        // The loop covers both editors, and each has its own mark: the list changes the window
        // caption, the template puts a star on the tab. Either one will do here.
        EXPECT_TRUE(Form->Caption() != saved || TemplateTab() == Sjis("*テンプレート"));
        // Two keys were typed, so undo is called twice to get back to the kept text.
        editor->Undo();
        editor->Undo();
        EXPECT_FALSE(editor->ChangedSinceSaved()) << editor->Text() << editor->CanUndo();
        EXPECT_EQ(Form->Caption(), saved);
        EXPECT_EQ(TemplateTab(), Sjis("テンプレート"));
        // And a redo is an edit again.
        editor->Redo();
        EXPECT_TRUE(Form->Caption() != saved || TemplateTab() == Sjis("*テンプレート"));
        // Takes the redo back, so that each editor ends on its kept text and the close after the
        // loop has nothing to ask about.
        editor->Undo();
    }
    Responder.ClearQuestions();
    EXPECT_TRUE(Form->close());
    EXPECT_TRUE(Responder.Questions().empty()) << "nothing left to ask about";
}

// A close during a run may stop it only once the user has agreed to close. The first close is
// cancelled and the run must reach its end; the second is answered No, which closes the window and
// ends the run.
TEST_F(UnsavedWorkTest, AClosedCancelledDuringARunLeavesTheRunGoing) {
    ShowForm();
    Form->edLinkTemplate->SetText("{$Name}");
    Form->edPageTemplate->SetText("[{$Links}]");
    // With the marks off both templates, the site list set below is what remains unsaved and makes
    // the close ask.
    Form->edLinkTemplate->SetModified(false);
    Form->edPageTemplate->SetModified(false);
    std::string list;
    // The list has to be long enough for the run to be still going when close() is called. With
    // two pages per site, 3000 sites give the 6000 pages looked for in the log.
    for (int i = 0; i < 3000; ++i) {
        const std::string n = std::to_string(i);
        list += "s" + n + ",http://s" + n + ".jp/,x,{$RunningFolder}out/" + n + "\r\n";
    }
    Form->edSiteList->SetText(list);
    Form->seLinkPages->SetValue(2);
    Responder.QueueAnswer(TModalResult::Yes);
    Form->tbTombola->click();
    ASSERT_TRUE(Form->IsRunning());

    Responder.ClearQuestions();
    Responder.QueueAnswer(TModalResult::Cancel);
    EXPECT_FALSE(Form->close());
    ASSERT_EQ(Responder.Questions().size(), 1U);
    EXPECT_EQ(Responder.Questions()[0].Kind, TQuestionKind::SaveChangesBox);
    // The wait keeps the event loop turning, so the run can go on, and gives up after 120000 ms,
    // that is two minutes.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Form->IsRunning(); }, 120000));
    const std::string log = Form->edLogs->Text();
    EXPECT_EQ(log.find(Sjis("中止しました")), std::string::npos) << "the run went to its end";
    EXPECT_NE(log.find(Sjis("書き出し 6000 ページ")), std::string::npos);

    // Answered so that the window closes, a close stops the run it finds.
    Responder.QueueAnswer(TModalResult::Yes);
    Form->tbTombola->click();
    ASSERT_TRUE(Form->IsRunning());
    Responder.QueueAnswer(TModalResult::No);
    EXPECT_TRUE(Form->close());
    // Checked straight after close() with no wait between, so the run must have ended by the time
    // the close returns.
    EXPECT_FALSE(Form->IsRunning());
}

} // namespace
