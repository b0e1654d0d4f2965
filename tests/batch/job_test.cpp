#include "batch/job.h"

#include <gtest/gtest.h>

namespace {

TEST(AsEditorTextTest, EveryLineBreakBecomesCrLf) {
    const struct {
        std::string Bytes;
        std::string Text;
    } cases[] = {
        {"", ""},
        {"a", "a"},
        {"a\r\nb\r\n", "a\r\nb\r\n"},
        {"a\nb\n", "a\r\nb\r\n"},
        {"a\rb", "a\r\nb"},
        // LF after CR is one break; CR after LF starts a second, empty line.
        {"a\n\rb", "a\r\n\r\nb"},
        {"\n\n", "\r\n\r\n"},
        {"\x83\r\n\x81\n", "\x83\r\n\x81\r\n"},
        {"a\r\nb\rc\r\n", "a\r\nb\r\nc\r\n"},
        {"a\r\r\n", "a\r\n\r\n"},
        {"\r\n\r", "\r\n\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AsEditorText(c.Bytes), c.Text) << testing::PrintToString(c.Bytes);
        // Bytes handed over are taken as they are when they already are the editor's text.
        EXPECT_EQ(AsEditorText(std::string(c.Bytes)), c.Text) << testing::PrintToString(c.Bytes);
    }
}

} // namespace
