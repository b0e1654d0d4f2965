/*
 * Checks the layer between the program's CP932 strings and Qt: dialogs, clipboard, captions,
 * dropped files and translated texts. In the dialog and shell tests a scripted responder stands in
 * for the user: answers are queued first, the call takes one, and the question it recorded is
 * inspected afterwards. Drag and drop is tested by sending Qt events straight to a form. The
 * widgets and the clipboard need a QApplication to exist before these tests run.
 */
#include "platform/cp932.h"
#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/file_dialogs.h"
#include "ui/test_responder.h"

#include <QApplication>
#include <QDropEvent>
#include <QLocale>
#include <QMimeData>
#include <QUrl>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// The installed pointer refers to a member of the fixture, so it has to be cleared before the
// fixture is destroyed. Every test gets a new responder and therefore starts with no recorded
// questions.
class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override { InstallTestResponder(&Responder); }
    void TearDown() override { InstallTestResponder(nullptr); }
    TTestResponder Responder;
};

// A filter alternates labels and patterns, split at the bar. A label that already ends in its
// pattern in brackets is taken as it is; otherwise the patterns are added, with semicolons turned
// into spaces: "Text|*.txt;*.log" gives "Text (*.txt *.log)". A last label without a pattern is
// dropped.
TEST(FilterTest, PairsBecomeQtNameFilters) {
    const struct {
        std::string Filter;
        QStringList Expected;
    } cases[] = {
        {Sjis("データファイル(*.dat)|*.dat|テキストファイル(*.txt)|*.txt|セットファイル(*.vqk)|*."
              "vqk"),
         {QString::fromUtf8("データファイル(*.dat)"), QString::fromUtf8("テキストファイル(*.txt)"),
          QString::fromUtf8("セットファイル(*.vqk)")}},
        {"Text|*.txt;*.log", {QStringLiteral("Text (*.txt *.log)")}},
        {"All|*.*|Orphan", {QStringLiteral("All (*.*)")}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Filter);
        EXPECT_EQ(FilterToNameFilters(c.Filter), c.Expected);
    }
}

TEST_F(DesktopTest, FileDialogsAnswerFromTheScript) {
    TSaveDialog dialog(nullptr, "SaveDialog1");
    dialog.SetFilter("Set|*.vqk");
    dialog.SetDefaultExt("vqk");
    dialog.SetOptions(ofOverwritePrompt | ofEnableSizing);
    const std::filesystem::path before(u8"前の.vqk");
    const std::filesystem::path after(u8"新しい.vqk");
    dialog.SetFileName(before);
    // With nothing queued the dialog acts as cancelled and keeps its file name. The question is
    // still recorded, as entry 0.
    EXPECT_FALSE(dialog.Execute()) << "no scripted name cancels";
    EXPECT_EQ(dialog.FileName(), before);
    Responder.QueueFileName(after);
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), after);
    // An explicit nullopt is a scripted cancel, and it brings the count to three.
    Responder.QueueFileName(std::nullopt);
    EXPECT_FALSE(dialog.Execute());
    ASSERT_EQ(Responder.Questions().size(), 3U);
    const TQuestion& q = Responder.Questions()[1];
    EXPECT_EQ(q.Kind, TQuestionKind::SaveDialog);
    // Entry 1 shows the dialog as it was when asked, so it holds the old name although the answer
    // has since replaced it.
    EXPECT_EQ(q.FileNames, std::vector<std::filesystem::path>{before});
    EXPECT_EQ(q.Filter, "Set|*.vqk");
    EXPECT_EQ(q.DefaultExt, "vqk");
    EXPECT_EQ(q.Options, ofOverwritePrompt | ofEnableSizing);
    TOpenDialog open(nullptr, "OpenDialog1");
    Responder.QueueFileName("a.dat");
    EXPECT_TRUE(open.Execute());
    EXPECT_EQ(Responder.Questions().back().Kind, TQuestionKind::OpenDialog);
}

TEST_F(DesktopTest, ShellOpenAndBringToFrontAreRecorded) {
    ShellOpen(Sjis("mailto:誰か@example.jp"));
    TForm form("Form1");
    BringToFront(&form);
    // A null form is ignored and leaves no record, which is why two questions are expected after
    // three calls.
    BringToFront(nullptr);
    ASSERT_EQ(Responder.Questions().size(), 2U);
    EXPECT_EQ(Responder.Questions()[0].Kind, TQuestionKind::ShellOpen);
    EXPECT_EQ(Responder.Questions()[0].Text, Sjis("mailto:誰か@example.jp"));
    EXPECT_EQ(Responder.Questions()[1].Kind, TQuestionKind::BringToFront);
    EXPECT_EQ(Responder.Questions()[1].Text, "Form1");
}

TEST(ClipboardTest, TextsCrossAsCp932) {
    // The empty string must come back empty as well, and must replace the text the round before
    // left on the clipboard.
    for (const std::string& text : {Sjis("日本語\r\nテキスト"), std::string()}) {
        ClipboardSetText(text);
        EXPECT_EQ(ClipboardGetText(), text);
    }
}

TEST(ApplicationTest, FormsJoinAndLeaveTheApplication) {
    // Other forms may already be registered, so the test counts from here instead of assuming an
    // empty list.
    const std::size_t before = Application().Forms().size();
    {
        TForm first("First");
        TForm second("Second");
        ASSERT_EQ(Application().Forms().size(), before + 2);
        EXPECT_EQ(Application().Forms()[before], &first);
        EXPECT_EQ(Application().Forms()[before + 1], &second);
        first.SetCaption(Sjis("題名"));
        // Qt holds the title as Unicode while Caption gives it back in CP932; both must stand for
        // the same text.
        EXPECT_EQ(first.windowTitle(), QString::fromUtf8("題名"));
        EXPECT_EQ(first.Caption(), Sjis("題名"));
    }
    EXPECT_EQ(Application().Forms().size(), before);
}

// The file system's own names, also one whose bytes are no UTF-8 (CP932 bytes of "サイト"),
// which the URL keeps percent-encoded.
TEST(ApplicationTest, DroppedFilesArriveAsTheSystemsOwnNames) {
    TForm form("Form1");
    std::vector<std::filesystem::path> dropped;
    // The handler writes into a local variable, so it must not run after this test has returned.
    form.OnDropFiles = [&](const std::vector<std::filesystem::path>& paths) { dropped = paths; };
    form.SetAcceptDropFiles(true);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromUtf8("/データ/一.txt")),
                  QUrl::fromLocalFile(QStringLiteral("/b.vqk"))});
#ifndef _WIN32
    // This name is appended in encoded form because its bytes are not valid UTF-8 and could not
    // pass through a QString unchanged.
    data.setUrls(data.urls() << QUrl::fromEncoded("file:///%83T%83C%83g.txt"));
#endif
    // A drop goes to the widget that accepted the drag when it entered.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_TRUE(dropped.empty()) << "handled only once the drop has finished";
    // The form hands the names over from the event queue, so the handler does not run until events
    // are processed.
    QCoreApplication::processEvents();
    std::vector<std::filesystem::path> expected = {std::filesystem::path(u8"/データ/一.txt"),
                                                   "/b.vqk"};
#ifndef _WIN32
    // The literal is split because a C straight after \x83 would be read as a further hex digit.
    expected.emplace_back("/\x83T\x83"
                          "C\x83g.txt");
#endif
    EXPECT_EQ(dropped, expected);
}

// One remote address is enough to refuse the whole drag, even beside a local file. Data with no
// addresses at all, such as plain text, is refused too.
TEST(ApplicationTest, ADragCarryingAnythingButLocalFilesIsRefused) {
    TForm form("Form1");
    // A handler is set and dropping is switched on, so a refusal can only be due to what the drag
    // carries.
    form.OnDropFiles = [](const std::vector<std::filesystem::path>&) {};
    form.SetAcceptDropFiles(true);
    const std::vector<QList<QUrl>> refused = {
        {QUrl(QStringLiteral("https://example.com/a.txt"))},
        {QUrl::fromLocalFile(QStringLiteral("/a.txt")), QUrl(QStringLiteral("ftp://h/b.txt"))},
        {},
    };
    for (const QList<QUrl>& urls : refused) {
        QMimeData data;
        data.setUrls(urls);
        if (urls.isEmpty()) {
            data.setText(QStringLiteral("plain text"));
        }
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Cleared before sending, so that an accepted event could only result from the form's own
        // answer.
        enter.setAccepted(false);
        QApplication::sendEvent(&form, &enter);
        EXPECT_FALSE(enter.isAccepted()) << urls.size();
    }
}

} // namespace

namespace {

TEST(QtTextsTest, QtsOwnButtonsAndDialogsSpeakJapanese) {
    ASSERT_TRUE(InstallJapaneseQtTexts());
    EXPECT_TRUE(InstallJapaneseQtTexts()) << "a second call keeps the first";
    // translate returns the source text when it has no translation, so a result different from the
    // English text shows that one was loaded.
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "File &name:"),
              QStringLiteral("File &name:"));
    // QLocale() is the default locale of the whole process, not a setting of this test.
    EXPECT_EQ(QLocale().language(), QLocale::Japanese);
}

// The filter index counts from 1. A name without an extension takes that of the chosen type, so
// index 2 turns "/d/list" into "/d/list.txt" despite the default vqk. The pattern *.* names no
// extension, so the default applies there. An extension already typed is kept, and a dot in a
// directory name does not count as one.
TEST_F(DesktopTest, ASavedNameWithoutExtensionTakesTheChosenTypes) {
    TSaveDialog save(nullptr, "SaveDialog1");
    save.SetFilter(Sjis("セットファイル(*.vqk)|*.vqk|テキストファイル(*.txt)|*.txt|すべて|*.*"));
    save.SetDefaultExt("vqk");
    TOpenDialog open(nullptr, "OpenDialog1");
    // The open dialog gets the same filter, so the bare name expected below shows that the filter
    // adds no extension there.
    open.SetFilter(save.Filter());
    const struct {
        int FilterIndex;
        const char* Typed;
        const char* Saved;
    } cases[] = {
        {1, "/d/myset", "/d/myset.vqk"},     {2, "/d/list", "/d/list.txt"},
        {3, "/d/any", "/d/any.vqk"},         {2, "/d/keep.dat", "/d/keep.dat"},
        {1, "/d.x/plain", "/d.x/plain.vqk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        save.SetFilterIndex(c.FilterIndex);
        Responder.QueueFileName(std::string(c.Typed));
        ASSERT_TRUE(save.Execute());
        EXPECT_EQ(save.FileName(), c.Saved);
    }
    Responder.QueueFileName(std::string("/d/opened"));
    ASSERT_TRUE(open.Execute());
    EXPECT_EQ(open.FileName(), "/d/opened") << "an opened name is taken as it is";
}

} // namespace
