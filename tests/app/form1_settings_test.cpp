/*
 * Follows the window's settings through quastor.ini: what a close writes, what the next start
 * reads back, and what happens when the file is damaged, cannot be written or would hold a value
 * that does not read back. The fixture puts the executable in a temporary folder, so each test
 * begins without a settings file. Closing the form writes the file and Startup of a new form reads
 * it, so the tests change controls, close, build a second form and compare.
 */
#include "docs/blocks.h"
#include "form1_fixture.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "settings/ini_file.h"
#include "ui/controls.h"
#include "ui/editor.h"
#include "ui/list_view.h"
#include "ui/spin_edit.h"

#include <QApplication>
#include <string>

namespace {

// Builds the block expected for one control property, with WrapBlock adding the same framing as in
// the saved file. The key is control and property joined by a dot, such as "seLinkCounts.value".
std::string Props(const std::string& key, const std::string& value) {
    return WrapBlock(key + "\t_Props_\t", value);
}

class Form1SettingsTest : public Form1Test {
protected:
    std::filesystem::path IniPath() const { return PathOfQString(Dir.path()) / "quastor.ini"; }

    std::string IniText() const {
        std::string bytes;
        // An unreadable file gives a text that matches no expected content, so the failing
        // comparison shows the cause.
        return ReadWholeFile(IniPath(), bytes) ? bytes : "(unreadable)";
    }

    // Closes the window as the user does and starts the tool again.
    void Restart() {
        // The close comes first because it is what saves the settings.
        ASSERT_TRUE(Form->close());
        // The old form is destroyed before the new one is built; assigning directly would
        // construct the second window while the first still lives.
        Form.reset();
        Form = std::make_unique<TForm1>();
        Form->Startup();
    }

    void ShowPage(TTabSheet* sheet) {
        Form->PageControl1->SetActivePage(sheet);
        // Lets the page take its layout, so that heights read or set afterwards are real ones.
        QApplication::processEvents();
    }
};

TEST_F(Form1SettingsTest, TheFirstStartKeepsTheFormsValuesAndTheFirstCloseWritesFiveLines) {
    // Startup alone creates no file; the close further down does.
    EXPECT_FALSE(FileExists(IniPath()));
    EXPECT_EQ(Form->seLinkCounts->Value(), 4);
    EXPECT_EQ(Form->seLinkPages->Value(), 1);
    EXPECT_EQ(Form->edFileName->Text(), "link");
    EXPECT_EQ(Form->pos(), QPoint(0, 0));
    EXPECT_EQ(Form->size(), QSize(776, 480));
    ShowForm();
    ShowPage(Form->tsLinkSource);
    EXPECT_EQ(Form->lvSiteList->height(), 113);
    ShowPage(Form->TabSheet3);
    EXPECT_EQ(Form->Panel1->height(), 206);

    ASSERT_TRUE(Form->close());
    // The position is read from the form, since the window system may have placed the shown window
    // elsewhere than at 0, 0.
    const std::string pos =
        std::to_string(Form->x()) + "\t" + std::to_string(Form->y()) + "\t776\t480";
    // The first entry holds the rectangle as left, top, width and height divided by tabs. The
    // key-value marker follows, then one property block per line, and the component marker ends
    // the section.
    EXPECT_EQ(IniText(), "Form1.Pos=" + pos + "\t#_ZTDivKeyValues_#\t\t#_ZTDivMultiLine_#\t" +
                             Props("lvSiteList.height", "113") + "\r\n" +
                             Props("Panel1.height", "206") + "\r\n" +
                             Props("seLinkCounts.value", "4") + "\r\n" +
                             Props("seLinkPages.value", "1") + "\r\n" +
                             Props("edFileName.text", "link") + "\t#_ZTDivComponent_#\t\r\n");
}

TEST_F(Form1SettingsTest, TheNextStartRestoresTheRectangleHeightsCountsAndStem) {
    ShowForm();
    Form->move(40, 60);
    Form->resize(700, 480);
    ShowPage(Form->tsLinkSource);
    // The site table is the upper part of Splitter1 and takes 150; Panel1 is the second part of
    // Splitter2 and takes the 180 set below.
    Form->Splitter1->setSizes({150, 300});
    ShowPage(Form->TabSheet3);
    Form->Splitter2->setSizes({200, 180});
    Form->seLinkCounts->SetValue(7);
    Form->seLinkPages->SetValue(3);
    Form->edFileName->SetText(Sjis("ページ"));
    QApplication::processEvents();
    // Read back after the events are processed, so the comparison uses the place the window really
    // got.
    const QPoint pos = Form->pos();

    Restart();
    EXPECT_EQ(Form->pos(), pos);
    EXPECT_EQ(Form->size(), QSize(700, 480));
    EXPECT_EQ(Form->seLinkCounts->Value(), 7);
    EXPECT_EQ(Form->seLinkPages->Value(), 3);
    EXPECT_EQ(Form->edFileName->Text(), Sjis("ページ"));
    ShowForm();
    ShowPage(Form->tsLinkSource);
    EXPECT_EQ(Form->lvSiteList->height(), 150) << "the splitter has moved";
    ShowPage(Form->TabSheet3);
    EXPECT_EQ(Form->Panel1->height(), 180);
}

TEST_F(Form1SettingsTest, AMaximizedWindowOpensMaximizedOverItsNormalRectangle) {
    ShowForm();
    Form->move(20, 30);
    Form->resize(700, 400);
    QApplication::processEvents();
    // Taken before maximizing, because this normal position is what has to be restored.
    const QPoint pos = Form->pos();
    Form->showMaximized();
    QApplication::processEvents();
    ASSERT_TRUE(Form->isMaximized());

    Restart();
    // Checked before the window is shown: Startup itself restores the maximized state, and
    // position and size still give the normal rectangle.
    EXPECT_TRUE(Form->isMaximized());
    // The settings file keeps the normal rectangle, as it does for a normal window.
    EXPECT_EQ(Form->pos(), pos);
    EXPECT_EQ(Form->size(), QSize(700, 400));
    // rfind with start position 0 can match only at the beginning, so a result of 0 means the file
    // starts with this text.
    EXPECT_EQ(IniText().rfind("Form1.Pos=20\t30\t700\t400\t", 0), 0U) << IniText();
    ShowForm();
    EXPECT_TRUE(Form->isMaximized());

    // The saved state has to be cleared again as well, so a window closed at normal size must not
    // come back maximized.
    Form->showNormal();
    QApplication::processEvents();
    Restart();
    EXPECT_FALSE(Form->isMaximized());
}

TEST_F(Form1SettingsTest, EveryCloseAttemptWritesTheFile) {
    Form->seLinkCounts->SetValue(9);
    bool canClose = true;
    // Calls the handler directly, so the form stays open and can be asked twice; the second call
    // has to replace the 9 by 8.
    Form->FormCloseQuery(Form.get(), canClose);
    EXPECT_TRUE(canClose);
    EXPECT_NE(IniText().find(Props("seLinkCounts.value", "9")), std::string::npos);
    Form->seLinkCounts->SetValue(8);
    Form->FormCloseQuery(Form.get(), canClose);
    EXPECT_NE(IniText().find(Props("seLinkCounts.value", "8")), std::string::npos);
}

TEST_F(Form1SettingsTest, ASettingsFileThatCannotBeWrittenDoesNotKeepTheWindowOpen) {
    // A folder with the settings file's name stands in its way, and the file inside keeps that
    // folder from being empty, so a save can neither write nor simply replace it.
    ASSERT_TRUE(ForceDirectories(IniPath()));
    ASSERT_TRUE(WriteWholeFileAtomic(IniPath() / "inside", "kept"));
    ShowForm();
    Form->seLinkCounts->SetValue(9);
    EXPECT_TRUE(Form->close());
    EXPECT_FALSE(Form->isVisible());
    EXPECT_TRUE(Responder.Questions().empty()) << "nothing is reported";
    std::string inside;
    ASSERT_TRUE(ReadWholeFile(IniPath() / "inside", inside));
    EXPECT_EQ(inside, "kept");
}

TEST_F(Form1SettingsTest, SettingsThatWouldNotReadBackAreRefusedWithTheValueNamed) {
    ShowForm();
    Form->seLinkCounts->SetValue(9);
    EXPECT_TRUE(Form->close());
    const std::string saved = IniText();
    ASSERT_NE(saved.find(Props("seLinkCounts.value", "9")), std::string::npos);

    // The first stem contains the marker that ends the section, so reading would stop in the
    // middle of the value. The second is built with its length of 5, because a plain literal would
    // end at the zero byte.
    const struct {
        const char* name;
        std::string stem;
    } cases[] = {
        {"the component marker", "x\t#_ZTDivComponent_#\ty"},
        {"a zero byte", std::string("li\0nk", 5)},
    };
    // Raised before use, so the rounds work with 21 and 22. The first saves 21 links, 31 pages and
    // heights of 121 and 171; since the numbers differ each time, values left from an earlier
    // round cannot pass.
    int set = 20;
    Restart();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowForm();
        ++set;
        Form->seLinkCounts->SetValue(set);
        Form->seLinkPages->SetValue(set + 10);
        ShowPage(Form->tsLinkSource);
        Form->Splitter1->setSizes({100 + set, 300});
        ShowPage(Form->TabSheet3);
        Form->Splitter2->setSizes({200, 150 + set});
        Form->edFileName->SetText(c.stem);
        // Makes sure the edit field kept the stem unaltered; otherwise the save would have nothing
        // to refuse.
        ASSERT_EQ(Form->edFileName->Text(), c.stem);
        QApplication::processEvents();
        Responder.ClearQuestions();
        EXPECT_TRUE(Form->close()) << "a refused settings file does not keep the window open";
        ASSERT_EQ(Responder.Questions().size(), 1u);
        const TQuestion& asked = Responder.Questions()[0];
        EXPECT_EQ(asked.Kind, TQuestionKind::ErrorBox);
        // The message has to begin with the name of the refused value; what follows it is left
        // open.
        EXPECT_EQ(asked.Text.find(Sjis("設定ファイルの値「edFileName.text」")), 0u) << asked.Text;
        // Refused alone: the stem keeps what the file held, everything else is saved.
        EXPECT_NE(IniText().find(Props("edFileName.text", "link")), std::string::npos);

        // The tool again, without a second close of the window closed above.
        Responder.ClearQuestions();
        Form.reset();
        Form = std::make_unique<TForm1>();
        Form->Startup();
        EXPECT_TRUE(Responder.Questions().empty()) << "the file is whole: the start is quiet";
        EXPECT_EQ(Form->seLinkCounts->Value(), set);
        EXPECT_EQ(Form->seLinkPages->Value(), set + 10);
        EXPECT_EQ(Form->edFileName->Text(), "link");
        ShowForm();
        ShowPage(Form->tsLinkSource);
        EXPECT_EQ(Form->lvSiteList->height(), 100 + set);
        ShowPage(Form->TabSheet3);
        EXPECT_EQ(Form->Panel1->height(), 150 + set);
    }
}

TEST_F(Form1SettingsTest, ADamagedFileLeavesTheFormsValuesWhereItHasNone) {
    ASSERT_TRUE(WriteWholeFileAtomic(IniPath(), "Form1.Pos=15\tx\r\ngarbage\t#_ZTDivComponent_#\t" +
                                                    Props("seLinkPages.value", "5") +
                                                    "\t#_ZTDivComponent_#\t\r\n"));
    // The form from SetUp started before the damaged file existed, so a new one is needed. It is
    // dropped without a close, which would write good settings over the damaged ones.
    Form.reset();
    Form = std::make_unique<TForm1>();
    Form->Startup();
    EXPECT_EQ(Form->pos(), QPoint(0, 0)) << "no key-value marker: no rectangle";
    EXPECT_EQ(Form->size(), QSize(776, 480));
    EXPECT_EQ(Form->seLinkPages->Value(), 1) << "the block lies behind the component marker";
    EXPECT_EQ(Form->seLinkCounts->Value(), 4);
}

} // namespace
