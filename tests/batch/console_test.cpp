#include "batch/console.h"

#include "platform/cp932.h"

#include <gtest/gtest.h>

namespace {

TEST(ConsoleTextTest, Utf8WithLfAlone) {
    const struct {
        std::string Cp932;
        std::string Utf8;
    } cases[] = {
        {"", ""},
        {Sjis("書き出しました[a/b]\r\n"), "書き出しました[a/b]\n"},
        {Sjis("できませんでした\r\n\r\n[x]"), "できませんでした\n\n[x]"},
        // Lone CRs and LFs stay as they are.
        {"a\rb\nc\r", "a\rb\nc\r"},
        {"\r\r\n", "\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToConsoleText(c.Cp932), c.Utf8) << c.Utf8;
}

} // namespace
