/*
 * A form's position and size travel through one ini value, four numbers separated by tabs under
 * the form's name plus ".Pos". Storing writes the numbers as they are, even off the screen;
 * restoring reads them back, falls back to the form's own value for each unusable field and brings
 * the result inside the available screen area. The tests place a form, store or set the value,
 * restore, and compare the rectangle.
 */
#include "platform/files.h"
#include "settings/ini_file.h"
#include "test_folder.h"
#include "ui/application.h"

#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct TRect {
    int Left, Top, Width, Height;
    bool operator==(const TRect&) const = default;
};

// Lets a failed comparison and PrintToString show the numbers instead of raw bytes. It sits in the
// same namespace as TRect so that the test library finds it.
std::ostream& operator<<(std::ostream& out, const TRect& r) {
    return out << r.Left << "," << r.Top << " " << r.Width << "x" << r.Height;
}

class IniWindowTest : public TestFolder {
protected:
    // The base set-up runs first, and each test then starts from the same rectangle, 30,40
    // 500x300, which the expected fallbacks rely on.
    void SetUp() override {
        TestFolder::SetUp();
        Form = std::make_unique<TForm>("Form1");
        Place({30, 40, 500, 300});
    }

    void Place(const TRect& r) {
        Form->move(r.Left, r.Top);
        Form->resize(r.Width, r.Height);
    }

    TRect Bounds() const { return {Form->x(), Form->y(), Form->width(), Form->height()}; }

    std::unique_ptr<TForm> Form;
    TZTIniFile Ini;
};

TEST_F(IniWindowTest, TheRectangleIsKeptUnderTheFormsNameAsFourNumbers) {
    Ini.StoreWindow(*Form);
    EXPECT_EQ(Ini.GetValue("Form1.Pos"), "30\t40\t500\t300");
    Place({-1200, -30, 640, 480});
    Ini.StoreWindow(*Form);
    EXPECT_EQ(Ini.GetValue("Form1.Pos"), "-1200\t-30\t640\t480");
    // Moves the form away from the stored values, so that the size 640x480 below can come only
    // from the restore.
    Place({30, 40, 500, 300});
    Ini.RestoreWindow(*Form, false);
    const QRect area = Form->screen()->availableGeometry();
    EXPECT_EQ(Bounds(), (TRect{area.left(), area.top(), 640, 480}))
        << "a window off every screen comes back onto the nearest, its size kept";
}

TEST_F(IniWindowTest, AWindowLargerThanTheScreenComesBackInsideIt) {
    // Kept on a larger screen, or at a smaller scale: the whole frame must fit this one.
    const QRect area = Form->screen()->availableGeometry();
    // The first rectangle is twice the screen area. The second has a size that fits but starts
    // near the lower right corner: left + width - 51 + 400 would reach 349 pixels past the right
    // edge.
    for (const TRect stored : {TRect{100, 50, area.width() * 2, area.height() * 2},
                               TRect{area.right() - 50, area.bottom() - 50, 400, 300}}) {
        SCOPED_TRACE(::testing::PrintToString(stored));
        Ini.SetValue("Form1.Pos", std::to_string(stored.Left) + "\t" + std::to_string(stored.Top) +
                                      "\t" + std::to_string(stored.Width) + "\t" +
                                      std::to_string(stored.Height));
        Ini.RestoreWindow(*Form, false);
        const TRect r = Bounds();
        EXPECT_GE(r.Left, area.left());
        EXPECT_GE(r.Top, area.top());
        // The frame is not known before the window is shown, so it counts as at least nothing.
        EXPECT_LE(r.Left + r.Width, area.left() + area.width());
        EXPECT_LE(r.Top + r.Height, area.top() + area.height());
        EXPECT_LT(r.Width, area.width()) << "room is left for the frame";
        EXPECT_LT(r.Height, area.height()) << "room is left for the title bar";
        // Selects the 400x300 case. It needs an area at least 802 pixels wide (802 / 2 = 401); on
        // a narrower one the size check is skipped.
        if (stored.Width < area.width() / 2) {
            EXPECT_EQ(r.Width, stored.Width) << "a size that fits is kept";
            EXPECT_EQ(r.Height, stored.Height);
        }
    }
}

TEST_F(IniWindowTest, FieldsThatAreMissingOrNoNumbersKeepTheFormsOwn) {
    // Fields are judged one by one: in the fourth case "a" and "6x" fall back to 30 and 500 while
    // 20 and 350 are taken. Fields past the fourth are ignored. A leading blank, a plus sign, a
    // number too large for 32 bits and a lone minus all count as no number.
    const struct {
        const char* Value;
        TRect Expected;
    } cases[] = {
        {"10\t20", {10, 20, 500, 300}},
        {"", {30, 40, 500, 300}},
        {"1\t2\t600\t400\t5\t6", {1, 2, 600, 400}},
        {"a\t20\t6x\t350", {30, 20, 500, 350}},
        {"\t\t600", {30, 40, 600, 300}},
        {" 5\t+6\t99999999999\t-", {30, 40, 500, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value);
        Place({30, 40, 500, 300});
        Ini.SetValue("Form1.Pos", c.Value);
        Ini.RestoreWindow(*Form, false);
        EXPECT_EQ(Bounds(), c.Expected);
    }
}

TEST_F(IniWindowTest, TheEntryIsFoundInTheFileInAnyLetterCase) {
    // The tab after 400 belongs to the divider, so the value has exactly four fields. The left
    // edge of -10 is then moved to the edge of the screen area.
    ASSERT_TRUE(WriteWholeFileAtomic(Ini.FileName(),
                                     "form1.pos=-10\t20\t640\t400\t#_ZTDivKeyValues_#\t"
                                     "\t#_ZTDivMultiLine_#\t\t#_ZTDivComponent_#\t\r\n"));
    ASSERT_TRUE(Ini.Load());
    Ini.RestoreWindow(*Form, false);
    EXPECT_EQ(Bounds(), (TRect{Form->screen()->availableGeometry().left(), 20, 640, 400}));
}

// With true as second argument the stored 700x600 is ignored and the form stays 500x300. The odd
// letter case shows that values set in memory are also found regardless of case.
TEST_F(IniWindowTest, KeepSizeMovesTheWindowOnly) {
    Ini.SetValue("form1.POS", "10\t20\t700\t600");
    Ini.RestoreWindow(*Form, true);
    EXPECT_EQ(Bounds(), (TRect{10, 20, 500, 300}));
}

TEST_F(IniWindowTest, AMaximizedWindowKeepsItsNormalRectangle) {
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    // Placed again once exposed, because showing a window may move it; the events are then
    // processed so that the rectangle has settled before it is read.
    Place({30, 40, 500, 300});
    QApplication::processEvents();
    const TRect normal = Bounds();
    Form->showMaximized();
    QApplication::processEvents();
    ASSERT_TRUE(Form->isMaximized());
    // Without a visible difference between the two rectangles, the check after StoreWindow would
    // prove nothing.
    ASSERT_NE(Bounds(), normal) << "the offscreen screen is larger than the window";
    Ini.StoreWindow(*Form);
    EXPECT_EQ(Ini.GetValue("Form1.Pos"), "30\t40\t500\t300");
}

} // namespace
