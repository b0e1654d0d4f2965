/*
 * Drives a live editor with synthetic wheel, resize and double-click events and checks the
 * handlers that SetupEditor attaches to it. Fitted widths are compared with FittingWrapWidth,
 * whose arithmetic a table pins first on fixed metrics. Shell opens and error boxes are recorded
 * as questions by a test responder, which must be installed before a click and is cleared between
 * cases. The closing tests look at the editors of the real form.
 */
#include "app/zt_utility.h"
#include "form1_fixture.h"
#include "platform/cp932.h"
#include "ui/controls.h"
#include "ui/editor.h"

#include <QApplication>
#include <QScrollBar>
#include <QTextBlock>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// The rule the rows follow: take the left margin, 3 pixels and any scroll bar from the width,
// divide by the character width, then take off 1 column, or 3 with the wrap mark. First row: 768 -
// 44 - 3 - 17 = 704, 704 div 7 = 100, 100 - 3 = 97; without the mark 100 - 1 = 99.
TEST(FittingWrapWidthTest, TheRuleOnKnownMetrics) {
    const struct {
        const char* Case;
        TEditorMetrics Metrics;
        int Expected;
    } cases[] = {
        {"the worked example", {768, 44, 7, true, 17, true}, 97},
        {"without the wrap mark", {768, 44, 7, true, 17, false}, 99},
        {"without a vertical scroll bar", {768, 44, 7, false, 17, true}, 100},
        {"an output editor", {768, 0, 7, true, 17, true}, 103},
        // 50 - 44 - 3 - 17 = -14; -14 div 7 = -2, truncated toward zero.
        {"narrower than its margins", {50, 44, 7, true, 17, true}, -5},
        {"a remainder is cut off", {776, 44, 7, true, 17, true}, 98},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        EXPECT_EQ(FittingWrapWidth(c.Metrics), c.Expected);
    }
}

class UtilityTest : public ::testing::Test {
protected:
    void SetUp() override { InstallTestResponder(&Responder); }
    void TearDown() override {
        Editor.reset();
        InstallTestResponder(nullptr);
    }

    void ShowWithLines(int lines, int width = 400, int height = 200) {
        std::string text;
        for (int i = 0; i < lines; ++i) {
            text += "line " + std::to_string(i) + "\r\n";
        }
        Editor->SetText(text);
        Editor->resize(width, height);
        Editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Editor.get()));
        // Attached last, when the exposed window has its real size. A caller reads WrapByte
        // straight afterwards without processing events, so the set-up itself has to fit the
        // width.
        Utility.SetupEditor(Editor.get());
    }

    void Wheel(int delta) {
        const QPointF at(30, 30);
        // Only the angle delta is filled in, 120 to a notch and negative for down. sendEvent
        // delivers at once, so the caller can read TopRow on the next line.
        QWheelEvent wheel(at, Editor->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Editor->viewport(), &wheel);
    }

    // Double-clicks inside the character at a column of the first line.
    void DoubleClickAt(int column) {
        QTextCursor cursor(Editor->document());
        cursor.setPosition(column);
        // cursorRect gives the left edge of the character in viewport coordinates, which the click
        // uses too; 2 pixels further right is inside the character and not on the border with the
        // one before.
        const QRect character = Editor->cursorRect(cursor);
        QTest::mouseDClick(Editor->viewport(), Qt::LeftButton, Qt::NoModifier,
                           QPoint(character.left() + 2, character.center().y()));
    }

    TTestResponder Responder;
    TZTUtility Utility;
    std::unique_ptr<TEditor> Editor = std::make_unique<TEditor>(nullptr, "edTest");
};

TEST_F(UtilityTest, TheWrapWidthFollowsTheEditorsWidthWithinItsLimits) {
    ShowWithLines(3, 500);
    EXPECT_EQ(Editor->WrapByte(), FittingWrapWidth(Editor->Metrics()));
    EXPECT_GT(Editor->WrapByte(), TEditor::MinWrapByte);
    const int before = Editor->WrapByte();
    Editor->resize(600, 200);
    QApplication::processEvents();
    EXPECT_GT(Editor->WrapByte(), before) << "a resize fits it again";
    EXPECT_EQ(Editor->WrapByte(), FittingWrapWidth(Editor->Metrics()));
    // Both ends of the clamp. With a 7-pixel character, a 17-pixel scroll bar, the wrap mark and
    // no margin, 120 pixels would give 100 div 7 - 3 = 11, raised to 20, and 4000 would give 3980
    // div 7 - 3 = 565, cut to 250.
    Editor->resize(120, 200);
    QApplication::processEvents();
    EXPECT_EQ(Editor->WrapByte(), 20);
    Editor->resize(4000, 200);
    QApplication::processEvents();
    EXPECT_EQ(Editor->WrapByte(), 250);
}

TEST_F(UtilityTest, ALineNumberBarGrowingADigitFitsTheWrapWidthAgain) {
    Editor->SetShowLineNumbers(true);
    Editor->SetTextMargin(8);
    ShowWithLines(999, 500);
    const int before = Editor->WrapByte();
    // The longer number widens the left margin while the window keeps its size, so the new fit
    // cannot wait for a window resize; it has to be done by the time AppendLine returns.
    Editor->AppendLine("one more");
    EXPECT_EQ(Editor->WrapByte(), FittingWrapWidth(Editor->Metrics()));
    EXPECT_LT(Editor->WrapByte(), before);
}

// The row goes 0, 3, 4, 3, 2, 1. Only the sign of the delta counts: -960, eight notches, moves one
// row, and a delta of 0, sent by a direct call, counts as up.
TEST_F(UtilityTest, OneRowPerWheelMessage) {
    ShowWithLines(200);
    ASSERT_EQ(Editor->TopRow(), 0);
    bool handled = false;
    Utility.EditorMouseWheel(Editor.get(), Qt::NoModifier, 0, QPoint(), handled);
    EXPECT_EQ(Editor->TopRow(), 0) << "up at the first row stays at 0";
    for (int i = 0; i < 3; ++i) {
        Wheel(-120);
    }
    EXPECT_EQ(Editor->TopRow(), 3);
    Wheel(-960);
    EXPECT_EQ(Editor->TopRow(), 4) << "whatever the size of the delta";
    Utility.EditorMouseWheel(Editor.get(), Qt::ControlModifier, 0, QPoint(), handled);
    EXPECT_EQ(Editor->TopRow(), 3) << "a delta of 0 scrolls up";
    EXPECT_FALSE(handled);
    Wheel(120);
    EXPECT_EQ(Editor->TopRow(), 2);
    const QFont font = Editor->font();
    // Built by hand because Wheel sends no modifier. Ctrl changes nothing: the row goes from 2 to
    // 1 as for a plain turn.
    QWheelEvent zoom(QPointF(30, 30), Editor->mapToGlobal(QPointF(30, 30)), QPoint(),
                     QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Editor->viewport(), &zoom);
    EXPECT_EQ(Editor->TopRow(), 1);
    EXPECT_EQ(Editor->font(), font) << "Ctrl does not zoom the text";
}

TEST_F(UtilityTest, ScrollingDownStopsAtTheLastPage) {
    ShowWithLines(50);
    const int last = Editor->verticalScrollBar()->maximum();
    ASSERT_GT(last, 0);
    ASSERT_LT(last, 50);
    // 60 messages for 50 lines overshoot the end. The step back then lands on last - 1 at once, so
    // the surplus must not be stored up.
    for (int i = 0; i < 60; ++i) {
        Wheel(-120);
    }
    EXPECT_EQ(Editor->TopRow(), last);
    Wheel(120);
    EXPECT_EQ(Editor->TopRow(), last - 1);
}

// Column is a zero-based character position. Selected is compared only when Opened is empty; after
// an opening the test wants no selection.
struct ClickCase {
    const char* Line;
    int Column;
    const char* Opened; // empty: nothing opened
    const char* Selected;
};

TEST_F(UtilityTest, DoubleClickOpensLinksAndSelectsAnythingElse) {
    const ClickCase cases[] = {
        {"see http://example.jp/a?b=1 now", 8, "http://example.jp/a?b=1", ""},
        {"https://example.jp/", 0, "https://example.jp/", ""},
        {"ftp://ftp.example.jp/pub", 23, "ftp://ftp.example.jp/pub", ""},
        {"go www.example.jp/x", 5, "http://www.example.jp/x", ""},
        {"mail me@example.jp today", 10, "mailto:me@example.jp", ""},
        {"name,http://a.jp/,desc", 2, "", "name"},
        {"name,http://a.jp/,desc", 19, "", "desc"},
        {"javascript:alert(1)", 2, "", "javascript"},
        {"file:///etc/passwd", 1, "", "file"},
        {"plain words here", 7, "", "words"},
    };
    Editor->resize(600, 200);
    Editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Editor.get()));
    Utility.SetupEditor(Editor.get());
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(std::string(c.Line) + " @" + std::to_string(c.Column));
        Responder.ClearQuestions();
        Editor->SetText(c.Line);
        DoubleClickAt(c.Column);
        if (*c.Opened != '\0') {
            ASSERT_EQ(Responder.Questions().size(), 1U);
            EXPECT_EQ(Responder.Questions()[0].Kind, TQuestionKind::ShellOpen);
            EXPECT_EQ(Responder.Questions()[0].Text, c.Opened);
            EXPECT_FALSE(Editor->textCursor().hasSelection()) << "opening selects nothing";
        } else {
            EXPECT_TRUE(Responder.Questions().empty());
            EXPECT_EQ(Editor->SelectedText(), c.Selected);
        }
    }
}

TEST_F(UtilityTest, AnAddressTheDesktopCannotOpenIsShownInABox) {
    const struct {
        const char* Line;
        const char* Message;
    } cases[] = {
        {"http://example.jp/",
         "ブラウザーでアドレスを開けませんでした。\r\n\r\nhttp://example.jp/"},
        {"me@example.jp", "メールソフトでアドレスを開けませんでした。\r\n\r\nmailto:me@example.jp"},
    };
    Editor->resize(600, 200);
    Editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Editor.get()));
    Utility.SetupEditor(Editor.get());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        Responder.ClearQuestions();
        Editor->SetText(c.Line);
        // Makes the next opening report failure, so question 0 is the attempt and question 1 the
        // box that follows it.
        Responder.QueueShellResult(false);
        DoubleClickAt(3);
        ASSERT_EQ(Responder.Questions().size(), 2U);
        EXPECT_EQ(Responder.Questions()[1].Kind, TQuestionKind::ErrorBox);
        EXPECT_EQ(Responder.Questions()[1].Text, Sjis(c.Message));
    }
}

TEST_F(UtilityTest, DoubleClickOnJapaneseTextAroundALink) {
    Editor->SetText(Sjis("ソフト紹介,http://soft.example.jp/,説明"));
    Editor->resize(600, 200);
    Editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Editor.get()));
    Utility.SetupEditor(Editor.get());
    // Columns count characters, not CP932 bytes: five two-byte characters and a comma put the h at
    // column 6 but at byte 11. Column 8 is in http, whereas byte 8 would still be in the Japanese
    // text.
    DoubleClickAt(8);
    ASSERT_EQ(Responder.Questions().size(), 1U);
    EXPECT_EQ(Responder.Questions()[0].Text, "http://soft.example.jp/");
    Responder.ClearQuestions();
    DoubleClickAt(1);
    EXPECT_TRUE(Responder.Questions().empty());
    EXPECT_TRUE(Editor->textCursor().hasSelection());
    EXPECT_EQ(Editor->textCursor().selectionStart(), 0);
}

TEST_F(UtilityTest, HandlersLeaveTheEditorsWithTheUtility) {
    auto utility = std::make_unique<TZTUtility>();
    utility->SetupEditor(Editor.get());
    EXPECT_TRUE(Editor->OnDblClick && Editor->OnResize && Editor->OnMouseWheel);
    utility.reset();
    EXPECT_FALSE(Editor->OnDblClick || Editor->OnResize || Editor->OnMouseWheel)
        << "no handler may outlive the object it calls";
    // An editor that went first is simply passed over.
    auto other = std::make_unique<TZTUtility>();
    auto shortLived = std::make_unique<TEditor>(nullptr, "edShort");
    other->SetupEditor(shortLived.get());
    shortLived.reset();
    // The utility was set up with an editor that is now gone; its destructor must notice that and
    // not clear handlers through a dangling pointer. There is no value to compare, so a crash is
    // the sign of failure.
    other.reset();
}

TEST_F(Form1Test, StartupGivesEveryEditorItsBehaviour) {
    ShowForm();
    for (TEditor* editor : {Form->edSiteList, Form->edLinkTemplate, Form->edPageTemplate,
                            Form->edLinkHTML, Form->edLogs}) {
        SCOPED_TRACE(editor->objectName().toStdString());
        EXPECT_TRUE(editor->OnDblClick && editor->OnResize && editor->OnMouseWheel);
    }
    Form->PageControl1->SetActivePage(Form->TabSheet2);
    QApplication::processEvents();
    EXPECT_EQ(Form->edLogs->WrapByte(),
              std::clamp(FittingWrapWidth(Form->edLogs->Metrics()), 20, 250));
    Form->AddLog("http://logged.example.jp/");
    QTextCursor end(Form->edLogs->document());
    end.movePosition(QTextCursor::End);
    end.movePosition(QTextCursor::PreviousCharacter);
    const QRect character = Form->edLogs->cursorRect(end);
    QTest::mouseDClick(Form->edLogs->viewport(), Qt::LeftButton, Qt::NoModifier,
                       QPoint(character.left() + 2, character.center().y()));
    ASSERT_FALSE(Responder.Questions().empty());
    EXPECT_EQ(Responder.Questions().back().Kind, TQuestionKind::ShellOpen);
    EXPECT_EQ(Responder.Questions().back().Text, "http://logged.example.jp/");
}

TEST_F(Form1Test, InputEditorsShowLineNumbersAndOutputEditorsDoNot) {
    for (TEditor* input : {Form->edSiteList, Form->edLinkTemplate, Form->edPageTemplate}) {
        SCOPED_TRACE(input->objectName().toStdString());
        EXPECT_TRUE(input->ShowLineNumbers());
        EXPECT_EQ(input->TextMargin(), 8);
    }
    // With no margin an output editor fits more columns: 103 against 97 in the table at the top.
    for (TEditor* output : {Form->edLinkHTML, Form->edLogs}) {
        SCOPED_TRACE(output->objectName().toStdString());
        EXPECT_FALSE(output->ShowLineNumbers());
        EXPECT_EQ(output->TextMargin(), 0);
        EXPECT_EQ(output->LeftMargin(), 0);
    }
}

} // namespace
