/*
 * Checks a number field that separates what is typed from what is set. Text may hold a number
 * outside the limits, and Value reports it as it stands; SetValue and the loss of focus bring it
 * within them. Text that is no number reads as the minimum.
 */
#include "ui/spin_edit.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

class SpinEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        Spin->SetMinValue(1);
        Spin->SetMaxValue(999);
        Spin->SetValue(4);
    }
    std::unique_ptr<TSpinEdit> Spin = std::make_unique<TSpinEdit>(nullptr, "seTest");
};

TEST_F(SpinEditTest, ValueIsWhatTheFieldHoldsNow) {
    // Zero and 5000 come back unclamped although the limits are 1 and 999. Leading spaces are
    // accepted but trailing ones are not, and 99999999999 does not fit an int, so it reads as 1.
    const struct {
        const char* Text;
        int Value;
    } cases[] = {
        {"4", 4}, {"0", 0}, {"5000", 5000}, {"-3", -3}, {"+7", 7}, {"  12", 12},
        {"", 1},  {"-", 1}, {"1 2", 1},     {"12 ", 1}, {"x", 1},  {"99999999999", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        Spin->SetText(c.Text);
        EXPECT_EQ(Spin->Value(), c.Value);
    }
}

TEST_F(SpinEditTest, SettingTheValueKeepsItWithinTheLimits) {
    Spin->SetValue(0);
    EXPECT_EQ(Spin->Text(), "1");
    Spin->SetValue(5000);
    EXPECT_EQ(Spin->Text(), "999");
    Spin->SetValue(250);
    EXPECT_EQ(Spin->Value(), 250);
}

TEST_F(SpinEditTest, ATypedNumberBeyondTheLimitsHoldsUntilTheFocusLeaves) {
    QWidget window;
    auto* spin = new TSpinEdit(&window, "seLinkCounts");
    spin->SetMinValue(1);
    spin->SetMaxValue(999);
    spin->SetValue(4);
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    spin->setFocus();
    // Selecting all makes the typed digits replace the 4 instead of joining it.
    spin->selectAll();
    QTest::keyClicks(spin, "5000");
    EXPECT_EQ(spin->Value(), 5000);
    other->setFocus();
    // The limit is applied when the focus moves away, turning 5000 into 999.
    QApplication::processEvents();
    EXPECT_EQ(spin->Value(), 999);
    spin->setFocus();
    spin->selectAll();
    QTest::keyClick(spin, Qt::Key_Delete);
    EXPECT_EQ(spin->Value(), 1);
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(spin->Text(), "") << "an empty field is left as it is";
}

TEST_F(SpinEditTest, OnlyNumberCharactersCanBeTyped) {
    Spin->SetText("");
    // The letter is dropped as it is typed, whereas SetText takes any text, as "abc" below shows.
    QTest::keyClicks(Spin.get(), "1a2");
    EXPECT_EQ(Spin->Text(), "12");
}

TEST_F(SpinEditTest, ArrowsStepFromTheCurrentValue) {
    Spin->stepBy(1);
    EXPECT_EQ(Spin->Value(), 5);
    Spin->SetValue(999);
    Spin->stepBy(1);
    EXPECT_EQ(Spin->Value(), 999);
    // "abc" counts as the minimum 1; one step down would give 0, so the value stays at 1.
    Spin->SetText("abc");
    Spin->stepBy(-1);
    EXPECT_EQ(Spin->Value(), 1);
}

} // namespace
