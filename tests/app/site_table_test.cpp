/*
 * Checks the path from the site list's text to the rows of the table: lines are split into cells,
 * the executable's folder is turned into a placeholder, and the row count follows the text. The
 * window tests type or set text in edSiteList and read the cells back from lvSiteList, while the
 * SiteTableTest cases call the helper functions on bare controls. The last tests use long lists to
 * check the selection after scrolling and the number of rows fetched for a repaint.
 */
#include "app/site_table.h"
#include "form1_fixture.h"
#include "platform/cp932.h"
#include "ui/controls.h"
#include "ui/editor.h"
#include "ui/list_view.h"

#include <QInputMethodEvent>
#include <algorithm>
#include <vector>

namespace {

// Column 0 is the row number, so the site's own fields start at index 1 of the result.
std::vector<std::string> RowCells(const TListView& view, int row) {
    std::vector<std::string> cells;
    for (int column = 0; column < view.ColumnCount(); ++column) {
        cells.push_back(view.CellText(row, column));
    }
    return cells;
}

// Only ASCII letters change, by subtracting 32: 'a' (97) becomes 'A' (65). Digits and separators
// in a path stay as they are.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    return text;
}

TEST_F(Form1Test, TypingASiteListShowsOneParsedRowPerLine) {
    ShowForm();
    Form->edSiteList->setFocus();
    QTest::keyClicks(Form->edSiteList, "a,b");
    QTest::keyClick(Form->edSiteList, Qt::Key_Return);
    QTest::keyClicks(Form->edSiteList, "a,b,c,d,e,f");
    QTest::keyClick(Form->edSiteList, Qt::Key_Return);
    QTest::keyClick(Form->edSiteList, Qt::Key_Return);
    QTest::keyClicks(Form->edSiteList, " a ,{$RUNNINGFOLDER},x,{$runningfolder}out");
    ASSERT_EQ(Form->lvSiteList->ItemCount(), 4);
    // Missing fields become empty cells, and fields past the fourth are dropped, as "e,f" are. The
    // blank third line still takes a row and a number. In the last line the spaces around "a" are
    // kept, and the placeholder is respelled only in the fourth field, not in the second.
    const std::vector<std::vector<std::string>> rows = {
        {"1", "a", "b", "", ""},
        {"2", "a", "b", "c", "d"},
        {"3", "", "", "", ""},
        {"4", " a ", "{$RUNNINGFOLDER}", "x", "{$RunningFolder}out"},
    };
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(RowCells(*Form->lvSiteList, row), rows[static_cast<std::size_t>(row)]);
    }
}

TEST_F(Form1Test, TheExecutablesFolderShowsAsThePlaceholderInAnyCase) {
    ASSERT_EQ(Form->RunningFolder(), ExeFolder);
    // The first three lines name the same folder as it is, in capitals and as the placeholder, so
    // they must give one result. The line break at the end opens no fifth row.
    Form->edSiteList->SetText("n,u,e," + ExeFolder + "out\r\nn,u,e," + Upper(ExeFolder) +
                              "out\r\nn,u,e,{$RunningFolder}out\r\nn,u,e,/elsewhere/out\r\n");
    ASSERT_EQ(Form->lvSiteList->ItemCount(), 4);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(Form->lvSiteList->CellText(row, 4), "{$RunningFolder}out");
    }
    EXPECT_EQ(Form->lvSiteList->CellText(3, 4), "/elsewhere/out");
}

TEST_F(Form1Test, JapaneseSiteNamesReachTheTableAsCp932) {
    ShowForm();
    Form->edSiteList->setFocus();
    // The text is committed through an input method event, the way Japanese text reaches an
    // editor, instead of by key clicks.
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("日本のサイト,http://例え.jp,説明"));
    QApplication::sendEvent(Form->edSiteList, &commit);
    EXPECT_EQ(Form->edSiteList->Text(), Sjis("日本のサイト,http://例え.jp,説明"));
    ASSERT_EQ(Form->lvSiteList->ItemCount(), 1);
    EXPECT_EQ(Form->lvSiteList->CellText(0, 1), Sjis("日本のサイト"));
    EXPECT_EQ(Form->lvSiteList->CellText(0, 3), Sjis("説明"));
}

TEST_F(Form1Test, TemplateEditsSetTheCountToo) {
    Form->edSiteList->SetText("a\r\nb");
    // The count is set wrong on purpose. The site list itself does not change afterwards, so only
    // the template edit can bring the count back to 2.
    Form->lvSiteList->SetItemCount(0);
    Form->edLinkTemplate->SetText("x");
    EXPECT_EQ(Form->lvSiteList->ItemCount(), 2);
    Form->lvSiteList->SetItemCount(0);
    Form->edPageTemplate->SetText("y");
    EXPECT_EQ(Form->lvSiteList->ItemCount(), 2);
}

TEST(SiteTableTest, ColumnSpecificationsWithoutAWidthGetAHundredPixels) {
    TListView view(nullptr, "lv");
    view.AddColumn("old", 10);
    // "x" has no width, "abc" and "-" are not numbers, and the extra ":7" after "z:-" is ignored,
    // so these three get 100. The column "old" is gone, as four columns remain and not five.
    SetupListColumns(view, "x y:abc z:-:7 w:55");
    ASSERT_EQ(view.ColumnCount(), 4);
    const std::vector<std::pair<std::string, int>> expected = {
        {"x", 100}, {"y", 100}, {"z", 100}, {"w", 55}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(view.ColumnCaption(i), expected[static_cast<std::size_t>(i)].first);
        EXPECT_EQ(view.ColumnWidth(i), expected[static_cast<std::size_t>(i)].second);
    }
}

TEST(SiteTableTest, FillSiteItemNumbersFromOne) {
    TListItem item;
    // The index counts from zero, so 6 gives the caption "7". The fifth field "x" is left out.
    FillSiteItem("A,U,D,{$RunningFolder}out,x", 6, "/r/", item);
    EXPECT_EQ(item.Caption, "7");
    const std::vector<std::string> sub = {"A", "U", "D", "{$RunningFolder}out"};
    EXPECT_EQ(item.SubItems, sub);
}

TEST(SiteTableTest, SyncListCountClearsALoneLineBreak) {
    TEditor editor(nullptr, "ed");
    TListView view(nullptr, "lv");
    // A lone line break would otherwise count as a line; here the editor is emptied and the view
    // gets no rows.
    editor.SetText("\r\n");
    SyncListCount(view, editor);
    EXPECT_EQ(editor.Text(), "");
    EXPECT_EQ(view.ItemCount(), 0);
    editor.SetText("a\r\nb\r\nc");
    SyncListCount(view, editor);
    EXPECT_EQ(view.ItemCount(), 3);
}

TEST_F(Form1Test, ASelectionOutOfViewGivesWayToTheTopRow) {
    ShowForm();
    Form->PageControl1->SetActivePage(Form->tsLinkSource);
    std::string text;
    for (int i = 0; i < 1000; ++i) {
        text.append("s").append(std::to_string(i)).append(",u").append(std::to_string(i));
        text.append("\r\n");
    }
    Form->edSiteList->SetText(text);
    TListView& view = *Form->lvSiteList;
    view.SelectRow(2);
    KeepSelectionVisible(view);
    EXPECT_EQ(view.SelectedIndex(), 2) << "a row in view stays selected";
    view.scrollToBottom();
    // Pending events are handled first, so that the view has settled at the bottom before the
    // selection is checked against it.
    QApplication::processEvents();
    KeepSelectionVisible(view);
    EXPECT_EQ(view.SelectedIndex(), view.TopIndex());
    // Shows that the view really scrolled: with the top row still near the start, the check before
    // this one would prove little.
    EXPECT_GT(view.TopIndex(), 900);
}

TEST_F(Form1Test, AHundredThousandSitesFetchOnlyTheRowsInView) {
    std::string text;
    for (int i = 0; i < 100000; ++i) {
        text.append("site").append(std::to_string(i)).append(",http://s");
        text.append(std::to_string(i)).append(".jp,d,f\r\n");
    }
    Form->edSiteList->SetText(text);
    TListView& view = *Form->lvSiteList;
    ASSERT_EQ(view.ItemCount(), 100000);
    ShowForm();
    Form->PageControl1->SetActivePage(Form->tsLinkSource);
    QApplication::processEvents();
    const int visible = view.VisibleRowCount();
    ASSERT_GT(visible, 0);
    // The counter is reset just before painting, and repaint() on the viewport paints at once, so
    // the count returned covers this paint alone. The limit of two rows more than are visible does
    // not grow with the list.
    const auto paintOnce = [&view] {
        view.ResetFetchCount();
        view.Repaint();
        view.viewport()->repaint();
        return view.FetchCount();
    };
    EXPECT_LE(paintOnce(), visible + 2);
    view.scrollToBottom();
    EXPECT_LE(paintOnce(), visible + 2);
    // A cell can be read without having been painted, and the last row still gets its own text.
    EXPECT_EQ(view.CellText(99999, 1), "site99999");
}

} // namespace
