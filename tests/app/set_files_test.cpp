/*
 * Saves, opens and drops set files and plain site lists through the form, then compares the
 * window's state, the bytes on disk and the boxes shown. SetFileBytes builds set files by hand,
 * State takes a snapshot of the window, and Open and Drop are the two ways in for a file. Answers
 * and file names have to be queued before the action that asks for them, in the order of the
 * questions. Kinds lists what was asked since the last ClearQuestions, so steps that check it
 * clear the list first.
 */
#include "form1_fixture.h"
#include "template_test_support.h"

#include "docs/set_file.h"
#include "platform/cp932.h"
#include "text/light_strings.h"
#include "ui/controls.h"
#include "ui/editor.h"
#include "ui/file_dialogs.h"
#include "ui/message_boxes.h"
#include "ui/qt_path.h"
#include "ui/spin_edit.h"
#include "ui/toolbar.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Where a box puts the next file name.
const std::string Mark(1, FileNameMark);

// A block lies between an opening marker and the same marker with a slash after "<!--"; the tabs
// belong to it. The markers are spelled out here, so a change of the file format in the program
// makes these tests fail.
const std::string KeyOpen = "<!--\t\t@__ZT_ID_CODE_BLOCK_TAG__@\t\t-->";
const std::string KeyClose = "<!--/\t\t@__ZT_ID_CODE_BLOCK_TAG__@\t\t-->";
const std::string ContentsOpen = "<!--\t\t@__ZT_CONTENTS_BLOCK_TAG__@\t\t-->";
const std::string ContentsClose = "<!--/\t\t@__ZT_CONTENTS_BLOCK_TAG__@\t\t-->";
const std::string SiteOpen = "<!--\t_SiteData_\t-->";
const std::string SiteClose = "<!--/\t_SiteData_\t-->";
const std::string SoftOpen = "<!--\t_SoftData_\t-->";
const std::string SoftClose = "<!--/\t_SoftData_\t-->";

// Puts the key block first, then the contents block, then one line end. A test passes another key
// to get a file that is well formed but has to be refused.
std::string SetFileBytes(const std::string& contents,
                         const std::string& key = Sjis("Vellumo - Quastor 4号VQK_FileType")) {
    return KeyOpen + key + KeyClose + ContentsOpen + contents + ContentsClose + "\r\n";
}

// The window's state that set files carry, to compare before and after.
struct Shown {
    std::string siteList;
    int linkCounts;
    int pageCounts;
    std::string stem;
    bool memoryMode;
    std::string linkName;
    std::string pageName;
    std::string linkTemplate;
    std::string pageTemplate;
    bool operator==(const Shown&) const = default;
};

// GoogleTest calls this to show a Shown in a failure message. The list appears only as its length,
// so two different lists of equal length look the same there.
void PrintTo(const Shown& s, std::ostream* os) {
    *os << "{" << s.siteList.size() << " bytes of sites, " << s.linkCounts << ", " << s.pageCounts
        << ", " << s.stem << ", " << s.memoryMode << ", " << s.linkName << ", " << s.pageName
        << ", " << s.linkTemplate << ", " << s.pageTemplate << "}";
}

class SetFiles : public Form1Test {
protected:
    fs::path Folder() const { return fs::path(Dir.path().toStdString()); }
    // A file of the test folder; the name is written in UTF-8, as the file system spells it.
    fs::path PathOf(std::string_view name) const {
        // A path built from std::u8string takes the bytes as UTF-8 everywhere; from a plain string
        // Windows would read them in its own code page and spoil the Japanese names.
        return Folder() / fs::path(std::u8string(name.begin(), name.end()));
    }

    Shown State() const {
        return {Form->edSiteList->Text(),      Form->seLinkCounts->Value(),
                Form->seLinkPages->Value(),    Form->edFileName->Text(),
                Form->cbMemoryMode->Checked(), Form->cbLinkTempNames->Text(),
                Form->cbPageTempNames->Text(), Form->edLinkTemplate->Text(),
                Form->edPageTemplate->Text()};
    }

    void Open(const fs::path& path) {
        // The name answers the file dialog that the click brings up, so it has to be queued before
        // the click.
        Responder.QueueFileName(path);
        Form->tbOpenFile->click();
    }

    // A real drop of local files on the window, handled as the event loop gets to it.
    void Drop(const std::vector<fs::path>& paths) {
        QList<QUrl> urls;
        for (const fs::path& path : paths) {
            urls.append(QUrl::fromLocalFile(PathToQString(path)));
        }
        // Both events point to this object without owning it, so it has to live until the drop has
        // been handled at the end of the method.
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Form.get(), &enter);
        // Qt offers a drop only to a widget that accepted the drag, so a refused enter event ends
        // the helper here. The calling test goes on, marked as failed.
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Form.get(), &drop);
        QCoreApplication::processEvents();
    }

    std::vector<TQuestionKind> Kinds() const {
        std::vector<TQuestionKind> kinds;
        for (const TQuestion& q : Responder.Questions()) {
            kinds.push_back(q.Kind);
        }
        return kinds;
    }

    // Each add button stores the editor's text under the name in the box beside it, so text and
    // name are set before the click. In CP932 the second byte of "ソ" is a backslash, which makes
    // the "Other" template a test of byte handling as well. Afterwards the link editor still shows
    // "Other".
    void StoreTemplates() {
        Form->edLinkTemplate->SetText("<a href=\"{$URL}\">{$Name}</a>");
        Form->cbLinkTempNames->SetText("L");
        Form->tbAddLinkTemp->click();
        Form->edLinkTemplate->SetText(Sjis("ソ\t{$Exp}"));
        Form->cbLinkTempNames->SetText("Other");
        Form->tbAddLinkTemp->click();
        Form->edPageTemplate->SetText("<ul>\r\n{$Links}\r\n</ul>");
        Form->cbPageTempNames->SetText("P");
        Form->tbAddPageTemp->click();
    }
};

TEST_F(SetFiles, SaveThenOpenRestoresTheWholeState) {
    StoreTemplates();
    Form->edSiteList->SetText(
        Sjis("\r\n\r\nサイト,http://a/,説明,{$RunningFolder}a\r\nb,u,e,f\r\n"));
    Form->seLinkCounts->SetValue(12);
    Form->seLinkPages->SetValue(3);
    Form->edFileName->SetText(Sjis("ページ"));
    Form->cbMemoryMode->SetChecked(true);
    // Lower case on purpose: the template stored as "L" is found by "l", and the box gets the name
    // back as it was typed.
    Form->cbLinkTempNames->SetText("l");
    Form->cbPageTempNames->SetText("P");
    // Three fields come back different from what the window shows now. The list loses the line
    // breaks at its start and end. A set file carries the names of the templates and not their
    // text, so the editors get what the library holds under "l" and "P" instead of the "Other"
    // text now in the link editor.
    Shown saved = State();
    saved.siteList = Sjis("サイト,http://a/,説明,{$RunningFolder}a\r\nb,u,e,f");
    saved.linkTemplate = "<a href=\"{$URL}\">{$Name}</a>";
    saved.pageTemplate = "<ul>\r\n{$Links}\r\n</ul>";
    Form->SaveDialog1->SetFileName(PathOf("作業.vqk"));
    Form->tbVQKSave->click();
    EXPECT_TRUE(Responder.Questions().empty());

    // Each saved setting gets another value, so none can pass the comparison by having stayed as
    // it was. Emptying the save dialog's name likewise shows that the open sets it.
    Form->edSiteList->SetText("other");
    Form->seLinkCounts->SetValue(1);
    Form->seLinkPages->SetValue(1);
    Form->edFileName->SetText("x");
    Form->cbMemoryMode->SetChecked(false);
    Form->cbLinkTempNames->SetText("Other");
    Form->tbDispLinkTemp->click();
    Form->edPageTemplate->Clear();
    Form->SaveDialog1->SetFileName("");
    Form->PageControl1->SetActivePage(Form->TabSheet3);

    // The list, then (once a set file is chosen) the edited templates: both thrown away.
    Responder.QueueAnswer(TModalResult::No);
    Responder.QueueAnswer(TModalResult::No);
    Open(PathOf("作業.vqk"));
    EXPECT_EQ(State(), saved);
    EXPECT_EQ(Form->SaveDialog1->FileName(), PathOf("作業.vqk"));
    EXPECT_EQ(Form->PageControl1->ActivePage(), Form->TabSheet1);
    // A set file fills the editors; what the library shows under which name stays as it was.
    EXPECT_EQ(Form->LinkTempName(), "Other");
    // The editor now holds the text of "L" while the library still shows "Other", so it counts as
    // edited.
    EXPECT_TRUE(Form->edLinkTemplate->Modified());
    EXPECT_EQ(Form->cbLinkTempNames->ItemCount(), 2);
    // The question about the list comes before the file dialog, the one about the templates only
    // after a set file was chosen.
    ASSERT_EQ(Kinds(),
              (std::vector<TQuestionKind>{TQuestionKind::SaveChangesBox, TQuestionKind::OpenDialog,
                                          TQuestionKind::SaveChangesBox}));
    const TQuestion& dialog = Responder.Questions()[1];
    EXPECT_EQ(dialog.DefaultExt, "vqk");
    EXPECT_EQ(dialog.Filter, Form->OpenDialog1->Filter());
    EXPECT_NE(dialog.Options & ofFileMustExist, 0);
}

TEST_F(SetFiles, TheDocumentedExampleIsWrittenByteForByte) {
    Form->edSiteList->SetText("s\r\n");
    Form->cbLinkTempNames->SetText("L");
    Form->cbPageTempNames->SetText("P");
    ASSERT_TRUE(Form->SaveSetFile(PathOf("example.vqk")));
    // Four links, one page, the stem "link" and memory mode off are the form's starting values.
    // The line end after "s" is written as it stands; it is the reading that drops it.
    EXPECT_EQ(ReadBytes(Folder() / "example.vqk"),
              SetFileBytes(SiteOpen + "s\r\n" + SiteClose + SoftOpen +
                           "LinkCounts=4\r\nPageCounts=1\r\nLinkFileName=link\r\nMemoryMode=0\r\n"
                           "LinkTempName=L\r\nPageTempName=P\r\n" +
                           SoftClose));
}

TEST_F(SetFiles, MissingAndOddEntriesTakeTheirDefaultsAndLimits) {
    struct Case {
        const char* name;
        std::string contents;
        Shown expected;
        // A template the library lacks is told by an error box naming it.
        bool told = false;
    };
    // Missing numbers become 4 links and 1 page, and a missing stem becomes empty. Numbers out of
    // range move to the nearest limit: 0 links become 1 and 5000 pages become 999. In the third
    // row "\nx\ny\n" is read as "x\r\ny": the breaks at the edges go and the inner one becomes CR
    // LF. The same row shows that the two blocks may come in either order.
    const std::vector<Case> cases = {
        {"no settings block", SiteOpen + "a" + SiteClose, {"a", 4, 1, "", false, "", "", "", ""}},
        {"no blocks", "", {"", 4, 1, "", false, "", "", "", ""}},
        {"out of range, line feeds only",
         SoftOpen + "\nLinkCounts=0\nPageCounts=5000\nMemoryMode=1\nLinkFileName=f\n" + SoftClose +
             "\n" + SiteOpen + "\nx\ny\n" + SiteClose + "\n",
         {"x\r\ny", 1, 999, "f", true, "", "", "", ""}},
        {"unknown template",
         SiteOpen + SiteClose + SoftOpen + "LinkTempName=none\r\nPageTempName=" + SoftClose,
         {"", 4, 1, "", false, "none", "", "", ""},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Values that no row expects, so a field the open forgot to reset shows up. Setting the
        // list and the templates also marks them as edited, which is why two answers are queued
        // below.
        Form->edSiteList->SetText("before");
        Form->seLinkCounts->SetValue(50);
        Form->edFileName->SetText("stem");
        Form->edLinkTemplate->SetText("link before");
        Form->edPageTemplate->SetText("page before");
        WriteBytes(Folder() / "case.vqk", SetFileBytes(c.contents));
        Responder.QueueAnswer(TModalResult::No);
        Responder.QueueAnswer(TModalResult::No);
        Open(PathOf("case.vqk"));
        EXPECT_EQ(State(), c.expected);
        std::vector<TQuestionKind> asked{TQuestionKind::SaveChangesBox, TQuestionKind::OpenDialog,
                                         TQuestionKind::SaveChangesBox};
        if (c.told) {
            asked.push_back(TQuestionKind::ErrorBox);
            EXPECT_NE(Responder.Questions().back().Text.find(Sjis("リンクテンプレート：none")),
                      std::string::npos);
        }
        EXPECT_EQ(Kinds(), asked);
        Responder.ClearQuestions();
    }
}

TEST_F(SetFiles, AFileWithAnotherKeyChangesNothingAndNeverBecomesTheSaveTarget) {
    Form->edSiteList->SetText("kept");
    Form->SaveDialog1->SetFileName(PathOf("mine.vqk"));
    ASSERT_TRUE(Form->SaveDocument());
    Form->edSiteList->SetText("edited");
    const Shown before = State();
    const std::string caption = Form->Caption();
    WriteBytes(Folder() / "other.vqk",
               SetFileBytes(SiteOpen + "new" + SiteClose, "Vellumo - Quastor 3VQK_FileType"));
    for (const bool dropped : {true, false}) {
        SCOPED_TRACE(dropped ? "drop" : "open");
        Responder.QueueAnswer(TModalResult::No);
        if (dropped) {
            Drop({PathOf("other.vqk")});
        } else {
            Open(PathOf("other.vqk"));
        }
        // Only the last box is compared, because an open shows a file dialog first and a drop does
        // not.
        const std::vector<TQuestionKind> asked = Kinds();
        EXPECT_EQ(asked.back(), TQuestionKind::ErrorBox);
        // The text holds just the mark where the name belongs; the name itself travels in
        // FileNames, so the two are checked apart.
        EXPECT_EQ(Responder.Questions().back().Text, Sjis("ファイル形式が異なります\r\n") + Mark);
        EXPECT_EQ(Responder.Questions().back().FileNames, TFileNames{PathOf("other.vqk")});
        EXPECT_EQ(State(), before);
        EXPECT_EQ(Form->Caption(), caption);
        EXPECT_EQ(Form->SaveDialog1->FileName(), PathOf("mine.vqk"));
        EXPECT_EQ(Form->Document().FileName(), PathOf("mine.vqk"));
        Responder.ClearQuestions();
    }
    // The next save goes where the list came from, and the refused file keeps its bytes.
    Form->tbVQKSave->click();
    EXPECT_TRUE(Responder.Questions().empty());
    EXPECT_NE(ReadBytes(Folder() / "mine.vqk").find(SiteOpen + "edited" + SiteClose),
              std::string::npos);
    EXPECT_EQ(ReadBytes(Folder() / "other.vqk"),
              SetFileBytes(SiteOpen + "new" + SiteClose, "Vellumo - Quastor 3VQK_FileType"));
}

TEST_F(SetFiles, DropsOfManyFilesOrOtherExtensionsAreRefusedAfterRaisingTheWindow) {
    WriteBytes(Folder() / "a.txt", "a");
    WriteBytes(Folder() / "b.csv", "b");
    Form->edSiteList->SetText("kept");
    Form->PageControl1->SetActivePage(Form->TabSheet2);
    // Only the last extension counts, so "a.txt.bak" is refused, and a file called "txt" has none
    // at all. Those two files are not even created: the name alone decides. The edited list brings
    // up no save question, as the refusal comes before it.
    const struct {
        std::vector<fs::path> paths;
        const char* error;
    } cases[] = {
        {{PathOf("a.txt"), PathOf("b.csv")}, "ファイルは１つだけドロップしてください"},
        {{PathOf("b.csv")}, "読み込みファイルの拡張子は、.datか.txtか.vqkに限定されます"},
        {{PathOf("a.txt.bak")}, "読み込みファイルの拡張子は、.datか.txtか.vqkに限定されます"},
        {{PathOf("txt")}, "読み込みファイルの拡張子は、.datか.txtか.vqkに限定されます"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        Drop(c.paths);
        ASSERT_EQ(Kinds(), (std::vector<TQuestionKind>{TQuestionKind::BringToFront,
                                                       TQuestionKind::ErrorBox}));
        EXPECT_EQ(Responder.Questions()[1].Text, Sjis(c.error));
        EXPECT_EQ(Form->edSiteList->Text(), "kept");
        EXPECT_EQ(Form->OpenDialog1->FileName(), "");
        EXPECT_EQ(Form->SaveDialog1->FileName(), "");
        Responder.ClearQuestions();
    }
    EXPECT_EQ(Form->PageControl1->ActivePage(), Form->TabSheet2);
}

TEST_F(SetFiles, ADroppedSiteListLoadsQuietlyInAnyLetterCase) {
    Form->PageControl1->SetActivePage(Form->TabSheet2);
    for (const char* name : {"list.TXT", "list.Dat", "一覧.txt"}) {
        SCOPED_TRACE(name);
        // The mixed line ends all come out as CR LF, and the one at the end stays, unlike in a set
        // file, where the list loses it. The later rounds bring up no save question because a list
        // just loaded does not count as edited.
        WriteBytes(PathOf(name), Sjis("サイト,http://s/,説明,f\r\nx\n"));
        Drop({PathOf(name)});
        EXPECT_TRUE(Responder.Questions().empty());
        EXPECT_EQ(Form->edSiteList->Text(), Sjis("サイト,http://s/,説明,f\r\nx\r\n"));
        EXPECT_EQ(Form->OpenDialog1->FileName(), PathOf(name));
        EXPECT_EQ(Form->SaveDialog1->FileName(), PathOf(name));
    }
    EXPECT_EQ(Form->PageControl1->ActivePage(), Form->TabSheet2) << "a drop keeps the tab";
}

TEST_F(SetFiles, TheExtensionDecidesWhatIsOpenedAndSaved) {
    Form->edSiteList->SetText("a,b,c,d\r\ne,f,g,h");
    for (const char* name : {"upper.VQK", "mixed.Vqk"}) {
        // The second round saves what the first one opened, so the list has to be back to its two
        // lines before the loop goes on.
        ASSERT_TRUE(Form->SaveSetFile(PathOf("template.vqk")));
        fs::copy_file(Folder() / "template.vqk", Folder() / name,
                      fs::copy_options::overwrite_existing);
        Form->edSiteList->SetText("changed");
        // One answer is enough: the list was changed, the template editors were not.
        Responder.QueueAnswer(TModalResult::No);
        Open(PathOf(name));
        EXPECT_EQ(Form->edSiteList->Text(), "a,b,c,d\r\ne,f,g,h") << name;
    }
    // Any name that does not end in .vqk gets the bare list, with no markers and no line end
    // added, and the open reads it back the same way.
    for (const char* name : {"list.txt", "list.dat", "list.csv", "list"}) {
        SCOPED_TRACE(name);
        Form->SaveDialog1->SetFileName(PathOf(name));
        Form->tbVQKSave->click();
        EXPECT_EQ(ReadBytes(Folder() / name), "a,b,c,d\r\ne,f,g,h");
        Form->edSiteList->SetText("changed");
        Responder.QueueAnswer(TModalResult::No);
        Open(PathOf(name));
        EXPECT_EQ(Form->edSiteList->Text(), "a,b,c,d\r\ne,f,g,h");
    }
    Responder.ClearQuestions();
    // A drop is stricter than the dialog: list.csv was opened through the dialog just above, yet
    // dropping it is refused.
    Drop({PathOf("list.csv")});
    EXPECT_EQ(Kinds(),
              (std::vector<TQuestionKind>{TQuestionKind::BringToFront, TQuestionKind::ErrorBox}));
}

TEST_F(SetFiles, SaveWithoutANameAsksOnceAndThenRemembersIt) {
    Form->edSiteList->SetText("s");
    // With no file name queued the dialog counts as cancelled, so the name is still unknown at the
    // next save.
    Form->tbVQKSave->click();
    ASSERT_EQ(Kinds(), std::vector<TQuestionKind>{TQuestionKind::SaveDialog});
    EXPECT_NE(Responder.Questions()[0].Options & ofOverwritePrompt, 0);
    EXPECT_TRUE(fs::is_empty(Folder())) << "a cancelled dialog writes nothing";
    Responder.ClearQuestions();

    Responder.QueueFileName(PathOf("work.vqk"));
    Form->tbVQKSave->click();
    EXPECT_EQ(Kinds(), std::vector<TQuestionKind>{TQuestionKind::SaveDialog});
    EXPECT_EQ(Form->SaveDialog1->FileName(), PathOf("work.vqk"));
    const std::string first = ReadBytes(Folder() / "work.vqk");
    EXPECT_NE(first.find(SiteOpen + "s" + SiteClose), std::string::npos);
    Responder.ClearQuestions();

    Form->edSiteList->SetText("second");
    Form->tbVQKSave->click();
    EXPECT_TRUE(Responder.Questions().empty());
    EXPECT_NE(ReadBytes(Folder() / "work.vqk").find(SiteOpen + "second" + SiteClose),
              std::string::npos);

    Responder.QueueFileName(PathOf("copy.txt"));
    Form->tbVQKSaveAs->click();
    // Save as asks even though the document has a name. The extension of the new name then chooses
    // the format, so copy.txt holds the list alone.
    EXPECT_EQ(Responder.Questions()[0].FileNames, TFileNames{PathOf("work.vqk")})
        << "starts from the last name";
    EXPECT_EQ(ReadBytes(Folder() / "copy.txt"), "second");
}

TEST_F(SetFiles, AFailedSaveSaysSoAndKeepsTheOldFile) {
    WriteBytes(Folder() / "work.vqk", "old set");
    WriteBytes(Folder() / "list.txt", "old list");
    Form->edSiteList->SetText("new");
    {
        // The object lives for the two saves only, so the brace below ends it before the files are
        // compared.
        const TUnwritableFolder readOnly(Folder());
        Form->SaveDialog1->SetFileName(PathOf("work.vqk"));
        Form->tbVQKSave->click();
        Form->SaveDialog1->SetFileName(PathOf("list.txt"));
        Form->tbVQKSave->click();
    }
    ASSERT_EQ(Kinds(),
              (std::vector<TQuestionKind>{TQuestionKind::ErrorBox, TQuestionKind::ErrorBox}));
    // The system's own words differ from one system to another, so they are not spelled out here.
    // They are what follows the fixed start of the second box, and the first box has to end with
    // the same words.
    const std::string reason = Responder.Questions()[1].Text;
    const std::string listBox = Sjis("ファイルに保存できません。\r\n") + Mark + "\r\n";
    ASSERT_EQ(reason.rfind(listBox, 0), 0U) << reason;
    EXPECT_EQ(Responder.Questions()[1].FileNames, TFileNames{PathOf("list.txt")});
    // The set file's box keeps its sentence, names the file and then tells the same reason of
    // the system.
    EXPECT_EQ(Responder.Questions()[0].Text, Sjis("ファイルの保存に失敗しました\r\n") + Mark +
                                                 "\r\n" + reason.substr(listBox.size()));
    EXPECT_EQ(Responder.Questions()[0].FileNames, TFileNames{PathOf("work.vqk")});
    EXPECT_EQ(ReadBytes(Folder() / "work.vqk"), "old set");
    EXPECT_EQ(ReadBytes(Folder() / "list.txt"), "old list");
    // No temporary or safety file may stay behind after a failed save.
    EXPECT_EQ(Entries(Folder()), (std::set<std::string>{"list.txt", "work.vqk"}));
    EXPECT_EQ(Form->edSiteList->Text(), "new");
}

TEST_F(SetFiles, ASiteListThatCannotBeReadChangesNothing) {
    // A folder with a .txt name passes the check of the extension and fails only when it is read.
    fs::create_directory(Folder() / "folder.txt");
    Form->edSiteList->SetText("kept");
    Form->SaveDialog1->SetFileName(PathOf("before.vqk"));
    Form->PageControl1->SetActivePage(Form->TabSheet3);
    const struct {
        fs::path path;
        std::string reason;
    } cases[] = {
        {PathOf("missing.txt"), Sjis("指定されたファイルが見つかりません。")},
        {PathOf("folder.txt"), Sjis("指定されたパスはフォルダーです。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Responder.QueueAnswer(TModalResult::No);
        Open(c.path);
        Responder.QueueAnswer(TModalResult::No);
        Drop({c.path});
        // The open gives the save question, the dialog and the error; the drop gives the question
        // and the error. The two error boxes are therefore at 2 and 4, and both have to say the
        // same.
        ASSERT_EQ(Kinds(), (std::vector<TQuestionKind>{
                               TQuestionKind::SaveChangesBox, TQuestionKind::OpenDialog,
                               TQuestionKind::ErrorBox, TQuestionKind::SaveChangesBox,
                               TQuestionKind::ErrorBox}));
        for (const std::size_t i : {2U, 4U}) {
            const TQuestion& box = Responder.Questions()[i];
            EXPECT_EQ(box.Text, Sjis("ファイルを開けません。\r\n") + Mark + "\r\n" + c.reason);
            EXPECT_EQ(box.FileNames, TFileNames{c.path});
        }
        Responder.ClearQuestions();
        EXPECT_EQ(Form->edSiteList->Text(), "kept");
        EXPECT_EQ(Form->SaveDialog1->FileName(), PathOf("before.vqk"));
        EXPECT_EQ(Form->OpenDialog1->FileName(), c.path) << "what the user picked in the dialog";
        // Emptied so that the next round cannot pass with the name left from this one.
        Form->OpenDialog1->SetFileName("");
        EXPECT_EQ(Form->PageControl1->ActivePage(), Form->TabSheet3);
    }
}

TEST_F(SetFiles, ATenMegabyteSiteListSavesAndOpensWithoutLoss) {
    const std::string line =
        Sjis("サイト名ソ,http://example.com/page,説明表示,{$RunningFolder}out");
    std::string sites;
    for (int i = 0; sites.size() < 10'000'000; ++i) {
        sites += line + std::to_string(i) + "\r\n";
    }
    // Takes off the last CR LF: reading a set file drops line breaks at the end of the list, and
    // the comparison would fail on them.
    sites.resize(sites.size() - 2);
    Form->edSiteList->SetText(sites);
    ASSERT_TRUE(Form->SaveSetFile(PathOf("big.vqk")));
    Form->edSiteList->SetText("small");
    Form->LoadSetFile(PathOf("big.vqk"));
    EXPECT_TRUE(Responder.Questions().empty());
    const std::string back = Form->edSiteList->Text();
    EXPECT_EQ(back.size(), sites.size());
    // Compared inside EXPECT_TRUE so that a failure does not print ten megabytes twice; the sizes
    // above give the first hint.
    EXPECT_TRUE(back == sites);
}

TEST_F(SetFiles, ASetFileThatWouldReadBackDifferentIsRefusedWithItsField) {
    WriteBytes(Folder() / "work.vqk", "old set");
    // The second line of the list is the marker that ends the list's block. Reading such a file
    // back would stop there and lose "b", so the save is refused before the old file is touched.
    // The box counts lines from 1 and writes each tab as <TAB>.
    Form->edSiteList->SetText("a,http://a/,x,f\r\n" + SiteClose + "\r\nb");
    Form->SaveDialog1->SetFileName(PathOf("work.vqk"));
    Form->tbVQKSave->click();
    ASSERT_EQ(Kinds(), std::vector<TQuestionKind>{TQuestionKind::ErrorBox});
    EXPECT_EQ(
        Responder.Questions()[0].Text,
        Sjis("ファイルの保存に失敗しました\r\n") + Mark +
            Sjis("\r\nサイトリストの 2 行目に、ファイルの区切りに使う"
                 "文字列「<!--/<TAB>_SiteData_<TAB>-->」があります。このまま保存すると読み戻した"
                 "ときに内容が変わるため、保存しませんでした。"));
    EXPECT_EQ(Responder.Questions()[0].FileNames, TFileNames{PathOf("work.vqk")});
    EXPECT_EQ(ReadBytes(Folder() / "work.vqk"), "old set");
}

// A save of a hard-linked file that was cut off leaves the old bytes beside it; the next open
// says so and, when the user wants them, puts them back before reading the file.
TEST_F(SetFiles, AnOpenThatFindsASafetyFileOffersItsBytesBack) {
    const std::string old = "a,http://a/,x,f\r\nb,http://b/,y,g";
    for (const TModalResult answer : {TModalResult::No, TModalResult::Yes}) {
        SCOPED_TRACE(answer == TModalResult::Yes ? "taken back" : "declined");
        // Both files are written anew in each round, since a Yes changes the list file and removes
        // the one beside it. After a No the leftover stays, so the offer is not lost.
        WriteBytes(Folder() / "list.txt", "half writt");
        WriteBytes(Folder() / ".~list.txt.old", old);
        Responder.ClearQuestions();
        Responder.QueueAnswer(answer);
        Open(PathOf("list.txt"));
        ASSERT_EQ(Kinds(), (std::vector<TQuestionKind>{TQuestionKind::OpenDialog,
                                                       TQuestionKind::ConfirmBox}));
        EXPECT_EQ(Responder.Questions()[1].Text,
                  Sjis("このファイルの前回の保存は、途中で止まった可能性があります。\r\n") + Mark +
                      Sjis("\r\n保存する前の内容が、次のファイルに残っています。\r\n") + Mark +
                      Sjis("\r\n\r\n保存する前の内容に戻してから開きますか？"));
        // The text has two marks, and the names fill them in this order: the file being opened,
        // then the one with the old bytes.
        EXPECT_EQ(Responder.Questions()[1].FileNames,
                  (TFileNames{PathOf("list.txt"), PathOf(".~list.txt.old")}));
        const bool back = answer == TModalResult::Yes;
        EXPECT_EQ(Form->edSiteList->Text(), back ? old : "half writt");
        EXPECT_EQ(ReadBytes(Folder() / "list.txt"), back ? old : "half writt");
        EXPECT_EQ(fs::exists(Folder() / ".~list.txt.old"), !back);
    }
}

} // namespace

namespace {

TEST_F(SetFiles, ACutSetFileIsNeverOpenedAsEmptyNorSavedOver) {
    // Shown: a shortcut of a window that is not reaches nothing.
    ShowForm();
    Form->edSiteList->SetText("a,http://a/,x,out\r\nb,http://b/,x,out");
    Form->cbLinkTempNames->SetText("L");
    ASSERT_TRUE(Form->SaveSetFile(PathOf("whole.vqk")));
    const std::string whole = ReadBytes(Folder() / "whole.vqk");
    // The cut falls inside the settings block, after the list's closing marker. The list can thus
    // be read to its end while the file as a whole is incomplete, which is what the box has to
    // tell apart.
    const std::string cut = whole.substr(0, whole.find("LinkTempName"));
    WriteBytes(Folder() / "cut.vqk", cut);
    // With the list marked as unedited the open brings up no save question. No answer is queued
    // for the box about the cut file either, so its default is taken.
    Form->edSiteList->SetModified(false);
    Responder.ClearQuestions();
    Open(PathOf("cut.vqk"));
    ASSERT_EQ(Responder.Questions().back().Kind, TQuestionKind::ConfirmBox);
    const std::string told = Responder.Questions().back().Text;
    EXPECT_NE(told.find(Sjis("サイトリスト 2 行（最後まで読めました）")), std::string::npos)
        << told;
    EXPECT_NE(told.find(Sjis(" 行目（先頭から ")), std::string::npos);
    EXPECT_EQ(Form->Document().FileName(), "") << "the default keeps the window as it was";
    Responder.ClearQuestions();
    // The document has no file name, so Ctrl+S has to bring up the dialog. Nothing is queued for
    // it, which cancels the save, and cut.vqk has to keep its bytes.
    QTest::keyClick(Form.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Kinds(), std::vector<TQuestionKind>{TQuestionKind::SaveDialog})
        << "the untitled document asks for a name";
    EXPECT_EQ(ReadBytes(Folder() / "cut.vqk"), cut);
    // Yes opens what could be read as a new untitled document, still not the save target.
    Form->edSiteList->SetText("");
    Form->edSiteList->SetModified(false);
    Responder.QueueAnswer(TModalResult::Yes);
    Open(PathOf("cut.vqk"));
    EXPECT_EQ(Form->edSiteList->Text(), "a,http://a/,x,out\r\nb,http://b/,x,out");
    EXPECT_EQ(Form->Document().FileName(), "");
    // The recovered text counts as unsaved, since no whole file holds it.
    EXPECT_TRUE(Form->IsDocumentModified());
    Responder.ClearQuestions();
    QTest::keyClick(Form.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Kinds(), std::vector<TQuestionKind>{TQuestionKind::SaveDialog});
    EXPECT_EQ(ReadBytes(Folder() / "cut.vqk"), cut);
}

TEST_F(SetFiles, AMissingTemplateIsNamedKeptAndStopsARun) {
    TSetFile set;
    set.SiteList = "a,http://a/,x," + ExeFolder + "out";
    set.LinkTempName = "none";
    set.PageTempName = Sjis("消えたページ");
    // Written without the form, so the file can name templates that the library does not hold.
    ASSERT_TRUE(WriteSetFile(PathOf("named.vqk"), set));
    Responder.ClearQuestions();
    Open(PathOf("named.vqk"));
    ASSERT_EQ(Responder.Questions().back().Kind, TQuestionKind::ErrorBox);
    const std::string told = Responder.Questions().back().Text;
    EXPECT_NE(told.find(Sjis("リンクテンプレート：none")), std::string::npos) << told;
    EXPECT_NE(told.find(Sjis("ページテンプレート：消えたページ")), std::string::npos);
    EXPECT_EQ(Form->cbPageTempNames->Text(), Sjis("消えたページ"));
    // Saving again has to keep the missing name; writing an empty one would lose what the user
    // needs to find the template.
    ASSERT_TRUE(Form->SaveSetFile(PathOf("again.vqk")));
    TSetFile back;
    ASSERT_TRUE(ReadSetFile(PathOf("again.vqk"), back));
    EXPECT_EQ(back.PageTempName, Sjis("消えたページ"));
    Responder.ClearQuestions();
    Responder.QueueAnswer(TModalResult::Yes);
    Form->tbTombola->click();
    ASSERT_FALSE(Responder.Questions().empty());
    // The last box has to name the missing template, and the run must not have started although a
    // Yes was waiting.
    EXPECT_NE(Responder.Questions().back().Text.find(Sjis("消えたページ")), std::string::npos);
    EXPECT_FALSE(Form->IsRunning());
}

} // namespace
