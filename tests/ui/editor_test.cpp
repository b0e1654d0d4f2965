/*
 * Checks the editor's text contract: what goes in through SetText, AppendLine, keys or an input
 * method, and what comes back through Text, Lines and SelectedText. Callers see CP932 bytes with
 * CR LF breaks, while the widget holds a Unicode document, so many cases are round trips between
 * the two. The rest covers the modified flag, the change and event hooks, and settings such as
 * margins, fonts and the range of the wrap column. Tests that scroll or send mouse events show the
 * editor first; the others mostly work on a hidden one.
 */
#include "platform/cp932.h"
#include "ui/editor.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

class EditorTest : public ::testing::Test {
protected:
    std::unique_ptr<TEditor> Editor = std::make_unique<TEditor>(nullptr, "edTest");
};

// Set is passed to SetText, Get is what Text must return, and Lines is what each index must give
// without its break.
struct TextCase {
    std::string Set;
    std::string Get;
    int LineCount;
    std::vector<std::string> Lines;
};

TEST_F(EditorTest, TextFollowsTheCrLfModel) {
    // A break ends a line and does not open another: "a\r\n" is one line, and an empty text has
    // none. Lone CR, lone LF and the pair each count as one break and come back as CR LF, so
    // "\r\r\n\n" reads as CR, CR LF, LF and gives three empty lines.
    const std::vector<TextCase> cases = {
        {"", "", 0, {}},
        {"a", "a", 1, {"a"}},
        {"a\r\n", "a\r\n", 1, {"a"}},
        {"a\r\nb", "a\r\nb", 2, {"a", "b"}},
        {"a\nb\rc", "a\r\nb\r\nc", 3, {"a", "b", "c"}},
        {"a\r\n\r\n", "a\r\n\r\n", 2, {"a", ""}},
        {"\r\n", "\r\n", 1, {""}},
        {"\r\r\n\n", "\r\n\r\n\r\n", 3, {"", "", ""}},
        {"x\ty ", "x\ty ", 1, {"x\ty "}},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.Set);
        Editor->SetText(c.Set);
        EXPECT_EQ(Editor->Text(), c.Get);
        EXPECT_EQ(Editor->LineCount(), c.LineCount);
        for (std::size_t i = 0; i < c.Lines.size(); ++i) {
            EXPECT_EQ(Editor->Lines(static_cast<int>(i)), c.Lines[i]);
        }
    }
}

TEST_F(EditorTest, LinesOutsideTheDocumentAreEmpty) {
    Editor->SetText("a\r\nb");
    // Indexes below zero or past the last line give an empty string, so a caller cannot tell them
    // from an empty line by the result alone.
    EXPECT_EQ(Editor->Lines(-1), "");
    EXPECT_EQ(Editor->Lines(2), "");
    EXPECT_EQ(Editor->Lines(1000), "");
}

TEST_F(EditorTest, EveryByteStringSurvivesTheWidget) {
    // Japanese, a half-width kana, a stray trail byte, a lead byte at the end.
    const std::string text = Sjis("日本語ｶﾅ") + "\x40\x81\x7f\xa0" + "z\x82";
    // The bytes pass through the widget's Unicode text, so even those that form no valid character
    // need a reversible counterpart there. A plain replacement character would lose them.
    Editor->SetText(text);
    EXPECT_EQ(Editor->Text(), text);
    EXPECT_EQ(Editor->Lines(0), text);
}

TEST_F(EditorTest, ModifiedIsSetByEveryChangeAndClearedOnlyOnCommand) {
    EXPECT_FALSE(Editor->Modified());
    Editor->SetText("abc");
    EXPECT_TRUE(Editor->Modified());
    Editor->SetModified(false);
    Editor->SetText("abc");
    EXPECT_TRUE(Editor->Modified()) << "setting the same text is a change too";
    Editor->SetModified(false);
    Editor->AppendLine("d");
    EXPECT_TRUE(Editor->Modified());
    Editor->SetModified(false);
    QTest::keyClicks(Editor.get(), "x");
    EXPECT_TRUE(Editor->Modified());
    Editor->SetModified(false);
    Editor->selectAll();
    // Writing back the editor's own text changes no character, yet it must set the flag.
    Editor->SetText(Editor->Text());
    EXPECT_TRUE(Editor->Modified());
}

TEST_F(EditorTest, OnChangeRunsForProgramAndUserChanges) {
    int changes = 0;
    TEditor* sender = nullptr;
    Editor->OnChange = [&](TEditor* s) {
        ++changes;
        sender = s;
    };
    Editor->SetText("a\r\nb");
    // A program change has to report at least once; the exact number is left open here. For typed
    // keys it is fixed below: two keys, two calls.
    EXPECT_GE(changes, 1);
    EXPECT_EQ(sender, Editor.get());
    changes = 0;
    QTest::keyClicks(Editor.get(), "xy");
    EXPECT_EQ(changes, 2);
}

TEST_F(EditorTest, AppendLineAddsLinesAtTheEnd) {
    // On an empty text no break is put in front, so the first append gives "a" alone. Later ones
    // put a break before the new text: appending "" to "a" gives "a\r\n", and "b\r\nc" after that
    // leaves an empty line between, four lines in all.
    Editor->AppendLine("a");
    EXPECT_EQ(Editor->Text(), "a");
    Editor->AppendLine("");
    EXPECT_EQ(Editor->Text(), "a\r\n");
    Editor->AppendLine("b\r\nc");
    EXPECT_EQ(Editor->Text(), "a\r\n\r\nb\r\nc");
    EXPECT_EQ(Editor->LineCount(), 4);
}

TEST_F(EditorTest, ABatchOfLinesIsOneDocumentOperation) {
    Editor->SetText("first");
    std::string batch;
    for (int i = 0; i < 1000; ++i) {
        // Breaks go between the numbers and not after the last, since AppendLine adds the one in
        // front. With "first" that makes 1,001 lines, and index 1000 holds "999".
        batch += (i == 0 ? "" : "\r\n") + std::to_string(i);
    }
    int changes = 0;
    Editor->OnChange = [&](TEditor*) { ++changes; };
    Editor->AppendLine(batch);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Editor->LineCount(), 1001);
    EXPECT_EQ(Editor->Lines(1000), "999");
    Editor->undo();
    EXPECT_EQ(Editor->Text(), "first") << "one undo takes the whole batch back";
}

TEST_F(EditorTest, LineAccessReachesEveryLineOfALongText) {
    std::string text;
    constexpr int Count = 100000;
    for (int i = 0; i < Count; ++i) {
        text += "line" + std::to_string(i) + "\r\n";
    }
    Editor->SetText(text);
    EXPECT_EQ(Editor->LineCount(), Count);
    // Both ends and some places between are read, as lookups far into the document could go wrong
    // where those near the start do not.
    for (const int i : {0, 1, 4999, 50000, Count - 1}) {
        EXPECT_EQ(Editor->Lines(i), "line" + std::to_string(i));
    }
    EXPECT_EQ(Editor->Text(), text);
}

TEST_F(EditorTest, JapaneseFromAnInputMethodArrivesAsCp932) {
    Editor->show();
    Editor->setFocus();
    // Text still being composed is only a preview and not part of the document. The commit that
    // follows replaces it, so none of it may turn up in the result.
    QInputMethodEvent composing(QString::fromUtf8("にほんご"), {});
    QApplication::sendEvent(Editor.get(), &composing);
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("日本語"));
    QApplication::sendEvent(Editor.get(), &commit);
    QTest::keyClick(Editor.get(), Qt::Key_Return);
    QTest::keyClicks(Editor.get(), "ab");
    EXPECT_EQ(Editor->Text(), Sjis("日本語") + "\r\nab");
    // The same result with its bytes written out, so that the check does not rest on the Sjis
    // helper alone: three characters, two bytes each.
    EXPECT_EQ(Editor->Text(), "\x93\xfa\x96\x7b\x8c\xea\r\nab");
}

TEST_F(EditorTest, TextWithoutACp932FormBecomesAQuestionMark) {
    // The emoji takes two UTF-16 units but must give a single question mark. The literal is split
    // because "b" is a hex digit and would otherwise be read as part of the escape before it.
    Editor->setPlainText(QString::fromUtf8("a\xF0\x9F\x98\x80"
                                           "b"));
    EXPECT_EQ(Editor->Text(), "a?b");
}

TEST_F(EditorTest, InputAndOutputEditorsDifferInTheirLeftMargin) {
    Editor->SetShowLineNumbers(false);
    Editor->SetTextMargin(0);
    EXPECT_EQ(Editor->LeftMargin(), 0);
    Editor->SetShowLineNumbers(true);
    Editor->SetTextMargin(8);
    // The left margin is the number bar plus the text margin, so taking off 8 leaves the bar,
    // which has room for at least three digits.
    const int bar = Editor->LeftMargin() - 8;
    EXPECT_GE(bar, 3 * Editor->fontMetrics().horizontalAdvance(QLatin1Char('9')));
    EXPECT_GE(Editor->viewport()->geometry().left(), Editor->LeftMargin());
    auto* numbers = Editor->findChild<QWidget*>(QStringLiteral("LineNumbers"));
    ASSERT_NE(numbers, nullptr);
    // The editor is never shown in this test, so isVisible would be false either way; isHidden
    // tells whether the bar itself was switched off.
    EXPECT_FALSE(numbers->isHidden());
    Editor->SetShowLineNumbers(false);
    EXPECT_TRUE(numbers->isHidden());
}

TEST_F(EditorTest, SettingsOfEveryEditor) {
    EXPECT_EQ(Editor->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_FALSE(Editor->isReadOnly());
    EXPECT_FALSE(Editor->tabChangesFocus());
    EXPECT_EQ(Editor->font().pixelSize(), 13);
    EXPECT_EQ(Editor->font().families().value(0), QString::fromUtf8("ＭＳ ゴシック"));
    EXPECT_TRUE(Editor->font().families().contains(QStringLiteral("Noto Sans Mono CJK JP")));
    EXPECT_EQ(Editor->WrapByte(), 80);
    // Values outside the range are not refused but moved to the nearest limit.
    Editor->SetWrapByte(5);
    EXPECT_EQ(Editor->WrapByte(), TEditor::MinWrapByte);
    Editor->SetWrapByte(1000);
    EXPECT_EQ(Editor->WrapByte(), TEditor::MaxWrapByte);
}

TEST_F(EditorTest, TopRowStaysWithinTheLines) {
    std::string text;
    for (int i = 0; i < 200; ++i) {
        text.append(std::to_string(i)).append("\r\n");
    }
    Editor->SetText(text);
    // The small height leaves most of the 200 lines out of view, so row 10 can really become the
    // top one. A negative row stops at 0.
    Editor->resize(300, 200);
    Editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Editor.get()));
    Editor->SetTopRow(10);
    EXPECT_EQ(Editor->TopRow(), 10);
    Editor->SetTopRow(-5);
    EXPECT_EQ(Editor->TopRow(), 0);
}

TEST_F(EditorTest, EventHooksReachTheirHandlers) {
    Editor->SetText("one two\r\nthree");
    Editor->resize(300, 200);
    Editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Editor.get()));
    std::vector<int> deltas;
    Qt::KeyboardModifiers shift;
    Editor->OnMouseWheel = [&](TEditor*, Qt::KeyboardModifiers modifiers, int delta, QPoint,
                               bool& handled) {
        deltas.push_back(delta);
        shift = modifiers;
        // Marks the wheel event as dealt with by the hook.
        handled = true;
    };
    const QPointF at(20, 10);
    QWheelEvent wheel(at, Editor->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::ShiftModifier, Qt::NoScrollPhase, false);
    // Wheel and mouse events go to the viewport, the widget that receives them in a Qt scroll
    // area, and not to the editor itself.
    QApplication::sendEvent(Editor->viewport(), &wheel);
    EXPECT_EQ(deltas, std::vector<int>{-120});
    EXPECT_EQ(shift, Qt::ShiftModifier);
    int doubleClicks = 0;
    Editor->OnDblClick = [&](TEditor*) { ++doubleClicks; };
    // The point lies on the first line, where the widget's usual double click would select a word.
    // With a hook set, nothing may be selected.
    QTest::mouseDClick(Editor->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_FALSE(Editor->textCursor().hasSelection()) << "the handler decides what to select";
    int resizes = 0;
    Editor->OnResize = [&](TEditor*) { ++resizes; };
    Editor->resize(320, 200);
    QApplication::processEvents();
    EXPECT_GE(resizes, 1);
}

TEST_F(EditorTest, SelectAllAndSelectedText) {
    Editor->SetText(Sjis("あ\r\nb"));
    Editor->selectAll();
    // Qt separates the lines of a selection with U+2029, so the editor has to turn that into CR LF
    // as well as encode the characters.
    EXPECT_EQ(Editor->SelectedText(), Sjis("あ\r\nb"));
}

} // namespace
