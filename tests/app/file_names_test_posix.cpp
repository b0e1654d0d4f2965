// The window knows files by the file system's own names: a name CP932 cannot spell, a folder of
// such a name and a name in raw CP932 bytes open, save, drop and stay in the recent list, and a
// box about a file names it as the system spells it.

#include "form1_fixture.h"

#include "app/recent_files.h"
#include "app/site_files.h"
#include "docs/set_file.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "ui/controls.h"
#include "ui/editor.h"
#include "ui/file_dialogs.h"
#include "ui/message_boxes.h"
#include "ui/qt_path.h"
#include "ui/toolbar.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// "サイト" in CP932 bytes: no UTF-8, so Qt cannot carry it as a QString.
const std::string RawCp932 = "\x83\x54\x83\x43\x83\x67";

struct TNameCase {
    const char* Label;
    std::string Folder; // empty for none
    std::string Name;
};

const TNameCase NameCases[] = {
    {"accented name", "", "caf\xC3\xA9"},
    {"accented folder", "d\xC3\xA9", "sites"},
    {"raw CP932 bytes", "", RawCp932},
};

class FileNamesTest : public Form1Test {
protected:
    fs::path Root() const { return fs::path(Dir.path().toStdString()); }
    fs::path PathOf(const TNameCase& c, const char* ext) const {
        const fs::path folder = c.Folder.empty() ? Root() : Root() / c.Folder;
        fs::create_directories(folder);
        return folder / (c.Name + ext);
    }
    const TQuestion* LastOf(TQuestionKind kind) const {
        const TQuestion* found = nullptr;
        for (const TQuestion& q : Responder.Questions())
            if (q.Kind == kind)
                found = &q;
        return found;
    }
    // A drag from a file manager, whose URL keeps the name's bytes percent-encoded.
    void DropFile(const fs::path& path) {
        QMimeData data;
        data.setUrls({QUrl::fromEncoded(
            "file://" + QByteArray::fromStdString(path.native()).toPercentEncoding("/"))});
        const QPoint at(10, 10);
        QWidget* target = Form->edSiteList->viewport();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        QCoreApplication::processEvents();
    }
};

TEST_F(FileNamesTest, DialogsOpenAndSaveUnderTheSystemsOwnNames) {
    for (const TNameCase& c : NameCases) {
        SCOPED_TRACE(c.Label);
        const fs::path set = PathOf(c, ".vqk");
        const fs::path list = PathOf(c, ".txt");
        Form->edSiteList->SetText(Sjis("一覧") + c.Label);
        Responder.QueueFileName(set);
        ASSERT_TRUE(Form->SaveDocumentAs());
        Responder.QueueFileName(list);
        ASSERT_TRUE(Form->SaveDocumentAs());
        TSetFile back;
        ASSERT_TRUE(ReadSetFile(set, back));
        EXPECT_EQ(back.SiteList, Sjis("一覧") + c.Label);
        for (const fs::path& file : {set, list}) {
            Form->edSiteList->SetText("other");
            Form->edSiteList->SetModified(false);
            Responder.QueueFileName(file);
            Form->tbOpenFileClick(nullptr);
            EXPECT_EQ(Form->edSiteList->Text(), Sjis("一覧") + c.Label) << file;
            EXPECT_EQ(Form->Document().FileName(), file);
            EXPECT_EQ(Form->SaveDialog1->FileName(), file);
        }
        EXPECT_EQ(LastOf(TQuestionKind::ErrorBox), nullptr);
    }
}

TEST_F(FileNamesTest, DroppedFilesOpenUnderTheirOwnBytes) {
    for (const TNameCase& c : NameCases) {
        SCOPED_TRACE(c.Label);
        const fs::path list = PathOf(c, ".txt");
        std::ofstream(list, std::ios::binary) << "dropped " << c.Label;
        Form->edSiteList->SetModified(false);
        DropFile(list);
        EXPECT_EQ(Form->edSiteList->Text(), std::string("dropped ") + c.Label);
        EXPECT_EQ(Form->Document().FileName(), list);
    }
    EXPECT_EQ(LastOf(TQuestionKind::ErrorBox), nullptr);
}

// The box holds the mark where the name goes and the name apart, so no CP932 reading of the
// name ("caf?") can reach it.
TEST_F(FileNamesTest, ErrorBoxesNameTheFileApartFromTheirText) {
    const TNameCase accented = NameCases[0];
    const fs::path missing = PathOf(accented, ".txt");
    Responder.QueueFileName(missing);
    Form->tbOpenFileClick(nullptr);
    const TQuestion* open = LastOf(TQuestionKind::ErrorBox);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->Text, OpenFailedMessage(ENOENT));
    EXPECT_EQ(open->Text.find(Sjis("ファイルを開けません。\r\n") + FileNameMark + "\r\n"), 0u);
    EXPECT_EQ(open->FileNames, std::vector<fs::path>{missing});
    EXPECT_EQ(PathToQString(open->FileNames.front()).toStdString(),
              (Root() / "caf\xC3\xA9.txt").string());

    // A set file that cannot be saved names its file too.
    Responder.ClearQuestions();
    const fs::path nowhere = Root() / "d\xC3\xA9-missing" / (accented.Name + ".vqk");
    Form->SaveDialog1->SetFileName(nowhere);
    EXPECT_FALSE(Form->SaveDocument());
    const TQuestion* save = LastOf(TQuestionKind::ErrorBox);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->Text, SetFileSaveFailedMessage("", ENOENT));
    EXPECT_NE(save->Text.find(FileNameMark), std::string::npos);
    EXPECT_EQ(save->FileNames, std::vector<fs::path>{nowhere});
}

// The title, the note after a save and the question before unsaved work is lost show the
// document's name as the system spells it, never a CP932 reading of it ("caf?").
TEST_F(FileNamesTest, TheTitleTheSavedNoteAndTheSaveQuestionShowTheSystemsName) {
    const fs::path set = PathOf(NameCases[0], ".vqk");
    const QString name = QString::fromUtf8("caf\xC3\xA9.vqk");
    const QString title = QString::fromUtf8(" - Vellumo - Quastor 4号");
    Form->edSiteList->SetText("a,http://a/,x,f");
    Responder.QueueFileName(set);
    ASSERT_TRUE(Form->SaveDocumentAs());
    EXPECT_EQ(Form->windowTitle(), name + title);
    EXPECT_EQ(Form->StatusBar1->currentMessage(), QString::fromUtf8("保存しました：") + name);

    Form->edSiteList->SetText("b,http://b/,y,g");
    EXPECT_EQ(Form->windowTitle(), QLatin1Char('*') + name + title);
    Responder.ClearQuestions();
    Responder.QueueAnswer(TModalResult::Cancel);
    EXPECT_FALSE(Form->close());
    const TQuestion* question = LastOf(TQuestionKind::SaveChangesBox);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->Text, Sjis("「") + FileNameMark +
                                  Sjis("」は変更されています。\r\n\r\n変更内容を保存しますか？"));
    EXPECT_EQ(question->FileNames, std::vector<fs::path>{set.filename()});
    // What the real box shows, put together by the same function.
    EXPECT_EQ(TextWithFileNames(question->Text, question->FileNames),
              QString::fromUtf8("「") + name +
                  QString::fromUtf8("」は変更されています。\r\n\r\n変更内容を保存しますか？"));
}

TEST_F(FileNamesTest, TheRecentListKeepsTheSystemsNamesAndReadsAnOldCp932List) {
    const fs::path raw = PathOf(NameCases[2], ".txt");
    const fs::path accented = PathOf(NameCases[0], ".txt");
    {
        TRecentFiles recent(Root() / "list.recent");
        ASSERT_TRUE(recent.Add(raw));
        ASSERT_TRUE(recent.Add(accented));
    }
    TRecentFiles again(Root() / "list.recent");
    again.Load();
    EXPECT_EQ(again.Items(), (std::vector<fs::path>{accented, raw}));

    // A list from before names its files by CP932 paths: Japanese reaches the file system as
    // UTF-8, as it did when the list was written.
    const std::string oldLine = Root().string() + "/" + Sjis("作業.vqk");
    std::ofstream(Root() / "old.recent", std::ios::binary) << oldLine << "\r\n";
    TRecentFiles old(Root() / "old.recent");
    old.Load();
    EXPECT_EQ(old.Items(), std::vector<fs::path>{Root() / "作業.vqk"});

    // Opened from the list, a name Qt cannot carry still opens: it never passes through Qt.
    std::ofstream(raw, std::ios::binary) << "raw list";
    Form->OpenRecentFile(raw);
    EXPECT_EQ(Form->edSiteList->Text(), "raw list");
    EXPECT_EQ(Form->Document().FileName(), raw);
}

} // namespace
