/*
 * Checks the state in which the main window comes up after Startup: geometry, tool bars, pages,
 * editors, splitters, table columns and file dialogs. Each test gets a fresh form from the fixture
 * and compares it with literal values, so a changed design value has to be changed here as well.
 * Most tests read a form that has not been shown; the two that measure laid-out geometry call
 * ShowForm first. Japanese literals go through Sjis where the form gives its text as CP932.
 */
#include "form1_fixture.h"
#include "platform/cp932.h"
#include "ui/controls.h"
#include "ui/editor.h"
#include "ui/file_dialogs.h"
#include "ui/list_view.h"
#include "ui/properties.h"
#include "ui/spin_edit.h"
#include "ui/toolbar.h"

#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <vector>

namespace {

// The row of a tool bar as names; "|" stands for a separator.
std::vector<std::string> RowOf(const TToolBar& bar) {
    // A separator is written with its width behind the bar, so one 8 pixels wide becomes "|8";
    // other items give their object name. Comparing the whole vector then catches a missing,
    // extra, misplaced or resized entry at once.
    std::vector<std::string> names;
    for (QAction* action : bar.actions()) {
        // Each action must have a widget on the bar, because both branches below read through this
        // pointer.
        QWidget* widget = bar.widgetForAction(action);
        const bool separator = qobject_cast<TToolSeparator*>(widget) != nullptr;
        names.push_back(separator ? std::string("|").append(std::to_string(widget->width()))
                                  : widget->objectName().toStdString());
    }
    return names;
}

// Startup has run but the window is not shown, so these are the form's own values, before a window
// manager could move or resize it. No settings file exists in the new temporary folder, so nothing
// saved overrides them.
TEST_F(Form1Test, WindowIsPlacedAndSizedAsDesigned) {
    EXPECT_EQ(Form->objectName(), QStringLiteral("Form1"));
    EXPECT_EQ(Form->Caption(), Sjis("無題 - Vellumo - Quastor 4号"));
    EXPECT_FALSE(Form->windowIcon().pixmap(32, 32).isNull());
    EXPECT_EQ(Form->width(), 776);
    EXPECT_EQ(Form->height(), 480);
    EXPECT_EQ(Form->pos(), QPoint(0, 0));
    EXPECT_EQ(Form->font().pixelSize(), 11);
    EXPECT_EQ(Form->font().families().value(0), QStringLiteral("Tahoma"));
    EXPECT_EQ(Form->StatusBar1->height(), 19);
    EXPECT_TRUE(Form->acceptDrops());
}

TEST_F(Form1Test, ToolBarsHoldTheirControlsInOrder) {
    // The entries run from left to right, and each field follows the label that names it.
    const std::vector<std::string> main = {
        "tbOpenFile",    "tbVQKSave",   "tbVQKSaveAs",  "|8",         "Label2", "seLinkCounts",
        "Label3",        "seLinkPages", "Label1",       "edFileName", "|8",     "tbTombola",
        "tbCopyTombola", "|8",          "cbMemoryMode", "|8",         "tbAbout"};
    EXPECT_EQ(RowOf(*Form->ToolBar1), main);
    const std::vector<std::string> links = {"cbLinkTempNames", "tbDispLinkTemp", "tbAddLinkTemp",
                                            "tbDelLinkTemp"};
    EXPECT_EQ(RowOf(*Form->ToolBar2), links);
    const std::vector<std::string> pages = {"cbPageTempNames", "tbDispPageTemp", "tbAddPageTemp",
                                            "tbDelPageTemp"};
    EXPECT_EQ(RowOf(*Form->ToolBar3), pages);
}

TEST_F(Form1Test, ToolButtonsShowTheirPicturesAndHints) {
    const struct {
        const char* Name;
        int Image;
        const char* Hint;
    } buttons[] = {
        {"tbOpenFile", 1, "データファイルを開く (Ctrl+O)\n長押しか右クリックで最近使ったファイル"},
        {"tbVQKSave", 8, "上書き保存 (Ctrl+S)"},
        {"tbVQKSaveAs", 7, "名前を付けて保存 (Ctrl+Shift+S)"},
        {"tbTombola", 0, "ランダムリンク作成 (F5)"},
        {"tbCopyTombola", 6, "生成されたリンクソースをクリップボードにコピー"},
        {"tbAbout", 3, "このツールについて (F1)"},
        {"tbDispLinkTemp", 5, "テンプレートを表示"},
        {"tbAddLinkTemp", 4, "この名前でテンプレートに登録"},
        {"tbDelLinkTemp", 2, "テンプレートを削除"},
        {"tbDispPageTemp", 5, "テンプレートを表示"},
        {"tbAddPageTemp", 4, "この名前でテンプレートに登録"},
        {"tbDelPageTemp", 2, "テンプレートを削除"},
    };
    // Nine pictures give the indexes 0 to 8, and the table above uses each of them at least once.
    EXPECT_EQ(Form->ImageList1->Count(), 9);
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.Name);
        // The search matches both class and object name, so a control of another class under the
        // right name also gives null.
        auto* button = Form->findChild<TToolButton*>(QString::fromLatin1(b.Name));
        // An assertion is needed here, since the checks below dereference the pointer; it ends the
        // test at the first button not found.
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->ImageIndex(), b.Image);
        EXPECT_EQ(button->Hint(), Sjis(b.Hint));
        EXPECT_FALSE(button->icon().isNull());
        // Every button is reached with Tab, so every command works without a mouse.
        EXPECT_EQ(button->focusPolicy(), Qt::TabFocus);
    }
    // Save and save as are told apart by their pictures, not only by their hints.
    EXPECT_NE(Form->tbVQKSave->icon().pixmap(16, 16).toImage(),
              Form->tbVQKSaveAs->icon().pixmap(16, 16).toImage());
}

// A negative width in the table is a lower bound and a negative height means no check. Label2 with
// -107 has to be at least 107 pixels wide, seLinkCounts with 54 exactly 54, and the two template
// name boxes have no expected height. A control with two properties to check takes two rows, as
// cbMemoryMode does.
TEST_F(Form1Test, ControlsHaveTheirSizesCaptionsAndValues) {
    // Labels take their designed width as the least (see ToolBarLabelsKeepAirAroundTheirText).
    const struct {
        const char* Name;
        int Width;
        int Height;
        const char* Property;
        const char* Value;
    } controls[] = {
        {"Label2", -107, 22, "Caption", "１ページ内のリンク数"},
        {"Label3", -93, 22, "Caption", "作成するページ数"},
        {"Label1", -99, 22, "Caption", "書き出しファイル名"},
        {"seLinkCounts", 54, 22, "Value", "4"},
        {"seLinkPages", 54, 22, "Value", "1"},
        {"edFileName", 68, 22, "Text", "link"},
        {"cbMemoryMode", 84, 22, "Caption", "メモリモード"},
        {"cbMemoryMode", 84, 22, "Checked", "False"},
        {"cbLinkTempNames", 229, -1, "Text", ""},
        {"cbPageTempNames", 229, -1, "Text", ""},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.Name);
        auto* control = Form->findChild<QWidget*>(QString::fromLatin1(c.Name));
        ASSERT_NE(control, nullptr);
        if (c.Width < 0) {
            // The sign is turned back here: -107 becomes the minimum 107.
            EXPECT_GE(control->width(), -c.Width);
        } else {
            EXPECT_EQ(control->width(), c.Width);
        }
        if (c.Height >= 0) {
            EXPECT_EQ(control->height(), c.Height);
        }
        // Reading the property as text lets one table hold captions, numbers and booleans, such as
        // "4" and "False".
        EXPECT_EQ(GetPropertyText(control, c.Property), Sjis(c.Value));
    }
    EXPECT_EQ(Form->Label2->alignment(), Qt::AlignCenter);
    // The lower limit of 1 keeps a count of zero from being entered, and 999 is the largest count
    // for links and pages alike.
    for (TSpinEdit* spin : {Form->seLinkCounts, Form->seLinkPages}) {
        EXPECT_EQ(spin->MinValue(), 1);
        EXPECT_EQ(spin->MaxValue(), 999);
    }
}

TEST_F(Form1Test, ToolBarLabelsKeepAirAroundTheirText) {
    // Label and field positions are compared below, so the bar has to be laid out first.
    ShowForm();
    const QList<QWidget*> row = {Form->Label2,      Form->seLinkCounts, Form->Label3,
                                 Form->seLinkPages, Form->Label1,       Form->edFileName};
    // The row alternates label and field, so i takes 0, 2 and 4, and row[i + 1] is the field that
    // belongs to the label.
    for (int i = 0; i + 1 < row.size(); i += 2) {
        // The list holds plain widgets; the cast relies on the even entries being labels, so keep
        // that order when adding a pair.
        auto* label = static_cast<QLabel*>(row[i]);
        SCOPED_TRACE(label->objectName().toStdString());
        const int text = label->fontMetrics().horizontalAdvance(label->text());
        // The text is laid out inside the contents rectangle: it must fit there with at least
        // three pixels kept free on either side of it.
        const QRect inside = label->contentsRect();
        EXPECT_GE(inside.left(), 3);
        // QRect::right() is the last pixel inside, left + width - 1. In a label 107 pixels wide
        // the last pixel is 106, so three free pixels put the limit at 103, which is 107 - 4.
        EXPECT_LE(inside.right(), label->width() - 4);
        EXPECT_GE(inside.width(), text);
        // The field it names starts after the label, never under its text.
        EXPECT_GT(row[i + 1]->geometry().left(), label->geometry().right());
    }
    // The wider labels still leave the whole row on the bar at the designed window width.
    for (QAction* action : Form->ToolBar1->actions()) {
        QWidget* item = Form->ToolBar1->widgetForAction(action);
        SCOPED_TRACE(item->objectName().toStdString());
        // An item that found no room on the bar would be hidden or end past the right edge, so
        // both are checked, for separators too.
        EXPECT_TRUE(item->isVisible());
        EXPECT_LE(item->geometry().right(), Form->ToolBar1->contentsRect().right());
    }
    // The last button has the same top as the first, so the row has not wrapped onto a second
    // line.
    EXPECT_EQ(Form->tbAbout->geometry().top(), Form->tbOpenFile->geometry().top());
}

// The tab order differs from the numbers in the object names: TabSheet3 comes second and TabSheet2
// last. Code that goes by page index has to follow this table.
TEST_F(Form1Test, FourPagesWithTheirCaptionsAndTheFirstInFront) {
    const std::vector<std::pair<const char*, const char*>> pages = {
        {"TabSheet1", "サイトリスト"},
        {"TabSheet3", "テンプレート"},
        {"tsLinkSource", "リンクソース"},
        {"TabSheet2", "ログウィンドウ"}};
    // Stops the test on another count, because the loop asks for pages 0 to 3.
    ASSERT_EQ(Form->PageControl1->PageCount(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Form->PageControl1->Page(i)->objectName().toStdString(), pages[i].first);
        // The tab's text and the sheet's Caption are read separately, so the two cannot drift
        // apart unnoticed.
        EXPECT_EQ(FromQString(Form->PageControl1->tabText(i)), Sjis(pages[i].second));
        EXPECT_EQ(Form->PageControl1->Page(i)->Caption(), Sjis(pages[i].second));
    }
    EXPECT_TRUE(Form->PageControl1->documentMode());
    EXPECT_EQ(Form->PageControl1->ActivePage(), Form->TabSheet1);
    // isAncestorOf accepts any depth, so a splitter or panel may lie between a sheet and its
    // editor without failing these checks.
    EXPECT_TRUE(Form->TabSheet1->isAncestorOf(Form->edSiteList));
    EXPECT_TRUE(Form->TabSheet3->isAncestorOf(Form->edLinkTemplate));
    EXPECT_TRUE(Form->Panel1->isAncestorOf(Form->edPageTemplate));
    EXPECT_TRUE(Form->Panel1->isAncestorOf(Form->ToolBar3));
    EXPECT_TRUE(Form->tsLinkSource->isAncestorOf(Form->lvSiteList));
    EXPECT_TRUE(Form->tsLinkSource->isAncestorOf(Form->edLinkHTML));
    EXPECT_TRUE(Form->TabSheet2->isAncestorOf(Form->edLogs));
}

// The three editors for input have line numbers, a margin and a change handler; the two for
// results have none of these. Neither kind is read-only, so text in a result editor can be edited
// too, but no OnChange handler is told of it.
TEST_F(Form1Test, InputAndOutputEditorsDiffer) {
    for (TEditor* input : {Form->edSiteList, Form->edLinkTemplate, Form->edPageTemplate}) {
        SCOPED_TRACE(input->objectName().toStdString());
        EXPECT_TRUE(input->ShowLineNumbers());
        EXPECT_EQ(input->TextMargin(), 8);
        EXPECT_TRUE(input->OnChange != nullptr);
        EXPECT_FALSE(input->isReadOnly());
    }
    for (TEditor* output : {Form->edLinkHTML, Form->edLogs}) {
        SCOPED_TRACE(output->objectName().toStdString());
        EXPECT_FALSE(output->ShowLineNumbers());
        EXPECT_EQ(output->TextMargin(), 0);
        EXPECT_FALSE(output->OnChange != nullptr);
        EXPECT_FALSE(output->isReadOnly());
    }
}

TEST_F(Form1Test, SplitsKeepTheirDesignedHeights) {
    // The height properties already give the designed values before the window has ever been laid
    // out.
    EXPECT_EQ(GetPropertyText(Form->lvSiteList, "height"), "113");
    EXPECT_EQ(GetPropertyText(Form->Panel1, "height"), "206");
    EXPECT_FALSE(Form->Splitter1->childrenCollapsible());
    EXPECT_EQ(Form->Splitter1->handleWidth(), 3);
    EXPECT_EQ(Form->Splitter2->handleWidth(), 3);
    ShowForm();
    // Each page is brought to the front in turn and its events are processed, because a page that
    // has not been shown may not have its final layout yet.
    for (TTabSheet* page : {Form->TabSheet3, Form->tsLinkSource}) {
        Form->PageControl1->SetActivePage(page);
        QApplication::processEvents();
    }
    EXPECT_EQ(Form->lvSiteList->height(), 113);
    EXPECT_EQ(Form->Panel1->height(), 206);
    // The property has to agree with the real height after layout as well as with the designed one
    // before it.
    EXPECT_EQ(GetPropertyText(Form->lvSiteList, "height"), "113");
}

TEST_F(Form1Test, SiteTableHasItsColumns) {
    const std::vector<std::pair<const char*, int>> columns = {{"No", 40},
                                                              {"サイト名", 120},
                                                              {"サイトURL", 120},
                                                              {"サイト説明", 200},
                                                              {"書き出しフォルダ名", 200}};
    // Guards the loop below, which reads columns 0 to 4.
    ASSERT_EQ(Form->lvSiteList->ColumnCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Form->lvSiteList->ColumnCaption(i), Sjis(columns[i].first));
        EXPECT_EQ(Form->lvSiteList->ColumnWidth(i), columns[i].second);
    }
    EXPECT_EQ(Form->lvSiteList->ItemCount(), 0);
    // Header sections that cannot be clicked offer no sorting, so rows stay in the order in which
    // they were filled.
    EXPECT_FALSE(Form->lvSiteList->header()->sectionsClickable());
}

// Both dialogs use the same three kinds; the open dialog only puts a combined entry in front of
// them. Filters are pairs of caption and pattern divided by "|", with ";" between the patterns of
// one entry.
TEST_F(Form1Test, FileDialogsShareFilterAndDefaultExtension) {
    // The set file first, so that a name saved without an extension is saved as one; opening
    // starts with every kind at once.
    const std::string kinds = Sjis(
        "セットファイル(*.vqk)|*.vqk|データファイル(*.dat)|*.dat|テキストファイル(*.txt)|*.txt");
    EXPECT_EQ(Form->OpenDialog1->objectName(), QStringLiteral("OpenDialog1"));
    EXPECT_EQ(Form->SaveDialog1->objectName(), QStringLiteral("SaveDialog1"));
    EXPECT_EQ(Form->OpenDialog1->Filter(), Sjis("読み込めるファイル|*.vqk;*.dat;*.txt|") + kinds);
    EXPECT_EQ(Form->SaveDialog1->Filter(), kinds);
    // The conversion turns "*.vqk;*.dat;*.txt" into the space-separated list in parentheses that
    // Qt expects.
    EXPECT_EQ(FilterToNameFilters(Form->OpenDialog1->Filter()).first(),
              QString::fromUtf8("読み込めるファイル (*.vqk *.dat *.txt)"));
    // The casts give both pointers one type, which the braced list needs to be looped over.
    for (const TFileDialog* dialog : {static_cast<TFileDialog*>(Form->OpenDialog1),
                                      static_cast<TFileDialog*>(Form->SaveDialog1)}) {
        EXPECT_EQ(dialog->DefaultExt(), "vqk");
        // The index counts from one, so 1 selects the combined entry for opening and the set file
        // for saving.
        EXPECT_EQ(dialog->FilterIndex(), 1);
        EXPECT_EQ(dialog->FileName(), "");
    }
    // The options are compared as a whole, so an extra flag fails too. Opening demands an existing
    // file, while saving asks before it overwrites one.
    EXPECT_EQ(Form->OpenDialog1->Options(), ofHideReadOnly | ofFileMustExist | ofEnableSizing);
    EXPECT_EQ(Form->SaveDialog1->Options(), ofOverwritePrompt | ofHideReadOnly | ofEnableSizing);
}

} // namespace
