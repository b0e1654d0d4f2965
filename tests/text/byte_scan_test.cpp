#include "text/byte_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using namespace std::string_literals;

// Finds placed at every offset of a word and across word ends, among bytes that trip up a
// word-at-a-time test: values one off the wanted ones, high bytes whose borrow runs on, zeros.
TEST(ByteScan, FindsTheFirstOfThreeBytesAsFindFirstOfDoes) {
    const TByteTrio trio(',', '{', '}');
    const std::string set = ",{}";
    const std::string pool = ",{}+-|zA\x80\x81\xff\x7f\x01\x00"s;
    std::mt19937 rng(7);
    for (int round = 0; round < 20000; ++round) {
        std::string text(rng() % 40, 'a');
        for (char& c : text) {
            if (rng() % 3 == 0)
                c = pool[rng() % pool.size()];
        }
        const std::size_t from = text.empty() ? 0 : rng() % (text.size() + 1);
        ASSERT_EQ(trio.Find(text, from), text.find_first_of(set, from))
            << ::testing::PrintToString(text) << " from " << from;
    }
}

TEST(ByteScan, LineStopsAreCrLfAndTheZeroByte) {
    struct TCase {
        std::string Text;
        std::size_t From;
        std::size_t Stop;
    };
    for (const TCase& c :
         {TCase{"", 0, std::string_view::npos},
          TCase{"abcdefghijklmnop", 0, std::string_view::npos}, TCase{"abcdefgh\r\n", 0, 8},
          TCase{"abcdefgh\r\n", 9, 9}, TCase{"\x8d\n"s, 0, 1}, TCase{"abc\0\r"s, 0, 3},
          TCase{"a\r", 2, std::string_view::npos}}) {
        EXPECT_EQ(LineStopBytes.Find(c.Text, c.From), c.Stop) << ::testing::PrintToString(c.Text);
    }
}

} // namespace
