#include "ui/editor.h"
#include "ui/editor_colours.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

struct TChange {
    int Position = 0;
    int Removed = 0;
    int Added = 0;
    bool operator==(const TChange&) const = default;
};

void PrintTo(const TChange& change, std::ostream* out) {
    *out << "(" << change.Position << ", -" << change.Removed << ", +" << change.Added << ")";
}

// Colours live in the layout of a line, not in its text: giving them is no edit, and what the
// editor reports of a real edit is the edit alone.
class EditorColoursTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString text;
        for (int i = 0; i < Lines; ++i) {
            text += QStringLiteral("[%1] http://example.jp/%1/\r\n").arg(i);
        }
        Editor->SetText(text.toStdString());
        Editor->resize(500, 300);
        Editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Editor.get()));
        Paint();
        Editor->SetModified(false);
        Editor->OnChange = [this](TEditor*) { ++ChangeEvents; };
        QObject::connect(Editor->document(), &QTextDocument::contentsChange,
                         [this](int position, int removed, int added) {
                             Changes.push_back({position, removed, added});
                         });
    }
    void Paint() {
        Editor->viewport()->repaint();
        QApplication::processEvents();
    }
    QTextBlock Line(int line) const { return Editor->document()->findBlockByNumber(line); }
    qsizetype FormatsOf(int line) const { return Line(line).layout()->formats().size(); }

    static constexpr int Lines = 3000;
    std::unique_ptr<TEditor> Editor = std::make_unique<TEditor>(nullptr, "edTest");
    std::vector<TChange> Changes;
    int ChangeEvents = 0;
};

TEST_F(EditorColoursTest, ATypedKeyAfterAScrollReportsOnlyItself) {
    ASSERT_EQ(FormatsOf(0), 2) << "the first lines were coloured when shown";
    Editor->moveCursor(QTextCursor::End);
    Editor->ensureCursorVisible();
    Paint();
    EXPECT_EQ(FormatsOf(Lines - 1), 2);
    EXPECT_TRUE(Changes.empty()) << "colouring lines changes no text";
    EXPECT_FALSE(Editor->Modified());
    EXPECT_EQ(ChangeEvents, 0);

    // Without its own report the change would span every line coloured since the load, from the
    // first line to the last.
    const int end = Editor->textCursor().position();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(Editor.get(), &key);
    EXPECT_EQ(Changes, (std::vector<TChange>{{end, 0, 1}}));
    EXPECT_TRUE(Editor->Modified());
    EXPECT_EQ(ChangeEvents, 1);
    Paint();
    EXPECT_EQ(Editor->Lines(Lines), "x");
    EXPECT_EQ(FormatsOf(0), 2) << "lines coloured before keep their colours";
}

TEST_F(EditorColoursTest, AnEditUnderWayIsReportedWhenItEnds) {
    // A line measured in the middle of an edit block is coloured there and then; the edit
    // around it must still reach the editor whole when the block ends.
    const QTextBlock far = Line(2000);
    ASSERT_EQ(far.layout()->lineCount(), 0) << "the line has not been laid out";
    QTextCursor cursor(far);
    cursor.beginEditBlock();
    cursor.insertText(QStringLiteral("(y) "));
    Editor->document()->documentLayout()->blockBoundingRect(far);
    EXPECT_EQ(FormatsOf(2000), 3);
    Editor->document()->documentLayout()->blockBoundingRect(Line(2500));
    EXPECT_EQ(FormatsOf(2500), 2);
    cursor.insertText(QStringLiteral("[z] "));
    cursor.endEditBlock();

    ASSERT_EQ(Changes.size(), 1u);
    EXPECT_LE(Changes[0].Position, far.position());
    EXPECT_GE(Changes[0].Position + Changes[0].Added, far.position() + 8);
    EXPECT_EQ(Changes[0].Added - Changes[0].Removed, 8);
    EXPECT_TRUE(Editor->Modified());
    EXPECT_EQ(ChangeEvents, 1);

    Editor->GoToLine(2001);
    Paint();
    EXPECT_EQ(Editor->Lines(2000), "(y) [z] [2000] http://example.jp/2000/");
    const QList<QTextLayout::FormatRange> formats = Line(2000).layout()->formats();
    ASSERT_EQ(formats.size(), 4) << "coloured anew after the edit";
    EXPECT_EQ(formats[0].start, 0);
    EXPECT_EQ(formats[1].start, 4);
    EXPECT_EQ(formats[2].start, 8);
}

} // namespace

namespace {

TEST(AlertLinesTest, ALineHoldingAnAlertWordIsRedAllThrough) {
    const QStringList alerts = {QString::fromUtf8("失敗しました")};
    const QString failed = QString::fromUtf8("[12:00] : 書き出しに失敗しました[a/(b).html]");
    const QList<QTextLayout::FormatRange> formats = LineFormats(failed, alerts);
    ASSERT_FALSE(formats.isEmpty());
    // The last range wins where ranges meet: the whole line, in red.
    EXPECT_EQ(formats.last().start, 0);
    EXPECT_EQ(formats.last().length, failed.size());
    EXPECT_EQ(formats.last().format.foreground().color(), QColor(204, 0, 0));
    const QString written = QString::fromUtf8("[12:00] : 書き出しました[a/(b).html]");
    for (const QTextLayout::FormatRange& range : LineFormats(written, alerts)) {
        EXPECT_NE(range.format.foreground().color(), QColor(204, 0, 0));
    }
}

} // namespace
