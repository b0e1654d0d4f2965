/*
 * Checks the helpers that wrap message boxes: when a box appears, what it shows and how its answer
 * becomes a return value. No form is needed; a scripted responder takes each question, answers
 * from its queue and records it for comparison.
 */
#include "app/message_helpers.h"
#include "platform/cp932.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

class MessageHelpersTest : public ::testing::Test {
protected:
    // The responder is installed by address and is a member of the fixture, so TearDown has to
    // unhook it before it is destroyed.
    void SetUp() override { InstallTestResponder(&Responder); }
    void TearDown() override { InstallTestResponder(nullptr); }
    TTestResponder Responder;
};

// A skipped question is never declined, whatever Invert says. Otherwise any answer but Yes
// declines, and Invert turns that round: Cancel gives true without it and false with it. DefaultNo
// changes just the preselected button.
TEST_F(MessageHelpersTest, ConfirmDeclinedFollowsItsTable) {
    const struct {
        bool Skip;
        bool DefaultNo;
        bool Invert;
        std::optional<TModalResult> Answer;
        bool Declined;
    } cases[] = {
        {true, false, false, std::nullopt, false},
        {true, false, true, std::nullopt, false},
        {true, true, true, std::nullopt, false},
        {false, false, false, TModalResult::Yes, false},
        {false, false, false, TModalResult::No, true},
        {false, false, false, TModalResult::Cancel, true},
        {false, false, true, TModalResult::Yes, true},
        {false, false, true, TModalResult::No, false},
        {false, false, true, TModalResult::Cancel, false},
        {false, true, false, TModalResult::Yes, false},
        {false, true, false, TModalResult::No, true},
        {false, true, true, TModalResult::No, false},
    };
    const std::string yes = Sjis("はい(&Y)");
    const std::string no = Sjis("いいえ(&N)");
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(index++);
        Responder.ClearQuestions();
        // Skipped rows queue nothing, because an answer nobody takes would be left for a later
        // row.
        if (c.Answer) {
            Responder.QueueAnswer(*c.Answer);
        }
        EXPECT_EQ(ConfirmDeclined(Sjis("作成しますか？"), c.Skip, c.DefaultNo, c.Invert),
                  c.Declined);
        if (c.Skip) {
            EXPECT_TRUE(Responder.Questions().empty());
            continue;
        }
        ASSERT_EQ(Responder.Questions().size(), 1U);
        const TQuestion& q = Responder.Questions().front();
        EXPECT_EQ(q.Kind, TQuestionKind::ConfirmBox);
        EXPECT_EQ(q.Title, Sjis("確認"));
        EXPECT_EQ(q.Text, Sjis("作成しますか？"));
        EXPECT_EQ(q.Buttons, (std::vector<std::string>{yes, no}));
        EXPECT_EQ(q.DefaultButton, c.DefaultNo ? no : yes);
    }
}

// The helper hands back its condition, so a caller can show the error and test for failure in one
// expression.
TEST_F(MessageHelpersTest, ShowErrorUnlessShowsOnlyForAFalseCondition) {
    EXPECT_TRUE(ShowErrorUnless(Sjis("失敗"), true));
    EXPECT_TRUE(Responder.Questions().empty());
    EXPECT_FALSE(ShowErrorUnless(Sjis("失敗"), false));
    ASSERT_EQ(Responder.Questions().size(), 1U);
    const TQuestion& q = Responder.Questions().front();
    EXPECT_EQ(q.Kind, TQuestionKind::ErrorBox);
    EXPECT_EQ(q.Title, Sjis("エラー"));
    EXPECT_EQ(q.Text, Sjis("失敗"));
    EXPECT_EQ(q.Buttons, std::vector<std::string>{"OK"});
}

TEST_F(MessageHelpersTest, AskDefaultNoGivesTheBoxResult) {
    for (const TModalResult answer : {TModalResult::Yes, TModalResult::No, TModalResult::Cancel}) {
        Responder.QueueAnswer(answer);
        EXPECT_EQ(AskDefaultNo("q"), answer);
    }
    // The three queued answers are used up, so the responder falls back to the default button.
    EXPECT_EQ(AskDefaultNo("q"), TModalResult::No) << "Enter answers No";
    // Covers all four questions, since the list is not cleared in between.
    for (const TQuestion& q : Responder.Questions()) {
        EXPECT_EQ(q.DefaultButton, Sjis("いいえ(&N)"));
    }
}

} // namespace
