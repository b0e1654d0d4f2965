/*
 * Checks message boxes in two ways. With a responder installed, each call is recorded as a
 * question and answered from a queue or, once that is empty, by the default button. The real
 * confirm box is instead built by CreateConfirmBox and either examined unopened or run by
 * RunConfirmBox while a timer plays the user. A further test covers how file names replace marks
 * in a text.
 */
#include "platform/cp932.h"
#include "ui/application.h"
#include "ui/message_boxes.h"
#include "ui/qt_path.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The responder is installed by address, so TearDown uninstalls it before the fixture and its
// member are destroyed.
class ResponderTest : public ::testing::Test {
protected:
    void SetUp() override { InstallTestResponder(&Responder); }
    void TearDown() override { InstallTestResponder(nullptr); }
    TTestResponder Responder;
};

TEST_F(ResponderTest, ErrorBoxIsRecordedWithItsJapaneseTitleAndButton) {
    EXPECT_EQ(ShowErrorBox(Sjis("失敗しました")), TModalResult::OK);
    // ASSERT ends the test on a wrong count, so front() is not reached on an empty list.
    ASSERT_EQ(Responder.Questions().size(), 1U);
    const TQuestion& q = Responder.Questions().front();
    EXPECT_EQ(q.Kind, TQuestionKind::ErrorBox);
    EXPECT_EQ(q.Title, Sjis("エラー"));
    EXPECT_EQ(q.Text, Sjis("失敗しました"));
    EXPECT_EQ(q.Buttons, std::vector<std::string>{"OK"});
}

TEST_F(ResponderTest, ConfirmBoxAnswersFromTheScriptOrItsDefault) {
    // Answers are used in the order queued: No, then Cancel. The third and fourth calls find the
    // queue empty and fall back to their default buttons, Yes and No.
    Responder.QueueAnswer(TModalResult::No);
    Responder.QueueAnswer(TModalResult::Cancel);
    EXPECT_EQ(ShowConfirmBox(Sjis("続けますか？"), false), TModalResult::No);
    EXPECT_EQ(ShowConfirmBox(Sjis("続けますか？"), false), TModalResult::Cancel);
    EXPECT_EQ(ShowConfirmBox(Sjis("続けますか？"), false), TModalResult::Yes);
    EXPECT_EQ(ShowConfirmBox(Sjis("続けますか？"), true), TModalResult::No);
    ASSERT_EQ(Responder.Questions().size(), 4U);
    const TQuestion& q = Responder.Questions().front();
    EXPECT_EQ(q.Kind, TQuestionKind::ConfirmBox);
    EXPECT_EQ(q.Title, Sjis("確認"));
    const std::vector<std::string> buttons = {Sjis("はい(&Y)"), Sjis("いいえ(&N)")};
    EXPECT_EQ(q.Buttons, buttons);
    EXPECT_EQ(q.DefaultButton, Sjis("はい(&Y)"));
    // Only the last call passed true, so its recorded default is the No button, unlike the first
    // question's.
    EXPECT_EQ(Responder.Questions().back().DefaultButton, Sjis("いいえ(&N)"));
}

TEST_F(ResponderTest, PlainBoxCarriesTheApplicationTitle) {
    Application().SetTitle(Sjis("テスト用タイトル"));
    EXPECT_EQ(ShowPlainBox(Sjis("本文")), TModalResult::OK);
    ASSERT_EQ(Responder.Questions().size(), 1U);
    EXPECT_EQ(Responder.Questions().front().Kind, TQuestionKind::PlainBox);
    EXPECT_EQ(Responder.Questions().front().Title, Sjis("テスト用タイトル"));
}

// The real box, driven the way a user would once it is open.
TModalResult RunRealConfirmBox(bool defaultNo, const std::function<void(QMessageBox&)>& user) {
    std::unique_ptr<QMessageBox> box = CreateConfirmBox(Sjis("本当に？"), defaultNo);
    QMessageBox* shown = box.get();
    // Queued before the box runs, because RunConfirmBox returns only once the box is answered; the
    // timer fires inside the box's own event loop. Passing the box as context cancels the call if
    // the box is gone, and the user action is captured by copy.
    QTimer::singleShot(0, shown, [shown, user] {
        // The result is dropped on purpose: even after a timeout the user action must run, since
        // it is what ends the box.
        static_cast<void>(QTest::qWaitForWindowExposed(shown));
        user(*shown);
    });
    return RunConfirmBox(*box);
}

TEST(RealConfirmBoxTest, LooksAsTheSystemAsks) {
    std::unique_ptr<QMessageBox> box = CreateConfirmBox(Sjis("本当に？"), false);
    EXPECT_EQ(box->windowTitle(), QString::fromUtf8("確認"));
    EXPECT_EQ(box->text(), QString::fromUtf8("本当に？"));
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    ASSERT_EQ(box->buttons().size(), 2);
    EXPECT_EQ(box->defaultButton()->text(), QString::fromUtf8("はい(&Y)"));
    // findChild looks up the object name "No", not the Japanese caption. Escape means No even
    // though Yes is the default here.
    EXPECT_EQ(box->escapeButton(), box->findChild<QAbstractButton*>(QStringLiteral("No")));
    EXPECT_EQ(CreateConfirmBox("x", true)->defaultButton()->text(),
              QString::fromUtf8("いいえ(&N)"));
}

// Names reach the screen beside the CP932 text, never through it: one the code page lacks
// ("é") shows as it is, and each mark takes the next name in turn.
TEST(FileNamesInTexts, EachMarkShowsTheNextNameAsTheSystemSpellsIt) {
    const std::string mark(1, FileNameMark);
    const std::filesystem::path cafe(u8"/d\u00E9/caf\u00E9.txt");
    const std::filesystem::path japanese(u8"一覧.txt");
    // A mark with no name left becomes nothing, so mark, "-", mark with one name gives that name
    // followed by "-". Names without a mark are ignored, as the last case shows.
    const struct {
        const char* Label;
        std::string Text;
        TFileNames Names;
        QString Shown;
    } cases[] = {
        {"one name",
         Sjis("開けません。\r\n") + mark,
         {cafe},
         QString::fromUtf8("開けません。\r\n/d\u00E9/caf\u00E9.txt")},
        {"two in order",
         mark + Sjis("と") + mark,
         {japanese, cafe},
         QString::fromUtf8("一覧.txtと/d\u00E9/caf\u00E9.txt")},
        {"a mark past the last name",
         mark + "-" + mark,
         {cafe},
         QString::fromUtf8("/d\u00E9/caf\u00E9.txt-")},
        {"no mark", Sjis("名前なし"), {cafe}, QString::fromUtf8("名前なし")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        EXPECT_EQ(TextWithFileNames(c.Text, c.Names), c.Shown);
    }
    // The same replacement must happen when the names are handed to CreateConfirmBox.
    std::unique_ptr<QMessageBox> box =
        CreateConfirmBox(Sjis("「") + mark + Sjis("」"), false, {cafe});
    EXPECT_EQ(box->text(), QString::fromUtf8("「/d\u00E9/caf\u00E9.txt」"));
}

TEST(RealConfirmBoxTest, KeysAndTheTitleBarGiveTheirAnswers) {
    // Builds a user action for one key. The key is captured by copy because the action runs after
    // this outer lambda has returned.
    const auto key = [](Qt::Key k) { return [k](QMessageBox& box) { QTest::keyClick(&box, k); }; };
    EXPECT_EQ(RunRealConfirmBox(false, key(Qt::Key_Return)), TModalResult::Yes);
    EXPECT_EQ(RunRealConfirmBox(true, key(Qt::Key_Return)), TModalResult::No);
    EXPECT_EQ(RunRealConfirmBox(false, key(Qt::Key_Escape)), TModalResult::No);
    // Closing the window must stay distinct from Escape: it gives Cancel, while Escape gives No.
    EXPECT_EQ(RunRealConfirmBox(false, [](QMessageBox& box) { box.close(); }),
              TModalResult::Cancel);
    EXPECT_EQ(RunRealConfirmBox(false,
                                [](QMessageBox& box) {
                                    box.findChild<QPushButton*>(QStringLiteral("No"))->click();
                                }),
              TModalResult::No);
}

} // namespace
