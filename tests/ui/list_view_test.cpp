/*
 * Checks a list view whose row texts come from a callback. The fixture's OnData handler fills each
 * requested row and logs its number in Asked, while the view counts its own requests in
 * FetchCount; together they show which rows were fetched and how often. Fetches happen when a cell
 * is read or painted, so tests that measure painting first show the window and force a paint. The
 * remaining tests cover columns, selection events and scrolling.
 */
#include "platform/cp932.h"
#include "ui/list_view.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace {

class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        View->AddColumn("No", 40);
        View->AddColumn(Sjis("名前"), 120);
        View->OnData = [this](TListView*, int row, TListItem& item) {
            Asked.push_back(row);
            // The caption counts from one and the sub-item from zero, so row 2 reads "3" and
            // "サイト2" and mixed-up columns show.
            item.Caption = std::to_string(row + 1);
            item.SubItems = {Sjis("サイト") + std::to_string(row)};
        };
        // A fixed size bounds how many rows fit, which the visible-row limits in the later tests
        // rely on.
        View->resize(300, 200);
    }

    void ShowAndPaint() {
        View->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(View.get()));
        // repaint() paints at once instead of queuing, so the fetches are already in Asked on
        // return.
        View->viewport()->repaint();
    }

    std::unique_ptr<TListView> View = std::make_unique<TListView>(nullptr, "lvTest");
    std::vector<int> Asked;
};

TEST_F(ListViewTest, ColumnsHaveTheirCaptionsAndWidths) {
    ASSERT_EQ(View->ColumnCount(), 2);
    EXPECT_EQ(View->ColumnCaption(1), Sjis("名前"));
    EXPECT_EQ(View->ColumnWidth(0), 40);
    EXPECT_EQ(View->ColumnWidth(1), 120);
    EXPECT_EQ(View->model()->headerData(1, Qt::Horizontal).toString(), QString::fromUtf8("名前"));
    View->ClearColumns();
    EXPECT_EQ(View->ColumnCount(), 0);
}

TEST_F(ListViewTest, CellsComeFromTheDataEventOneFetchPerRow) {
    View->SetItemCount(3);
    EXPECT_EQ(View->CellText(2, 0), "3");
    EXPECT_EQ(View->CellText(2, 1), Sjis("サイト2"));
    // Column 5 lies past the caption and single sub-item, so it reads empty, still from the row
    // already fetched.
    EXPECT_EQ(View->CellText(2, 5), "");
    EXPECT_EQ(View->FetchCount(), 1) << "the row being painted is kept";
    View->Repaint();
    EXPECT_EQ(View->CellText(2, 1), Sjis("サイト2"));
    EXPECT_EQ(View->FetchCount(), 2) << "a repaint forgets it";
    EXPECT_EQ(View->CellText(3, 0), "") << "no row past the count is asked for";
    EXPECT_EQ(View->FetchCount(), 2);
}

TEST_F(ListViewTest, ViewBehavesAsAReadOnlyReportList) {
    EXPECT_EQ(View->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(View->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(View->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_TRUE(View->uniformRowHeights());
    EXPECT_FALSE(View->header()->sectionsClickable());
    EXPECT_FALSE(View->header()->isHidden());
    EXPECT_EQ(View->palette().color(QPalette::Inactive, QPalette::Highlight),
              View->palette().color(QPalette::Active, QPalette::Highlight));
}

TEST_F(ListViewTest, SelectionEventsTellWonAndLostRows) {
    std::vector<std::pair<int, bool>> events;
    View->OnSelectItem = [&](TListView*, int row, bool selected) {
        events.emplace_back(row, selected);
    };
    View->SetItemCount(5);
    EXPECT_EQ(View->SelectedIndex(), -1);
    View->SelectRow(1);
    View->SelectRow(3);
    EXPECT_EQ(View->SelectedIndex(), 3);
    // Moving from row 1 to row 3 reports the lost row before the won one; the first selection has
    // no loss to report.
    const std::vector<std::pair<int, bool>> expected = {{1, true}, {1, false}, {3, true}};
    EXPECT_EQ(events, expected);
    View->SelectRow(7);
    EXPECT_EQ(View->SelectedIndex(), -1);
}

TEST_F(ListViewTest, CountChangesKeepRowsAndSelection) {
    View->SetItemCount(5);
    View->SelectRow(2);
    View->SetItemCount(10);
    EXPECT_EQ(View->SelectedIndex(), 2);
    // Three rows leave indexes 0 to 2, so selected row 2 just survives; a count of 2 removes it.
    View->SetItemCount(3);
    EXPECT_EQ(View->SelectedIndex(), 2);
    View->SetItemCount(2);
    EXPECT_EQ(View->SelectedIndex(), -1);
    EXPECT_EQ(View->ItemCount(), 2);
    EXPECT_EQ(View->model()->rowCount(), 2);
}

TEST_F(ListViewTest, TopIndexAndVisibleRows) {
    EXPECT_EQ(View->TopIndex(), -1);
    View->SetItemCount(1000);
    ShowAndPaint();
    EXPECT_EQ(View->TopIndex(), 0);
    const int visible = View->VisibleRowCount();
    EXPECT_GT(visible, 3);
    EXPECT_LT(visible, 20);
    View->scrollToBottom();
    // With 9 visible rows, for example, the top row at the end is 991.
    EXPECT_EQ(View->TopIndex(), 1000 - visible);
}

TEST_F(ListViewTest, AHundredThousandRowsFetchOnlyWhatIsInView) {
    View->SetItemCount(100000);
    ShowAndPaint();
    const int visible = View->VisibleRowCount();
    ASSERT_GT(visible, 0);
    ASSERT_FALSE(Asked.empty());
    for (const int row : Asked) {
        EXPECT_LE(row, visible + 1);
    }
    // Counters are cleared first and the kept row is dropped, so the figures cover a single full
    // paint.
    const auto paintOnce = [this] {
        View->ResetFetchCount();
        Asked.clear();
        View->Repaint();
        View->viewport()->repaint();
    };
    paintOnce();
    // The lower bound proves the paint really fetched; the upper one leaves room for two extra
    // rows.
    EXPECT_GE(View->FetchCount(), visible);
    EXPECT_LE(View->FetchCount(), visible + 2);
    View->scrollToBottom();
    paintOnce();
    EXPECT_GE(View->FetchCount(), visible);
    EXPECT_LE(View->FetchCount(), visible + 2);
    for (const int row : Asked) {
        EXPECT_GE(row, 100000 - visible - 2);
    }
}

} // namespace
