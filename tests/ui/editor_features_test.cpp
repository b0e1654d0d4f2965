/*
 * Drives a TEditor through its methods, key events and grabbed pixels, and checks tab stops, undo
 * depth, colouring, margins, search and line jumps. The fixture hands each test a fresh, hidden
 * editor; tests that depend on layout, visibility, focus or painting show it first and repaint
 * after a change. Text goes in and out as CP932 bytes, so Japanese literals pass through Sjis,
 * while caret lines and columns are read back from the Qt document and count from zero. GoToLine
 * counts from one, so a target of 4001 is block 4000. Find bar tests send keys to the bar and read
 * the result from the editor's caret.
 */
#include "platform/cp932.h"
#include "ui/editor.h"
#include "ui/editor_find_bar.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Types each character as a key press, as an input method delivers it; QTest types ASCII only.
void TypeText(QWidget* widget, const QString& text) {
    // The loop walks UTF-16 units, so a character outside the basic plane would arrive as two
    // halves. The texts used here have none.
    for (const QChar ch : text) {
        // The key code says nothing about the character, so the receiving widget has to take it
        // from the event's text.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
    }
}

class EditorFeaturesTest : public ::testing::Test {
protected:
    // A failed ASSERT in here returns from Show alone; the calling test would go on with an editor
    // that was never exposed.
    void Show(int width = 500, int height = 300) {
        Editor->resize(width, height);
        Editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Editor.get()));
        Paint();
    }
    // Colours are worked out when a line is laid out or drawn, so a test that reads formats or
    // pixels after a change calls this first. repaint draws at once; processEvents then delivers
    // what was queued.
    void Paint() {
        Editor->viewport()->repaint();
        QApplication::processEvents();
    }
    int CaretLine() const { return Editor->textCursor().blockNumber(); }
    int CaretColumn() const { return Editor->textCursor().positionInBlock(); }

    std::unique_ptr<TEditor> Editor = std::make_unique<TEditor>(nullptr, "edTest");
};

TEST_F(EditorFeaturesTest, TextAfterATabLinesUpWithTextAfterEightSpaces) {
    Editor->SetText("\tX\r\n        X\r\n12345678X\r\na\tX\r\n\t\tX\r\n                X");
    Show();
    // The column counts characters in the block, not screen columns: a tab is one. The result is
    // the left edge of the caret standing before that character.
    const auto xOf = [&](int line, int column) {
        QTextCursor cursor(Editor->document()->findBlockByNumber(line));
        cursor.setPosition(cursor.position() + column);
        return Editor->cursorRect(cursor).left();
    };
    EXPECT_EQ(xOf(0, 1), xOf(1, 8));
    EXPECT_EQ(xOf(0, 1), xOf(2, 8));
    EXPECT_EQ(xOf(3, 2), xOf(1, 8)) << "a tab after one character goes to the same stop";
    EXPECT_EQ(xOf(4, 2), xOf(5, 16));
}

TEST_F(EditorFeaturesTest, UndoReachesBackSixtyFourSteps) {
    for (int i = 0; i < 70; ++i) {
        // The edit block makes each insertion an undo step of its own; were they merged, the count
        // of steps below would mean nothing.
        QTextCursor cursor(Editor->document());
        cursor.beginEditBlock();
        cursor.insertText(QStringLiteral("x"));
        cursor.endEditBlock();
    }
    ASSERT_EQ(Editor->Text(), std::string(70, 'x'));
    // Six more calls than there are steps to take back: 70 insertions less 64 undone leave 6
    // characters, and the surplus calls must change nothing.
    for (int i = 0; i < 70; ++i) {
        Editor->Undo();
    }
    EXPECT_EQ(Editor->Text(), std::string(6, 'x'));
    EXPECT_FALSE(Editor->CanUndo());
    // The shortcut goes through the editor's key handling and not through a direct call to Undo,
    // so it could reach further back if it used another history.
    QTest::keyClick(Editor.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Editor->Text(), std::string(6, 'x')) << "the keyboard keeps the depth too";
    for (int i = 0; i < 70; ++i) {
        Editor->Redo();
    }
    EXPECT_EQ(Editor->Text(), std::string(70, 'x'));
    EXPECT_FALSE(Editor->CanRedo());
    // One step back leaves something to redo, which the typed key must then discard.
    Editor->Undo();
    QTest::keyClicks(Editor.get(), "y");
    EXPECT_FALSE(Editor->CanRedo()) << "a new edit drops what could be redone";
    const std::string typed = Editor->Text();
    Editor->setReadOnly(true);
    QTest::keyClick(Editor.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Editor->Text(), typed) << "a read-only text stays";
    Editor->setReadOnly(false);
    Editor->SetText("new");
    EXPECT_FALSE(Editor->CanUndo()) << "a new text starts a new history";
}

TEST_F(EditorFeaturesTest, LinksAndBracketsAreColouredOnTheLinesInView) {
    std::string text = "see http://a.jp/ [b] (c) me@x.jp\r\n";
    for (int i = 0; i < 5000; ++i) {
        text += "[far] http://far.jp/\r\n";
    }
    Editor->SetText(text);
    Show();
    const auto formatsOf = [&](int line) {
        return Editor->document()->findBlockByNumber(line).layout()->formats();
    };
    // Ranges are listed by kind and not by position: the brackets at 17 and 21 come before the URL
    // at 4 and the mail address at 25. The table below keeps that order, since it is compared
    // index by index.
    const QList<QTextLayout::FormatRange> first = formatsOf(0);
    ASSERT_EQ(first.size(), 4);
    const struct {
        int Start;
        int Length;
        QColor Colour;
        bool Bold;
    } expected[] = {
        {17, 3, QColor(128, 128, 0), true},
        {21, 3, QColor(255, 0, 0), false},
        {4, 12, QColor(0, 0, 255), false},
        {25, 7, QColor(0, 128, 128), false},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(first[i].start, expected[i].Start);
        EXPECT_EQ(first[i].length, expected[i].Length);
        EXPECT_EQ(first[i].format.foreground().color(), expected[i].Colour);
        EXPECT_EQ(first[i].format.fontWeight() == QFont::Bold, expected[i].Bold);
    }
    EXPECT_TRUE(formatsOf(4000).isEmpty()) << "a line out of view is not worked on";
    // The jump brings block 4000 into view, and drawing it adds one range for the bracket and one
    // for the URL.
    Editor->GoToLine(4001);
    Paint();
    EXPECT_EQ(formatsOf(4000).size(), 2);

    // An edit is coloured anew when the line is drawn.
    QTextCursor cursor(Editor->document()->findBlockByNumber(4000));
    // The cursor stands at the start of the block, so the line becomes "x[far] ..." and its
    // bracket range must move from 0 to 1. Stale formats would still start at 0.
    cursor.insertText(QStringLiteral("x"));
    Paint();
    ASSERT_EQ(formatsOf(4000).size(), 2);
    EXPECT_EQ(formatsOf(4000)[0].start, 1);
}

TEST_F(EditorFeaturesTest, WrapMarkStandsAtTheWrapColumn) {
    Editor->SetText("a");
    Show(900, 200);
    Editor->SetWrapByte(40);
    Paint();
    const QImage image = Editor->viewport()->grab().toImage();
    // The mark is expected 40 column advances right of the first character's left edge. The
    // advance can be fractional, so the check below also accepts the pixel on either side.
    const int x = qRound(Editor->cursorRect(QTextCursor(Editor->document())).left() +
                         40 * Editor->ColumnAdvance());
    // Halfway down a 200 pixel editor with a single line of text there are no glyphs to be
    // mistaken for the mark.
    const int y = image.height() / 2;
    const auto isMark = [&](int at) { return image.pixelColor(at, y) == QColor(192, 192, 192); };
    EXPECT_TRUE(isMark(x) || isMark(x - 1) || isMark(x + 1)) << "at x " << x;
    // A spot 20 pixels to the left must have another colour, or a grey background would pass as
    // the mark.
    EXPECT_FALSE(isMark(x - 20));
    Editor->SetShowWrapMark(false);
    Paint();
    const QImage without = Editor->viewport()->grab().toImage();
    EXPECT_NE(without.pixelColor(x, y), QColor(192, 192, 192));
}

TEST_F(EditorFeaturesTest, ColumnsAreSingleByteCharacters) {
    EXPECT_GT(Editor->ColumnAdvance(), 0);
    EXPECT_EQ(Editor->ColumnWidth(), qCeil(Editor->ColumnAdvance()));
    // The integer font metrics round, hence the tolerance of one pixel. The family name is printed
    // because the result depends on the font the system really supplies.
    EXPECT_NEAR(Editor->fontMetrics().horizontalAdvance(QString::fromUtf8("あ")),
                2 * Editor->ColumnAdvance(), 1.0)
        << "a double-byte character takes two columns in "
        << Editor->fontInfo().family().toStdString();
    const TEditorMetrics metrics = Editor->Metrics();
    EXPECT_EQ(metrics.Width, Editor->width());
    EXPECT_EQ(metrics.LeftMargin, Editor->LeftMargin());
    EXPECT_TRUE(metrics.VerticalScrollBar);
    EXPECT_GT(metrics.VerticalScrollBarWidth, 0);
    EXPECT_TRUE(metrics.WrapMark);
}

TEST_F(EditorFeaturesTest, TheLineNumberBarFitsTheLineCount) {
    Editor->SetShowLineNumbers(true);
    Editor->SetTextMargin(8);
    const int digit = Editor->fontMetrics().horizontalAdvance(QLatin1Char('9'));
    // Taking the text margin of 8 off the left margin leaves the width of the number bar alone.
    const auto bar = [&] { return Editor->LeftMargin() - 8; };
    // Measured on an empty text, this is the narrowest bar. Later checks compare against it, so
    // any fixed padding cancels out and only added digits count.
    const int three = bar();
    EXPECT_GE(three, 3 * digit);
    std::string text;
    for (int i = 0; i < 12345; ++i) {
        text += "x\r\n";
    }
    Editor->SetText(text);
    EXPECT_EQ(bar(), three + 2 * digit) << "five digits for 12,345 lines";
    EXPECT_EQ(Editor->viewport()->geometry().left(), Editor->contentsRect().left() + bar() + 8);
    Editor->SetText("a\r\nb");
    EXPECT_EQ(bar(), three) << "never fewer than three";
    // Each break ends a line, so 999 breaks make 999 lines; the empty block after the last one
    // must not widen the bar. Appending one more line brings the count to 1,000 and a fourth
    // digit.
    Editor->SetText(std::string(999, '\n'));
    EXPECT_EQ(bar(), three) << "999 lines";
    Editor->AppendLine("");
    EXPECT_EQ(bar(), three + digit) << "and the thousandth";
}

TEST_F(EditorFeaturesTest, TheRulerStandsAboveTheText) {
    Show();
    // The lookup goes by object name, so renaming the widget in the editor makes this null.
    auto* ruler = Editor->findChild<QWidget*>(QStringLiteral("Ruler"));
    ASSERT_NE(ruler, nullptr);
    EXPECT_TRUE(ruler->isVisible());
    EXPECT_GT(ruler->height(), 8);
    EXPECT_LE(ruler->geometry().bottom(), Editor->viewport()->geometry().top());
}

// "ソ" is 0x83 0x5C and "表" 0x95 0x5C in CP932: their trail bytes are the backslash's byte.
TEST_F(EditorFeaturesTest, FindWalksCharactersNotBytes) {
    Editor->SetText(Sjis("ソフト表示\r\nＡｂｃ abc\r\npath\\to ABC"));
    ASSERT_TRUE(Editor->Find("\\"));
    EXPECT_EQ(CaretLine(), 2);
    EXPECT_EQ(CaretColumn(), 5);
    EXPECT_EQ(Editor->SelectedText(), "\\");
    EXPECT_TRUE(Editor->Find("\\")) << "round the end back to the only one";
    EXPECT_EQ(CaretLine(), 2);

    Editor->GoToLine(1);
    ASSERT_TRUE(Editor->Find(Sjis("表示")));
    EXPECT_EQ(Editor->SelectedText(), Sjis("表示"));

    const struct {
        const char* What;
        bool MatchCase;
        int Line;
        int Column;
    } cases[] = {
        {"ABC", false, 1, 7}, // after the caret first
        {"ａｂｃ", false, 1, 3},
        {"ABC", true, 2, 11},
        {"Abc", true, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        Editor->GoToLine(1);
        Editor->moveCursor(QTextCursor::EndOfBlock);
        const bool found = Editor->Find(Sjis(c.What), false, c.MatchCase);
        EXPECT_EQ(found, c.Line >= 0);
        if (found) {
            EXPECT_EQ(CaretLine(), c.Line);
            EXPECT_EQ(CaretColumn(), c.Column);
        } else {
            EXPECT_FALSE(Editor->textCursor().hasSelection()) << "nothing found moves nothing";
        }
    }
}

TEST_F(EditorFeaturesTest, FindBackwardAndAround) {
    Editor->SetText("one x\r\ntwo x\r\nthree x");
    Editor->GoToLine(2);
    ASSERT_TRUE(Editor->Find("x", true));
    EXPECT_EQ(CaretLine(), 0);
    ASSERT_TRUE(Editor->Find("x", true));
    EXPECT_EQ(CaretLine(), 2) << "backward round the start to the end";
    ASSERT_TRUE(Editor->Find("x"));
    EXPECT_EQ(CaretLine(), 0) << "forward round the end to the start";
    EXPECT_FALSE(Editor->Find(""));
}

TEST_F(EditorFeaturesTest, TheFindBarFollowsTheKeys) {
    Editor->SetText(Sjis("ソフト\r\nソフトウェア\r\nハード\r\nソフト"));
    Show();
    // The focus checks further down need the editor to hold the focus before the bar takes it and,
    // on Escape, gives it back.
    Editor->setFocus();
    QTest::keyClick(Editor.get(), Qt::Key_F, Qt::ControlModifier);
    TEditorFindBar* bar = Editor->FindBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->Mode(), TEditorFindBar::TMode::Find);
    EXPECT_TRUE(bar->Field()->hasFocus());
    EXPECT_FALSE(bar->MatchCase()->isChecked()) << "letter case is ignored unless asked";
    EXPECT_LE(Editor->viewport()->geometry().bottom(), bar->geometry().top())
        << "the bar stands under the text, not over it";

    TypeText(bar->Field(), QString::fromUtf8("ソフ"));
    EXPECT_EQ(CaretLine(), 0) << "found as typed, from the caret";
    TypeText(bar->Field(), QString::fromUtf8("ト"));
    EXPECT_EQ(CaretLine(), 0) << "the match grows where it stands";
    EXPECT_EQ(Editor->SelectedText(), Sjis("ソフト"));
    QTest::keyClick(bar->Field(), Qt::Key_Return);
    EXPECT_EQ(CaretLine(), 1);
    QTest::keyClick(bar->Field(), Qt::Key_Return);
    EXPECT_EQ(CaretLine(), 3);
    QTest::keyClick(bar->Field(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(CaretLine(), 1);
    QTest::keyClick(bar->Field(), Qt::Key_Escape);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(Editor->hasFocus());
    QTest::keyClick(Editor.get(), Qt::Key_F3);
    EXPECT_EQ(CaretLine(), 3) << "F3 in the text finds the last search again";
    EXPECT_EQ(Editor->SelectedText(), Sjis("ソフト"));

    QTest::keyClick(Editor.get(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(bar->Field()->text(), QString::fromUtf8("ソフト")) << "the selection is the seed";
    // The seed is selected so that the typed letters replace it instead of being added to it.
    bar->Field()->selectAll();
    QTest::keyClicks(bar->Field(), QStringLiteral("zzz"));
    EXPECT_EQ(bar->Status(), QString::fromUtf8("見つかりません"));
    EXPECT_EQ(CaretLine(), 3);
}

TEST_F(EditorFeaturesTest, GoToLineByTheBar) {
    // The closing break leaves an empty fifth block after four lines. A jump to 999 must stop at
    // line index 3, not in that block.
    Editor->SetText(Sjis("一\r\n二\r\n三\r\n四\r\n"));
    Show();
    Editor->setFocus();
    QTest::keyClick(Editor.get(), Qt::Key_G, Qt::ControlModifier);
    TEditorFindBar* bar = Editor->FindBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->Mode(), TEditorFindBar::TMode::GoToLine);
    EXPECT_EQ(bar->Field()->text(), QStringLiteral("1")) << "it offers the caret's line";
    // Line is the zero-based caret line expected for the typed number. 0 is raised to the first
    // line, and the letter in "x4" does not count, which leaves 4.
    const struct {
        const char* Typed;
        int Line;
    } cases[] = {{"3", 2}, {"999", 3}, {"1", 0}, {"0", 0}, {"x4", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        // A jump closes the bar, so each round opens it again.
        QTest::keyClick(Editor.get(), Qt::Key_G, Qt::ControlModifier);
        bar->Field()->selectAll();
        QTest::keyClicks(bar->Field(), QString::fromLatin1(c.Typed));
        QTest::keyClick(bar->Field(), Qt::Key_Return);
        EXPECT_EQ(CaretLine(), c.Line);
        EXPECT_EQ(CaretColumn(), 0);
    }
    EXPECT_FALSE(bar->isVisible()) << "a jump closes the bar";
    QTest::keyClick(Editor.get(), Qt::Key_G, Qt::ControlModifier);
    bar->Field()->selectAll();
    QTest::keyClick(bar->Field(), Qt::Key_Backspace);
    QTest::keyClick(bar->Field(), Qt::Key_Return);
    EXPECT_TRUE(bar->isVisible()) << "a field without a line number keeps the bar open";
    EXPECT_EQ(bar->Status(), QString::fromUtf8("行番号を入れてください"));
    Editor->GoToLine(-5);
    EXPECT_EQ(CaretLine(), 0);
    // An empty text still has one block, and any jump has to end there.
    Editor->SetText("");
    Editor->GoToLine(3);
    EXPECT_EQ(CaretLine(), 0);
}

} // namespace
