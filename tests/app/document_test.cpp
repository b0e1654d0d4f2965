/*
 * Drives the main window through its own controls and checks which document it holds, what its
 * title shows and what it asks. A test queues its answers and file names in Responder first, acts
 * on Form, then compares the recorded questions, the editors and the files in the test folder.
 * Recorded questions pile up until ClearQuestions, so a check by index or of a whole list of kinds
 * depends on where the log was last cleared. Unused answers stay queued too and go to the next box
 * that asks.
 */
#include "form1_fixture.h"

#include "template_test_support.h"
#include "ui/message_boxes.h"

#include "app/recent_files.h"
#include "platform/cp932.h"
#include "text/light_strings.h"
#include "ui/controls.h"
#include "ui/editor.h"
#include "ui/file_dialogs.h"
#include "ui/spin_edit.h"
#include "ui/toolbar.h"

#include <QApplication>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A saved set file must begin with this marker; the test for it uses rfind with position 0, which
// matches at the very start or not at all.
const std::string SetKey = "<!--\t\t@__ZT_ID_CODE_BLOCK_TAG__@\t\t-->";

class DocumentTest : public Form1Test {
protected:
    fs::path Folder() const { return fs::path(Dir.path().toStdString()); }
    fs::path PathOf(const std::string& name) const { return Folder() / name; }
    // The mark for unsaved changes is part of the name a caller passes, as in Title("*doc.vqk").
    std::string Title(const std::string& name) const {
        return name + Sjis(" - Vellumo - Quastor 4号");
    }
    // A recent-files menu entry: its number as the accelerator, then the path.
    QString Entry(int number, const std::string& name) const {
        // The path is filled in last, so a percent sign in the folder's name is not taken for a
        // placeholder. Entry(1, "list9.txt") gives "&1 " followed by the full path.
        return QStringLiteral("&%1 %2").arg(number).arg(PathToQString(PathOf(name)));
    }

    // The kinds of the questions since the last ClearQuestions, in the order they were asked;
    // comparing the whole list also proves that nothing else was asked.
    std::vector<TQuestionKind> Kinds() const {
        std::vector<TQuestionKind> kinds;
        for (const TQuestion& q : Responder.Questions()) {
            kinds.push_back(q.Kind);
        }
        return kinds;
    }

    // A drag from a file manager, entered, moved over and dropped on the widget as Qt delivers
    // it, then the event loop run so that the drop is handled.
    static void DropOn(QWidget* target, const QMimeData& data) {
        const QPoint at(10, 10);
        // sendEvent delivers at once and takes no ownership, so the events can live on the stack.
        // The mime data belongs to the caller and stays alive until the event loop has run below.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        QCoreApplication::processEvents();
    }

    void DropFile(QWidget* target, const fs::path& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(PathToQString(path))});
        // File managers offer the address as text too; that text must not reach an editor.
        data.setText(QUrl::fromLocalFile(PathToQString(path)).toString());
        DropOn(target, data);
    }

    // A set file saved from the window: it is then the current, unmodified document.
    void SaveAsDocument(const std::string& name, const std::string& sites) {
        Form->edSiteList->SetText(sites);
        Form->SaveDialog1->SetFileName(PathOf(name));
        ASSERT_TRUE(Form->SaveDocument());
        // Drops whatever the save itself asked, so that the first question of the test proper has
        // index 0.
        Responder.ClearQuestions();
    }
};

TEST_F(DocumentTest, FilesDroppedOnAnyEditorOpenAndInsertNoText) {
    WriteBytes(Folder() / "list.txt", "t,http://t/,x,f");
    Form->edSiteList->SetText("s,http://s/,y,g");
    // The set file stores the site list as it stands at this moment, which is why opening it below
    // must bring back the "s" line and not the "t" line of list.txt.
    ASSERT_TRUE(Form->SaveSetFile(PathOf("set.vqk")));
    Form->edSiteList->SetModified(false);
    for (TEditor* editor : {Form->edSiteList, Form->edLinkTemplate, Form->edPageTemplate,
                            Form->edLinkHTML, Form->edLogs}) {
        for (const auto& [name, sites] :
             {std::pair<std::string, std::string>{"list.txt", "t,http://t/,x,f"},
              {"set.vqk", "s,http://s/,y,g"}}) {
            SCOPED_TRACE(editor->objectName().toStdString() + " <- " + name);
            // The site list gets a text that neither file holds, so a drop that opens nothing is
            // noticed; the other editors start empty, so an inserted address would show.
            editor->SetText(editor == Form->edSiteList ? "before" : "");
            // Without this the replaced text could count as an unsaved edit, and the drop would
            // ask about it instead of opening the file straight away.
            Form->edSiteList->SetModified(false);
            DropFile(editor->viewport(), PathOf(name));
            EXPECT_TRUE(Responder.Questions().empty());
            EXPECT_EQ(Form->edSiteList->Text(), sites);
            EXPECT_EQ(Form->Document().FileName(), PathOf(name));
            EXPECT_EQ(Form->Caption(), Title(name));
            // A plain list brings the site list alone, so any text in another editor could come
            // just from the drop. A set file is left out of this check because it stores more than
            // the list.
            if (editor != Form->edSiteList && name == "list.txt") {
                EXPECT_EQ(editor->Text(), "") << "no address typed into the editor";
            }
        }
    }
}

// The counterpart of the test above: the data holds text and no URL, so the editor must take it as
// an ordinary text drop, and the empty file name shows that no document was opened.
TEST_F(DocumentTest, TextDraggedOntoAnEditorIsStillInserted) {
    Form->edLogs->SetText("");
    QMimeData data;
    data.setText(QStringLiteral("moved"));
    DropOn(Form->edLogs->viewport(), data);
    EXPECT_EQ(Form->edLogs->Text(), "moved");
    EXPECT_EQ(Form->Document().FileName(), "");
}

// Runs each of three actions against each of four answers, twelve rounds in all. Discard and Save
// let the action go on; Cancel and a save that fails must leave the editor, the title and the file
// as they were.
TEST_F(DocumentTest, UnsavedEditsAreAskedAboutBeforeAnythingLosesThem) {
    WriteBytes(Folder() / "other.txt", "o,http://o/,z,h");
    enum class Action { Close, Open, Drop };
    enum class Answer { Cancel, Discard, Save, FailingSave };
    for (const Action action : {Action::Close, Action::Open, Action::Drop}) {
        for (const Answer answer :
             {Answer::Cancel, Answer::Discard, Answer::Save, Answer::FailingSave}) {
            // The tens digit is the action and the ones digit the answer: 23 is a drop whose save
            // fails.
            SCOPED_TRACE(static_cast<int>(action) * 10 + static_cast<int>(answer));
            // Each round needs a window of its own, since a Close round may have closed the one
            // before it.
            Form = std::make_unique<TForm1>();
            Form->Startup();
            ShowForm();
            SaveAsDocument("doc.vqk", "saved,http://d/,x,f");
            const std::string stored = ReadBytes(Folder() / "doc.vqk");
            Form->edSiteList->SetText("edited,http://d/,x,f");
            ASSERT_EQ(Form->Caption(), Title("*doc.vqk"));

            // FailingSave answers Yes just as Save does; what sets it apart is the unwritable
            // folder below.
            Responder.QueueAnswer(answer == Answer::Cancel    ? TModalResult::Cancel
                                  : answer == Answer::Discard ? TModalResult::No
                                                              : TModalResult::Yes);
            bool closed = false;
            {
                // The optional creates the guard for the failing round alone, and the block ends
                // it before the files are read back and before the next round saves doc.vqk again.
                std::optional<TUnwritableFolder> readOnly;
                if (answer == Answer::FailingSave) {
                    readOnly.emplace(Folder());
                }
                switch (action) {
                case Action::Close:
                    closed = Form->close();
                    break;
                case Action::Open:
                    // A round that stops at the save question leaves this name in the queue. Later
                    // rounds queue the same path, so whichever entry they take leads to the same
                    // file.
                    Responder.QueueFileName(PathOf("other.txt"));
                    Form->tbOpenFile->click();
                    break;
                case Action::Drop:
                    DropFile(Form.get(), PathOf("other.txt"));
                    break;
                }
            }
            ASSERT_FALSE(Responder.Questions().empty());
            const TQuestion& asked = Responder.Questions()[0];
            EXPECT_EQ(asked.Kind, TQuestionKind::SaveChangesBox);
            // The text carries FileNameMark in place of the name; the name itself travels in
            // FileNames, here without its folder, so it need not be expressible in CP932.
            EXPECT_EQ(asked.Text,
                      Sjis("「") + FileNameMark +
                          Sjis("」は変更されています。\r\n\r\n変更内容を保存しますか？"));
            EXPECT_EQ(asked.FileNames, TFileNames{"doc.vqk"});
            EXPECT_EQ(asked.Buttons,
                      (std::vector<std::string>{Sjis("保存(&S)"), Sjis("保存しない(&N)"),
                                                Sjis("キャンセル")}));

            const bool goesOn = answer == Answer::Discard || answer == Answer::Save;
            const bool saved = answer == Answer::Save;
            // The edited line may reach the disk in the Save round alone. In the other three the
            // file must also match its earlier bytes exactly, so a failed save may not leave it
            // cut short or rewritten.
            EXPECT_EQ(ReadBytes(Folder() / "doc.vqk").find("edited") != std::string::npos, saved);
            if (!saved) {
                EXPECT_EQ(ReadBytes(Folder() / "doc.vqk"), stored);
            }
            if (answer == Answer::FailingSave) {
                // The save question is at index 0 and the error follows it; at() throws when there
                // is no second question, where operator[] would read past the end.
                EXPECT_EQ(Kinds().at(1), TQuestionKind::ErrorBox) << "the failure is told";
            }
            if (action == Action::Close) {
                EXPECT_EQ(closed, goesOn);
            } else if (goesOn) {
                EXPECT_EQ(Form->edSiteList->Text(), "o,http://o/,z,h");
                EXPECT_EQ(Form->Caption(), Title("other.txt"));
            }
            if (!goesOn) {
                EXPECT_EQ(Form->edSiteList->Text(), "edited,http://d/,x,f");
                EXPECT_EQ(Form->Caption(), Title("*doc.vqk"));
                // The name kept by the save dialog must not have moved on to other.txt, or the
                // next save could land in the wrong file.
                EXPECT_EQ(Form->SaveDialog1->FileName(), PathOf("doc.vqk"));
                EXPECT_NE(Kinds().back(), TQuestionKind::OpenDialog) << "nothing opened";
            }
            Responder.ClearQuestions();
        }
    }
}

// One window goes through the states untitled, set file and plain list. The log is never cleared
// on the way, so the list of kinds at the end covers the whole test.
TEST_F(DocumentTest, TheTitleFollowsEditsSavesAndOpens) {
    EXPECT_EQ(Form->Caption(), Title(Sjis("無題")));
    // Until it is saved, the settings live on in the settings file: only the list can be lost.
    Form->seLinkCounts->SetValue(7);
    EXPECT_EQ(Form->Caption(), Title(Sjis("無題")));
    Form->edSiteList->SetText("a,http://a/,x,f");
    EXPECT_EQ(Form->Caption(), Title(Sjis("*無題")));

    // A name typed without extension, with the first (set file) type chosen, is a set file.
    Responder.QueueFileName(PathOf("myset"));
    Form->tbVQKSaveAs->click();
    ASSERT_TRUE(fs::exists(Folder() / "myset.vqk"));
    EXPECT_FALSE(fs::exists(Folder() / "myset"));
    EXPECT_EQ(ReadBytes(Folder() / "myset.vqk").rfind(SetKey, 0), 0U) << "a set file";
    // The count set while the document was still untitled did not mark the title, yet it must be
    // written into the set file.
    EXPECT_NE(ReadBytes(Folder() / "myset.vqk").find("LinkCounts=7"), std::string::npos);
    EXPECT_EQ(Form->Caption(), Title("myset.vqk"));
    EXPECT_EQ(Form->StatusBar1->Message(), Sjis("保存しました：myset.vqk"));

    // A set file keeps the settings: changing one marks it, changing it back clears the mark.
    Form->seLinkCounts->SetValue(8);
    EXPECT_EQ(Form->Caption(), Title("*myset.vqk"));
    Form->seLinkCounts->SetValue(7);
    EXPECT_EQ(Form->Caption(), Title("myset.vqk"));
    Form->cbLinkTempNames->SetText("other");
    EXPECT_EQ(Form->Caption(), Title("*myset.vqk"));
    // No file name is queued for this save: the document already has one. The final list of kinds,
    // with a single SaveDialog, confirms that no dialog opened.
    Form->tbVQKSave->click();
    EXPECT_EQ(Form->Caption(), Title("myset.vqk"));

    // A plain list keeps the list alone.
    WriteBytes(Folder() / "list.txt", "b,http://b/,y,g");
    Responder.QueueFileName(PathOf("list.txt"));
    Form->tbOpenFile->click();
    EXPECT_EQ(Form->Caption(), Title("list.txt"));
    // Both are settings, which a plain list cannot store, so changing them must not mark the
    // title; the edit of the site list further down must.
    Form->edFileName->SetText("stem");
    Form->cbMemoryMode->SetChecked(true);
    EXPECT_EQ(Form->Caption(), Title("list.txt"));
    Form->edSiteList->SetText("c,http://c/,z,h");
    EXPECT_EQ(Form->Caption(), Title("*list.txt"));
    EXPECT_EQ(Kinds(),
              (std::vector<TQuestionKind>{TQuestionKind::SaveDialog, TQuestionKind::OpenDialog}));
}

TEST_F(DocumentTest, AFailedSaveAsLeavesTheDocumentWhereItWas) {
    SaveAsDocument("doc.vqk", "a,http://a/,x,f");
    Form->edSiteList->SetText("b,http://b/,x,f");
    fs::create_directory(Folder() / "sub");
    {
        // The guard covers the subfolder alone and lasts just for this block; doc.vqk lies in the
        // folder above and is not affected.
        const TUnwritableFolder readOnly(Folder() / "sub");
        Responder.QueueFileName(PathOf("sub/new.vqk"));
        EXPECT_FALSE(Form->SaveDocumentAs());
    }
    EXPECT_EQ(Kinds(),
              (std::vector<TQuestionKind>{TQuestionKind::SaveDialog, TQuestionKind::ErrorBox}));
    EXPECT_EQ(Form->SaveDialog1->FileName(), PathOf("doc.vqk"));
    EXPECT_EQ(Form->Caption(), Title("*doc.vqk"));
    // The message is still the one from the first save, so the failed attempt reported no success.
    EXPECT_EQ(Form->StatusBar1->Message(), Sjis("保存しました：doc.vqk"));
}

TEST_F(DocumentTest, ChoosingATemplateFromTheListShowsIt) {
    // Adds A and then B through the window. The template added last is the shown one, so the Up
    // key below moves from B to A.
    for (const auto& [name, text] :
         {std::pair<const char*, const char*>{"A", "<a>{$URL}</a>"}, {"B", "<b>{$Name}</b>"}}) {
        Form->cbLinkTempNames->SetText(name);
        Form->edLinkTemplate->SetText(text);
        Form->tbAddLinkTemp->click();
    }
    ASSERT_EQ(Form->LinkTempName(), "B");
    ShowForm();
    Form->cbLinkTempNames->setFocus();
    QTest::keyClick(Form->cbLinkTempNames, Qt::Key_Up);
    EXPECT_EQ(Form->LinkTempName(), "A");
    EXPECT_EQ(Form->edLinkTemplate->Text(), "<a>{$URL}</a>");
    EXPECT_TRUE(Responder.Questions().empty());

    // With edits, the display question comes first; declined, the list names the shown one.
    Form->edLinkTemplate->SetText("edited");
    Responder.QueueAnswer(TModalResult::No);
    QTest::keyClick(Form->cbLinkTempNames, Qt::Key_Down);
    ASSERT_EQ(Kinds(), std::vector<TQuestionKind>{TQuestionKind::ConfirmBox});
    EXPECT_EQ(Responder.Questions()[0].Text, Sjis("現在編集中ですが、編集内容を破棄しますか？"));
    // The key had already moved the list to B, so declining has to set it back to A; otherwise the
    // list would name one template while the editor shows another.
    EXPECT_EQ(Form->cbLinkTempNames->Text(), "A");
    EXPECT_EQ(Form->edLinkTemplate->Text(), "edited");

    // Nothing is queued this time, so a question gets its default answer, and with that answer the
    // edits are given up and B is shown.
    QTest::keyClick(Form->cbLinkTempNames, Qt::Key_Down);
    EXPECT_EQ(Form->LinkTempName(), "B");
    EXPECT_EQ(Form->edLinkTemplate->Text(), "<b>{$Name}</b>");
}

// Each template pair runs twice, once stopped and once continued at the findings box. A link
// template of blanks and line breaks counts as empty, and when both templates are empty the page
// error is the one row reported.
TEST_F(DocumentTest, EmptyTemplatesAreConfirmedBeforeARun) {
    const struct {
        const char* link;
        const char* page;
        const char* row; // "" for none
    } cases[] = {
        {"", "<ul>{$LINKS}</ul>",
         "-\t警告\tリンクテンプレートが空です。ページの {$Links} は空になります"},
        {" \r\n", "{$Links}",
         "-\t警告\tリンクテンプレートが空です。ページの {$Links} は空になります"},
        {"<a>{$URL}</a>", "\r\n",
         "-\tエラー\tページテンプレートが空です。空のページが書き出されます"},
        {"", "", "-\tエラー\tページテンプレートが空です。空のページが書き出されます"},
        {"<a>{$URL}</a>", "{$Links}", ""},
    };
    Form->edSiteList->SetText("a,http://a/,x,f\r\nb,http://b/,y,g");
    Form->seLinkCounts->SetValue(1);
    Form->cbMemoryMode->SetChecked(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        for (const bool goOn : {false, true}) {
            Form->edLinkTemplate->SetText(c.link);
            Form->edPageTemplate->SetText(c.page);
            // Results of the round before would otherwise be added to the count checked below.
            Form->LinkSources()->Clear();
            const bool asked = *c.row != '\0';
            // The first Yes confirms the run itself; the second answer is queued only when a
            // findings box will come, since a spare one would be taken by the next round's first
            // question.
            Responder.QueueAnswer(TModalResult::Yes);
            if (asked) {
                Responder.QueueAnswer(goOn ? TModalResult::Yes : TModalResult::No);
            }
            RunToEnd();
            ASSERT_EQ(Responder.Questions().size(), asked ? 2U : 1U);
            if (asked) {
                const TQuestion& question = Responder.Questions()[1];
                EXPECT_EQ(question.Kind, TQuestionKind::FindingsBox);
                EXPECT_EQ(question.Rows, std::vector<std::string>{Sjis(c.row)});
            }
            // Two sites with a link count of 1 make two pages, one per site. A run stopped at the
            // findings box must make none; the pair without findings makes two in both passes.
            EXPECT_EQ(Form->LinkSources()->Count(), !asked || goOn ? 2 : 0);
            Responder.ClearQuestions();
        }
    }
}

TEST_F(DocumentTest, TheCheckBeforeARunListsFindingsAndGoesToALine) {
    Form->edSiteList->SetText("a,http://a/,x,{$RunningFolder}out/a\r\n"
                              "b,http://b/,y,{$RunningFolder}out/a\r\n"
                              "c,http://c/,z,{$RunningFolder}out/c");
    Form->edLinkTemplate->SetText("<a href=\"{$URL}\">{$Name}</a>");
    Form->edPageTemplate->SetText("{$Links}");
    Form->seLinkCounts->SetValue(2);
    // A stem that would leave the folders is refused before anything else.
    Form->edFileName->SetText("../up");
    // The Yes starts the run; the bad stem then brings an error box and no findings box, as the
    // list of kinds shows.
    Responder.QueueAnswer(TModalResult::Yes);
    Form->tbTombola->click();
    ASSERT_EQ(Kinds(),
              (std::vector<TQuestionKind>{TQuestionKind::ConfirmBox, TQuestionKind::ErrorBox}));
    EXPECT_FALSE(Form->IsRunning());
    Responder.ClearQuestions();

    // Two sites write the same files: an error, so the box starts on stop.
    Form->edFileName->SetText("link");
    // Starting from another page makes the jump visible: the chosen finding must bring TabSheet1,
    // with the site list, to the front.
    Form->PageControl1->SetActivePage(Form->TabSheet2);
    Responder.QueueAnswer(TModalResult::Yes);
    Responder.QueueChosenRow(0);
    Form->tbTombola->click();
    ASSERT_EQ(Kinds(),
              (std::vector<TQuestionKind>{TQuestionKind::ConfirmBox, TQuestionKind::FindingsBox}));
    const TQuestion& box = Responder.Questions()[1];
    EXPECT_EQ(box.DefaultButton, Sjis("中止(&N)"));
    ASSERT_FALSE(box.Rows.empty());
    // A row starts with its line number, a tab and the severity, so this prefix checks both
    // without fixing the wording of the message.
    EXPECT_EQ(box.Rows[0].rfind(Sjis("2\tエラー\t"), 0), 0U) << box.Rows[0];
    EXPECT_FALSE(Form->IsRunning());
    EXPECT_FALSE(fs::exists(Folder() / "out"));
    EXPECT_EQ(Form->PageControl1->ActivePage(), Form->TabSheet1);
    EXPECT_EQ(Form->edSiteList->textCursor().blockNumber(), 1) << "the caret on line 2";
}

// Opens the same UTF-8 list with and without a byte-order mark. The emoji has no CP932 form and
// becomes "?", and the note must name its line. Because the text in the editor now differs from
// the file, the title carries the mark at once.
TEST_F(DocumentTest, AUtf8ListIsConvertedOnOpeningAndCountsAsChanged) {
    const std::string utf8 = "\xE3\x82\xB5\xE3\x82\xA4\xE3\x83\x88,http://a/,x,f\r\n"
                             "b,http://b/,\xF0\x9F\x98\x80,g\r\n";
    for (const std::string& bom : {std::string(), std::string("\xEF\xBB\xBF")}) {
        SCOPED_TRACE(bom.empty() ? "plain" : "with a byte-order mark");
        WriteBytes(Folder() / "utf8.txt", bom + utf8);
        // Meant for the save question: the list converted in the round before counts as changed,
        // so opening the next file asks about it first.
        Responder.QueueAnswer(TModalResult::No);
        Responder.QueueFileName(PathOf("utf8.txt"));
        Form->tbOpenFile->click();
        EXPECT_EQ(Form->edSiteList->Text(), Sjis("サイト,http://a/,x,f\r\nb,http://b/,?,g\r\n"));
        ASSERT_EQ(Kinds().back(), TQuestionKind::PlainBox);
        const std::string& note = Responder.Questions().back().Text;
        EXPECT_NE(note.find(Sjis("CP932 に変換して読み込みました")), std::string::npos);
        EXPECT_NE(note.find(Sjis("「?」にした行: 2")), std::string::npos) << "the emoji's line";
        EXPECT_EQ(Form->Caption(), Title("*utf8.txt"));
        Responder.ClearQuestions();
    }
    // A CP932 list of the same sites is taken as it is, quietly.
    WriteBytes(Folder() / "sjis.txt", Sjis("サイト,http://a/,x,f\r\n"));
    Responder.QueueAnswer(TModalResult::No);
    Responder.QueueFileName(PathOf("sjis.txt"));
    Form->tbOpenFile->click();
    // The save question belongs to the converted list still open; no PlainBox follows, so this
    // file was read without a note.
    EXPECT_EQ(Kinds(), (std::vector<TQuestionKind>{TQuestionKind::SaveChangesBox,
                                                   TQuestionKind::OpenDialog}));
    EXPECT_EQ(Form->Caption(), Title("sjis.txt"));
}

TEST_F(DocumentTest, EveryShortcutRunsItsCommand) {
    ShowForm();
    Form->activateWindow();
    // Qt runs window shortcuts only in the active window, so the keys must wait for the activation
    // to arrive.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    // A list as just opened: nothing to ask about before the open dialog.
    Form->edSiteList->SetText("a,http://a/,x,f");
    Form->edSiteList->SetModified(false);
    Form->edSiteList->setFocus();
    const struct {
        QKeyCombination keys;
        TQuestionKind asked;
    } cases[] = {
        {Qt::CTRL | Qt::Key_O, TQuestionKind::OpenDialog},
        {Qt::CTRL | Qt::Key_S, TQuestionKind::SaveDialog},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_S, TQuestionKind::SaveDialog},
        {QKeyCombination(Qt::Key_F5), TQuestionKind::ConfirmBox},
        {QKeyCombination(Qt::Key_F1), TQuestionKind::PlainBox},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(c.keys).toString().toStdString());
        // The No keeps F5 from starting a run. The file dialogs do not take it: they read the
        // queue of file names, which is empty, and so are cancelled. The answers they leave behind
        // are also No, so F5 is declined whichever one it gets.
        Responder.QueueAnswer(TModalResult::No);
        QTest::keyClick(Form->edSiteList, c.keys.key(), c.keys.keyboardModifiers());
        ASSERT_EQ(Kinds(), std::vector<TQuestionKind>{c.asked});
        Responder.ClearQuestions();
    }
    EXPECT_EQ(Form->edSiteList->Text(), "a,http://a/,x,f") << "no key reached the text";
    QTest::keyClick(Form->edSiteList, Qt::Key_Tab, Qt::ControlModifier);
    // The pages do not follow the numbers in their names: TabSheet3 comes right after TabSheet1,
    // and TabSheet2 is the last.
    EXPECT_EQ(Form->PageControl1->ActivePage(), Form->TabSheet3);
    // The site list lies on the page just left, so the key goes to the page that is now in front.
    QTest::keyClick(Form->PageControl1->ActivePage(), Qt::Key_Backtab,
                    Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Form->PageControl1->ActivePage(), Form->TabSheet1);
    QTest::keyClick(Form->edSiteList, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Form->PageControl1->ActivePage(), Form->TabSheet2) << "round to the last page";
}

TEST_F(DocumentTest, TheRecentFilesMenuListsOrdersAndDropsEntries) {
    std::vector<std::string> names;
    // Ten files against a menu of eight: list0 and list1 must fall off the end.
    for (int i = 0; i < 10; ++i) {
        names.push_back(std::string("list").append(std::to_string(i)).append(".txt"));
        WriteBytes(Folder() / names.back(), std::string("s").append(std::to_string(i)));
        Responder.QueueFileName(PathOf(names.back()));
        Form->tbOpenFile->click();
    }
    // Rebuilds the menu and returns the text and enabled state of each entry, leaving out
    // separators, so indexes into the result can differ from those into actions().
    const auto listed = [this] {
        Form->RebuildRecentMenu();
        std::vector<std::pair<QString, bool>> items;
        for (QAction* action : Form->tbOpenFile->menu()->actions()) {
            if (!action->isSeparator()) {
                items.emplace_back(action->text(), action->isEnabled());
            }
        }
        return items;
    };
    std::vector<std::pair<QString, bool>> items = listed();
    ASSERT_EQ(items.size(), 9U) << "eight files and the clear command";
    for (int i = 0; i < 8; ++i) {
        // The newest comes first: i = 0 expects number 1 with list9.txt, and i = 7 expects number
        // 8 with list2.txt.
        EXPECT_EQ(items[i].first, Entry(i + 1, names[9 - i]));
        EXPECT_TRUE(items[i].second);
    }
    // A file moved away stays listed but cannot be chosen; opening one moves it to the front.
    fs::remove(Folder() / names[9]);
    Responder.QueueFileName(PathOf(names[5]));
    Form->tbOpenFile->click();
    items = listed();
    EXPECT_EQ(items[0].first, Entry(1, names[5]));
    EXPECT_EQ(items[1].first, Entry(2, names[9]));
    EXPECT_FALSE(items[1].second);
    // Still nine: the file opened again was moved, not listed a second time.
    EXPECT_EQ(items.size(), 9U);

    // Choosing an entry opens it; the list survives a restart.
    Form->tbOpenFile->menu()->actions()[2]->trigger();
    EXPECT_EQ(Form->edSiteList->Text(), "s8");
    EXPECT_EQ(Form->Document().FileName(), PathOf(names[8]));
    // A second object reads the stored list from disk, as a new start would. It holds eight
    // entries with list8.txt in front, so opening from the menu was stored as well.
    TRecentFiles again(RecentFilesFileName());
    again.Load();
    ASSERT_EQ(again.Items().size(), 8U);
    EXPECT_EQ(again.Items()[0], PathOf(names[8]));

    // The clear command is the last action of the menu; afterwards a disabled entry stands where
    // the files were.
    Form->tbOpenFile->menu()->actions().back()->trigger();
    items = listed();
    ASSERT_EQ(items.size(), 2U);
    EXPECT_FALSE(items[0].second);
    EXPECT_FALSE(items[1].second) << "nothing left to clear";
}

} // namespace
