#include "batch/progress.h"

#include "platform/cp932.h"

#include <gtest/gtest.h>

namespace {

class ProgressLineTest : public ::testing::Test {
protected:
    double Now = 0;
    std::vector<std::string> Drawn;
    TProgressLine Line{[this](std::string_view text) { Drawn.emplace_back(text); },
                       [this] { return Now; }};
};

TEST_F(ProgressLineTest, DrawsAtMostTenTimesASecond) {
    // A run that ends within the first tenth of a second shows nothing.
    Line.Update(1, 1000);
    EXPECT_TRUE(Drawn.empty());
    for (int done = 2; done <= 1000; ++done) {
        Now = done * 0.002; // 500 sites a second for two seconds
        Line.Update(done, 1000);
    }
    EXPECT_GE(Drawn.size(), 18u);
    EXPECT_LE(Drawn.size(), 20u);
    EXPECT_EQ(Drawn.front().substr(0, 4), "\r50 ");
    // At 1.9 seconds 950 sites are done: 50 more at 500 a second is a tenth of a second.
    EXPECT_NE(Drawn.back().find(" / 1000 サイト 95% (500 サイト/秒、残り 0:01)"), std::string::npos)
        << Drawn.back();
}

TEST_F(ProgressLineTest, ClearTakesAwayWhatWasDrawnAndNothingElse) {
    Line.Clear();
    EXPECT_TRUE(Drawn.empty());
    Now = 1;
    Line.Update(10, 20);
    ASSERT_EQ(Drawn.size(), 1u);
    // Covered by display columns, a Japanese character taking two: not by its UTF-8 bytes.
    std::size_t width = 0;
    const std::string cp932 = Utf8ToCp932(Drawn[0].substr(1));
    EXPECT_EQ(CutToColumns(cp932, 1000, width), cp932);
    EXPECT_LT(width, Drawn[0].size() - 1);
    Line.Clear();
    ASSERT_EQ(Drawn.size(), 2u);
    std::string blank(width + 2, ' ');
    blank.front() = '\r';
    blank.back() = '\r';
    EXPECT_EQ(Drawn[1], blank);
    Line.Clear();
    EXPECT_EQ(Drawn.size(), 2u);
}

TEST_F(ProgressLineTest, AShorterLineCoversTheLongerOne) {
    Now = 1;
    Line.Update(100000, 100000);
    Now = 2;
    Line.Update(5, 100000);
    ASSERT_EQ(Drawn.size(), 2u);
    EXPECT_EQ(Drawn[1].size(), Drawn[0].size());
}

// Each draw fits one row of the terminal as wide as it is at that moment, leaving the last
// column free, and never cuts a Japanese character in half.
TEST(ProgressWidthTest, TheLineFitsTheTerminalItIsDrawnOn) {
    std::vector<std::string> drawn;
    double now = 1;
    int columns = 0;
    TProgressLine line([&](std::string_view text) { drawn.emplace_back(text); },
                       [&] { return now; }, [&] { return columns; });
    for (const int width : {0, 80, 30, 12, 11, 2}) {
        columns = width;
        now += 1;
        line.Update(123456, 1000000);
        ASSERT_FALSE(drawn.empty());
        ASSERT_EQ(drawn.back().front(), '\r');
        const std::string cp932 = Utf8ToCp932(drawn.back().substr(1));
        std::size_t used = 0;
        // Whole characters only: cutting the text again at its own width keeps all of it.
        EXPECT_EQ(CutToColumns(cp932, cp932.size() * 2, used), cp932);
        if (width == 0)
            EXPECT_NE(drawn.back().find("123456 / 1000000 サイト 12%"), std::string::npos);
        else
            EXPECT_LE(used, static_cast<std::size_t>(width - 1)) << width;
    }
    // Twelve columns hold eleven: "123456 / 10" exactly; eleven hold ten and so on.
    EXPECT_EQ(drawn[3], "\r123456 / 10");
    EXPECT_EQ(drawn[4], "\r123456 / 1");
    EXPECT_EQ(drawn[5], "\r1");
}

TEST(ProgressWidthTest, DoubleByteCharactersTakeTwoColumnsAndStayWhole) {
    std::size_t used = 0;
    const std::string text = "7 " + Sjis("サイト") + " x";
    EXPECT_EQ(CutToColumns(text, 100, used), text);
    EXPECT_EQ(used, 10u);
    EXPECT_EQ(CutToColumns(text, 5, used), "7 " + Sjis("サ"));
    EXPECT_EQ(used, 4u);
    EXPECT_EQ(CutToColumns(text, 6, used), "7 " + Sjis("サイ"));
    EXPECT_EQ(used, 6u);
    // Half-width kana take one.
    EXPECT_EQ(CutToColumns(Sjis("ｶﾅ"), 1, used), Sjis("ｶ"));
    EXPECT_EQ(used, 1u);
}

} // namespace
