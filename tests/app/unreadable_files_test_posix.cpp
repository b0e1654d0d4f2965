#include "form1_fixture.h"
#include "template_test_support.h"

#include "docs/template_file.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "text/escape.h"
#include "text/light_strings.h"
#include "ui/controls.h"
#include "ui/editor.h"
#include "ui/file_dialogs.h"
#include "ui/toolbar.h"

#include <algorithm>
#include <filesystem>
#include <pwd.h>
#include <sys/fsuid.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Permission bits do not bind root. While the guard lives, this thread's file checks are made
// as the user nobody: the file-system ids alone change, and with them root's override of the
// bits goes, so a file without permissions is refused here as it is to a user. The rest of the
// process keeps its rights; an ordinary user needs no guard.
class TFileChecksAsNobody {
public:
    TFileChecksAsNobody() {
        if (::geteuid() != 0) {
            FBinding = true;
            return;
        }
        const passwd* nobody = ::getpwnam("nobody");
        if (nobody == nullptr)
            return;
        ::setfsgid(nobody->pw_gid);
        ::setfsuid(nobody->pw_uid);
        FDropped = true;
        // An id out of range changes nothing and answers the id in force.
        FBinding = static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1))) == nobody->pw_uid;
    }
    ~TFileChecksAsNobody() {
        if (FDropped) {
            ::setfsuid(0);
            ::setfsgid(0);
        }
    }
    TFileChecksAsNobody(const TFileChecksAsNobody&) = delete;
    TFileChecksAsNobody& operator=(const TFileChecksAsNobody&) = delete;

    bool Binding() const { return FBinding; }

private:
    bool FDropped = false;
    bool FBinding = false;
};

const std::string NoRights = "running as root without the user nobody to check permissions as";

class UnreadableFiles : public Form1Test {
protected:
    fs::path Folder() const { return fs::path(Dir.path().toStdString()); }
    std::string PathOf(const std::string& name) const { return ExeFolder + name; }

    // A saved document the window shows, which a refused file must not replace.
    void ShowSavedDocument() {
        ShowForm();
        Form->edSiteList->SetText("mine,http://m/,x,out");
        Form->SaveDialog1->SetFileName(PathOf("mine.vqk"));
        ASSERT_TRUE(Form->SaveDocument());
        Responder.ClearQuestions();
    }

    // The window still shows the saved document, and a save goes there.
    void ExpectTheSavedDocumentStays() {
        EXPECT_EQ(Form->edSiteList->Text(), "mine,http://m/,x,out");
        EXPECT_EQ(Form->SaveDialog1->FileName(), PathOf("mine.vqk"));
        EXPECT_EQ(Form->Document().FileName(), PathOf("mine.vqk"));
        EXPECT_FALSE(Form->IsDocumentModified());
    }

    // Ctrl+S after an edit writes the saved document, asking nothing.
    void SaveAnEdit() {
        Form->edSiteList->SetText("edited,http://e/,x,out");
        QTest::keyClick(Form.get(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(Responder.Questions().empty());
        EXPECT_NE(ReadBytes(Folder() / "mine.vqk").find("edited,http://e/"), std::string::npos);
    }

    bool Recent(const std::string& path) {
        const std::vector<fs::path>& items = Form->RecentFiles().Items();
        return std::find(items.begin(), items.end(), fs::path(path)) != items.end();
    }

    // The last box: its text, with the mark where the box puts the file's name, and that name.
    void ExpectLastBox(const std::string& text, const std::string& path) {
        ASSERT_FALSE(Responder.Questions().empty());
        const TQuestion& box = Responder.Questions().back();
        EXPECT_EQ(box.Kind, TQuestionKind::ErrorBox);
        EXPECT_EQ(box.Text, text);
        EXPECT_EQ(box.FileNames, (std::vector<fs::path>{path}));
    }
};

TEST_F(UnreadableFiles, AFolderOrAVanishedFileIsToldWithItsReasonAndNeverBecomesTheSaveTarget) {
    fs::create_directory(Folder() / "x.vqk");
    ShowSavedDocument();
    ASSERT_TRUE(Form->SaveSetFile(PathOf("gone.vqk")));
    Form->RecentFiles().Add(PathOf("gone.vqk"));
    fs::remove(Folder() / "gone.vqk");
    const struct {
        const char* name;
        std::string path;
        bool fromRecent;
        std::string box;
    } cases[] = {
        {"a folder named x.vqk", PathOf("x.vqk"), false,
         Sjis("セットファイルを読み込めません。\r\n") + FileNameMark +
             Sjis("\r\n指定されたパスはフォルダーです。")},
        {"a recent file that vanished", PathOf("gone.vqk"), true,
         Sjis("セットファイルが見つかりません。\r\n") + FileNameMark +
             Sjis("\r\n指定されたファイルが見つかりません。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fromRecent) {
            Form->OpenRecentFile(c.path);
        } else {
            Responder.QueueFileName(c.path);
            Form->tbOpenFile->click();
        }
        ExpectLastBox(c.box, c.path);
        ExpectTheSavedDocumentStays();
        EXPECT_EQ(Recent(c.path), c.fromRecent) << "a refused file joins no list";
        Responder.ClearQuestions();
    }
    SaveAnEdit();
    EXPECT_TRUE(fs::is_directory(Folder() / "x.vqk"));
    EXPECT_FALSE(fs::exists(Folder() / "gone.vqk")) << "nothing was saved under a refused name";
}

TEST_F(UnreadableFiles, ASetFileThatMayNotBeReadIsAccessDeniedAndNeverSavedOver) {
    // Nobody must reach the file through the folder, or the folder would be what is refused.
    fs::permissions(Folder(), fs::perms::all);
    ShowSavedDocument();
    const std::string locked = PathOf("locked.vqk");
    ASSERT_TRUE(Form->SaveSetFile(locked));
    const std::string bytes = ReadBytes(locked);
    fs::permissions(locked, fs::perms::none);
    {
        const TFileChecksAsNobody asUser;
        if (!asUser.Binding())
            GTEST_SKIP() << NoRights;
        Responder.QueueFileName(locked);
        Form->tbOpenFile->click();
    }
    ASSERT_EQ(Responder.Questions().size(), 2U);
    ExpectLastBox(Sjis("セットファイルを読み込めません。\r\n") + FileNameMark +
                      Sjis("\r\nアクセスが拒否されました。"),
                  locked);
    ExpectTheSavedDocumentStays();
    EXPECT_FALSE(Recent(locked));
    Responder.ClearQuestions();
    SaveAnEdit();
    fs::permissions(locked, fs::perms::owner_read);
    EXPECT_EQ(ReadBytes(locked), bytes);
}

TEST_F(UnreadableFiles, ATemplateFileThatMayNotBeReadIsNotWrittenOverAtTheClose) {
    // Nobody must find the file, and the executable's folder must stay a portable copy's.
    fs::permissions(Folder(), fs::perms::all);
    const std::string path = PathOf("vqkTemplate.tmpl");
    TTemplateLibrary library;
    library.LinkTemplates.SetValue("A", EscapeLineBreaks("<a href=\"{$URL}\">{$Name}</a>"));
    library.PageTemplates.SetValue("P", EscapeLineBreaks("<p>\r\n{$Links}</p>"));
    ASSERT_TRUE(library.Write(path));
    const std::string bytes = ReadBytes(path);
    fs::permissions(path, fs::perms::none);
    Form.reset();
    {
        const TFileChecksAsNobody asUser;
        if (!asUser.Binding())
            GTEST_SKIP() << NoRights;
        Form = std::make_unique<TForm1>();
        Form->Startup();
    }
    ASSERT_EQ(Responder.Questions().size(), 1U);
    ExpectLastBox(Sjis("テンプレートファイルを読み込めません。\r\n") + FileNameMark +
                      Sjis("\r\nアクセスが拒否されました。\r\n\r\n"
                           "このファイルは、終了するときにも上書きしません。"),
                  path);
    EXPECT_EQ(Form->LinkTemplates()->Count(), 0);
    Responder.ClearQuestions();

    // Root could write the file now; the close still leaves it, and says what is not saved.
    Form->edLinkTemplate->SetText("c");
    Form->cbLinkTempNames->SetText("C");
    Form->tbAddLinkTemp->click();
    Responder.QueueAnswer(TModalResult::OK);
    Responder.QueueAnswer(TModalResult::Yes);
    EXPECT_TRUE(Form->close());
    ASSERT_EQ(Responder.Questions().size(), 2U);
    EXPECT_EQ(Responder.Questions()[0].Kind, TQuestionKind::ErrorBox);
    EXPECT_EQ(Responder.Questions()[0].Text,
              Sjis("テンプレートファイルを読み込めなかったため、上書きしませんでした。"
                   "\r\nこの実行で追加したテンプレートは保存されていません。"));
    EXPECT_EQ(Responder.Questions()[1].Kind, TQuestionKind::ConfirmBox);
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::none);
    fs::permissions(path, fs::perms::owner_read);
    EXPECT_EQ(ReadBytes(path), bytes);
}

} // namespace
