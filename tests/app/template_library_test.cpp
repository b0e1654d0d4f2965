/*
 * Follows the template libraries through the file that holds them between runs. Templates are
 * added through the window's controls, a close writes them, and Restart builds a new window that
 * reads them back. The damage cases write chosen bytes to the file before a restart and check the
 * report, the file moved aside and the templates that could still be read. Responder belongs to
 * the fixture and outlives the window, so its record is cleared or counted around the steps under
 * test.
 */
#include "form1_fixture.h"
#include "template_test_support.h"

#include "docs/template_file.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "text/light_strings.h"
#include "ui/controls.h"
#include "ui/editor.h"
#include "ui/message_boxes.h"
#include "ui/toolbar.h"

#include <QRegularExpression>
#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The tabs are part of the tags. The tests compare whole files byte for byte, so a tab changed to
// spaces here would break them.
const std::string KeyOpen = "<!--\t\t@__ZT_ID_CODE_BLOCK_TAG__@\t\t-->";
const std::string KeyClose = "<!--/\t\t@__ZT_ID_CODE_BLOCK_TAG__@\t\t-->";
const std::string ContentsOpen = "<!--\t\t@__ZT_CONTENTS_BLOCK_TAG__@\t\t-->";
const std::string ContentsClose = "<!--/\t\t@__ZT_CONTENTS_BLOCK_TAG__@\t\t-->";

// Builds the whole expected file: the key block, then the contents block with link templates
// before page templates, and a final line break. The arguments are library texts, with a line
// break after each entry, as in "A=x\r\n"; an empty library is an empty string between its tags.
std::string TemplateFileBytes(const std::string& link, const std::string& page) {
    return KeyOpen + Sjis("Vellumo - Quastor 4号vqkTemplate.tmpl") + KeyClose + ContentsOpen +
           "<!--_LinkTemplates_-->" + link + "<!--/_LinkTemplates_-->" + "<!--_PageTemplates_-->" +
           page + "<!--/_PageTemplates_-->" + ContentsClose + "\r\n";
}

class TemplateLibrary : public Form1Test {
protected:
    fs::path Folder() const { return fs::path(Dir.path().toStdString()); }
    fs::path TemplatePath() const { return Folder() / "vqkTemplate.tmpl"; }

    // A new run of the tool: the old window goes without a close, as FormDestroy writes nothing.
    void Restart() {
        // The old window is gone before the new one starts, so nothing it held in memory can pass
        // for something read from the file.
        Form.reset();
        Form = std::make_unique<TForm1>();
        Form->Startup();
    }

    // Text and name are both in place before the click, which stores them together and leaves this
    // template as the shown one.
    void StoreLink(const std::string& name, const std::string& text) {
        Form->edLinkTemplate->SetText(text);
        Form->cbLinkTempNames->SetText(name);
        Form->tbAddLinkTemp->click();
    }
    void StorePage(const std::string& name, const std::string& text) {
        Form->edPageTemplate->SetText(text);
        Form->cbPageTempNames->SetText(name);
        Form->tbAddPageTemp->click();
    }

    static std::vector<std::string> Items(const TComboBox& names) {
        std::vector<std::string> items;
        for (int i = 0; i < names.ItemCount(); ++i) {
            items.push_back(names.Item(i));
        }
        return items;
    }
};

using Texts = std::vector<std::string>;

TEST_F(TemplateLibrary, AFirstStartHasEmptyLibrariesAndSaysNothing) {
    EXPECT_TRUE(Responder.Questions().empty());
    EXPECT_EQ(Form->cbLinkTempNames->ItemCount(), 0);
    EXPECT_EQ(Form->cbPageTempNames->ItemCount(), 0);
    EXPECT_EQ(Form->cbLinkTempNames->Text(), "");
    EXPECT_EQ(Form->LinkTempName(), "");
    EXPECT_EQ(Form->PageTempName(), "");
    EXPECT_EQ(Form->edLinkTemplate->Text(), "");
    // Starting alone creates no file.
    EXPECT_FALSE(fs::exists(TemplatePath()));
}

TEST_F(TemplateLibrary, TheWrittenFileHoldsExactlyTheLibrary) {
    StoreLink("A", "x\r\ny");
    // This text is in the editor but not in the library, which is why the close asks about
    // changes, and why the page part of the file stays empty.
    Form->edPageTemplate->SetText("typed but never added");
    // Thrown away only on the user's word.
    Responder.QueueAnswer(TModalResult::No);
    // No means that the changes are not saved, but the close still goes on and writes the library.
    EXPECT_TRUE(Form->close());
    ASSERT_EQ(Responder.Questions().size(), 1U);
    EXPECT_EQ(Responder.Questions()[0].Kind, TQuestionKind::SaveChangesBox);
    EXPECT_EQ(ReadBytes(TemplatePath()), TemplateFileBytes("A=x##CRLF##y\r\n", ""));
    Restart();
    EXPECT_EQ(Form->LinkTemplates()->GetText(), "A=x##CRLF##y\r\n");
    EXPECT_EQ(Form->PageTemplates()->Count(), 0);
}

TEST_F(TemplateLibrary, TemplatesSurviveACloseAndARestart) {
    // "ソ" and "表" end in the byte of a backslash; "=" belongs to the text, not the name.
    const std::string link = Sjis("<a href=\"{$URL}\">{$Name}</a>\t{$Exp}\r\nソ表=値");
    const std::string page = Sjis("<html>\r\n\t<body>\r\n\r\n{$Links}\r\n\t</body>\r\n</html>");
    // One line break is put before the text and two after it. The restarted window must show the
    // text without them, while the breaks inside, and the blank line inside the page template, are
    // kept.
    StoreLink(Sjis("ソ表"), "\r\n" + link + "\r\n\r\n");
    StoreLink("second", "2");
    StorePage(Sjis("ページ"), page);
    StorePage("Zweite", "z");
    ASSERT_TRUE(Form->close());

    Restart();
    EXPECT_TRUE(Responder.Questions().empty());
    EXPECT_EQ(Items(*Form->cbLinkTempNames), (Texts{Sjis("ソ表"), "second"}));
    EXPECT_EQ(Items(*Form->cbPageTempNames), (Texts{Sjis("ページ"), "Zweite"}));
    // The first template of each kind is shown, as if just displayed.
    EXPECT_EQ(Form->cbLinkTempNames->Text(), Sjis("ソ表"));
    EXPECT_EQ(Form->LinkTempName(), Sjis("ソ表"));
    EXPECT_EQ(Form->edLinkTemplate->Text(), link) << "outer line breaks are not kept";
    EXPECT_FALSE(Form->edLinkTemplate->Modified());
    EXPECT_EQ(Form->PageTempName(), Sjis("ページ"));
    EXPECT_EQ(Form->edPageTemplate->Text(), page);
    EXPECT_FALSE(Form->edPageTemplate->Modified());

    // After a restart the lookup still ignores case: "SECOND" finds the template stored as
    // "second".
    Form->cbLinkTempNames->SetText("SECOND");
    Form->tbDispLinkTemp->click();
    EXPECT_EQ(Form->edLinkTemplate->Text(), "2");
}

TEST_F(TemplateLibrary, AFailedWriteAsksOnEveryCloseAndOnlyYesCloses) {
    StoreLink("A", "a");
    // The first close succeeds and leaves a good file with A alone. Its bytes and the folder's
    // listing are what the failed writes are compared with later.
    ASSERT_TRUE(Form->close());
    const std::string old = ReadBytes(TemplatePath());
    const std::set<std::string> before = Entries(Folder());
    // The close has hidden the window; it is shown again so that the visibility checks below mean
    // something.
    ShowForm();
    StoreLink("B", "b");
    const std::string question = Sjis("テンプレート保存に失敗しました。このまま終了しますか？");
    {
        // The guard lives only inside this block, so the last two checks run after it has gone.
        const TUnwritableFolder readOnly(Folder());
        for (const TModalResult answer : {TModalResult::No, TModalResult::Cancel}) {
            // Cancel counts as No: the window stays open and the next close tries the write again,
            // which is why a question comes each time round.
            Responder.QueueAnswer(answer);
            EXPECT_FALSE(Form->close());
            EXPECT_TRUE(Form->isVisible());
            ASSERT_EQ(Responder.Questions().size(), 1U);
            EXPECT_EQ(Responder.Questions()[0].Kind, TQuestionKind::ConfirmBox);
            EXPECT_EQ(Responder.Questions()[0].Text, question);
            Responder.ClearQuestions();
        }
        // A failed write must not touch the previous file, not even by cutting it short.
        EXPECT_EQ(ReadBytes(TemplatePath()), old);
        // Yes closes without saving: the file still holds A alone, and B is lost with the window.
        Responder.QueueAnswer(TModalResult::Yes);
        EXPECT_TRUE(Form->close());
        EXPECT_FALSE(Form->isVisible());
        EXPECT_EQ(Responder.Questions().size(), 1U);
    }
    EXPECT_EQ(ReadBytes(TemplatePath()), old);
    EXPECT_EQ(Entries(Folder()), before) << "no temporary file is left behind";
}

TEST_F(TemplateLibrary, ALibraryThatWouldNotReadBackSaysWhichTemplateBeforeTheQuestion) {
    StoreLink("A", "a");
    ASSERT_TRUE(Form->close());
    const std::string old = ReadBytes(TemplatePath());
    ShowForm();
    // The text is the closing tag of the link section itself. Written to the file it would end the
    // section early, so B could not be read back.
    StoreLink("B", "<!--/_LinkTemplates_-->");
    // The first answer is for the error box that names the template, the second for the question
    // whether to close anyway.
    Responder.QueueAnswer(TModalResult::OK);
    Responder.QueueAnswer(TModalResult::No);
    EXPECT_FALSE(Form->close());
    ASSERT_EQ(Responder.Questions().size(), 2U);
    EXPECT_EQ(Responder.Questions()[0].Kind, TQuestionKind::ErrorBox);
    EXPECT_NE(Responder.Questions()[0].Text.find('B'), std::string::npos)
        << "the message names the template";
    EXPECT_EQ(Responder.Questions()[1].Text,
              Sjis("テンプレート保存に失敗しました。このまま終了しますか？"));
    EXPECT_EQ(ReadBytes(TemplatePath()), old);
}

TEST_F(TemplateLibrary, AFileWithAnotherKeyIsReportedAndMovedAside) {
    // The file is well formed apart from its key text, which differs from the one in
    // TemplateFileBytes. That alone is enough to refuse the whole file, including the readable
    // template L.
    const std::string old = KeyOpen + "Vellumo - Quastor 3vqkTemplate.tmpl" + KeyClose +
                            ContentsOpen + "<!--_LinkTemplates_-->L=l<!--/_LinkTemplates_-->" +
                            ContentsClose + "\r\n";
    WriteBytes(TemplatePath(), old);
    Restart();
    ASSERT_EQ(Responder.Questions().size(), 1U);
    EXPECT_EQ(Responder.Questions()[0].Kind, TQuestionKind::ErrorBox);
    EXPECT_EQ(Responder.Questions()[0].Text,
              Sjis("テンプレートファイルの形式が不正です\r\n") + FileNameMark);
    EXPECT_EQ(Responder.Questions()[0].FileNames, TFileNames{TemplatePath()});
    EXPECT_EQ(Form->cbLinkTempNames->ItemCount(), 0);
    EXPECT_EQ(Form->LinkTemplates()->Count(), 0);
    EXPECT_FALSE(fs::exists(TemplatePath()));

    std::vector<fs::path> backups;
    for (const auto& entry : fs::directory_iterator(Folder())) {
        backups.push_back(entry.path());
    }
    // The folder held only the template file, so one entry means that it was renamed and nothing
    // was left beside it.
    ASSERT_EQ(backups.size(), 1U);
    // The new name has 14 digits, an underscore, three digits, and then the old name with the
    // extension bak.
    const QRegularExpression name(QStringLiteral(R"(^\d{14}_\d{3}_vqkTemplate\.bak$)"));
    EXPECT_TRUE(name.match(QString::fromStdString(backups[0].filename().string())).hasMatch())
        << backups[0];
    EXPECT_EQ(ReadBytes(backups[0]), old);

    // The close writes a new file with two empty libraries under the old name and leaves the one
    // moved aside as it was.
    ASSERT_TRUE(Form->close());
    EXPECT_EQ(ReadBytes(TemplatePath()), TemplateFileBytes("", ""));
    EXPECT_EQ(ReadBytes(backups[0]), old);
}

TEST_F(TemplateLibrary, ACutFileIsMovedAsideWholeAndTheCloseKeepsWhatWasReadAndWhatWasAdded) {
    StoreLink("A", "<a href=\"{$URL}\">{$Name}</a>");
    StoreLink("B", "{$Name}\r\n{$Exp}");
    StorePage("P", "<html>\r\n{$Links}\r\n</html>");
    StorePage("Q", "<p>{$Links}</p>");
    ASSERT_TRUE(Form->close());
    const std::string whole = ReadBytes(TemplatePath());
    std::string spoilt = whole;
    // The last four characters of the tag are a tab and "-->". Overwriting that tab spoils the tag
    // without changing the file's length, and every template line before it stays whole.
    spoilt[spoilt.find(ContentsClose) + ContentsClose.size() - 4] = 'X';
    // The first case cuts two bytes into the text of Q, leaving "Q=<p" without its line end. Q is
    // therefore not counted as read, while P, whose line is complete, is kept.
    const struct {
        const char* name;
        std::string bytes;
        // Templates whose lines stand whole before the damage.
        Texts links;
        Texts pages;
    } cases[] = {
        {"cut inside the page templates", whole.substr(0, whole.find("Q=") + 4), {"A", "B"}, {"P"}},
        {"the end tag of the contents spoilt", spoilt, {"A", "B"}, {"P", "Q"}},
    };
    const QRegularExpression backupName(QStringLiteral(R"(^\d{14}_\d{3}_vqkTemplate\.bak$)"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file moved aside by the previous case is removed first, so the count of one below
        // belongs to this case.
        for (const auto& entry : fs::directory_iterator(Folder())) {
            if (entry.path().extension() == ".bak")
                fs::remove(entry.path());
        }
        WriteBytes(TemplatePath(), c.bytes);
        // Clearing comes before the restart, as the start itself raises the box that is checked.
        Responder.ClearQuestions();
        Restart();

        std::vector<fs::path> backups;
        for (const auto& entry : fs::directory_iterator(Folder())) {
            if (backupName.match(QString::fromStdString(entry.path().filename().string()))
                    .hasMatch())
                backups.push_back(entry.path());
        }
        ASSERT_EQ(backups.size(), 1U);
        EXPECT_EQ(ReadBytes(backups[0]), c.bytes) << "the old bytes, exactly";
        EXPECT_FALSE(fs::exists(TemplatePath())) << "moved, not copied";
        ASSERT_EQ(Responder.Questions().size(), 1U);
        const TQuestion& box = Responder.Questions()[0];
        EXPECT_EQ(box.Kind, TQuestionKind::ErrorBox);
        // Both names, as the system spells them, where the box puts them.
        EXPECT_EQ(std::count(box.Text.begin(), box.Text.end(), FileNameMark), 2) << box.Text;
        // The order matters, since the names fill the marks in turn: first the damaged file, then
        // the name it was moved to.
        EXPECT_EQ(box.FileNames, (std::vector<fs::path>{TemplatePath(), backups[0]}));
        EXPECT_EQ(Items(*Form->cbLinkTempNames), c.links);
        EXPECT_EQ(Items(*Form->cbPageTempNames), c.pages);

        // Both texts are taken before C is added, so they stand for exactly what the damaged file
        // yielded.
        const std::string readLinks = Form->LinkTemplates()->GetText();
        const std::string readPages = Form->PageTemplates()->GetText();
        StoreLink("C", "c");
        ASSERT_TRUE(Form->close());
        EXPECT_EQ(ReadBytes(backups[0]), c.bytes) << "the close leaves the moved file alone";
        TTemplateLibrary back;
        // Loaded shows that the file written by the close is whole again, although the window had
        // started from a damaged one. It is read by a separate library, not by the window that
        // wrote it.
        ASSERT_EQ(back.Read(TemplatePath().string()), TTemplateFileRead::Loaded);
        EXPECT_EQ(back.LinkTemplates.GetText(), readLinks + "C=c\r\n");
        EXPECT_EQ(back.PageTemplates.GetText(), readPages);
    }
}

} // namespace
