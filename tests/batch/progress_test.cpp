#include "batch/progress.h"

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
    const std::size_t width = Drawn[0].size() - 1;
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

} // namespace
