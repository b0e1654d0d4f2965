#include "platform/terminal.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// A file is never a console: the caller is told to write the bytes itself, and nothing went in.
TEST(Terminal, AFileIsNoConsoleAndGetsNothingWritten) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(WriteTerminalUtf8(file, "x"));
    std::fflush(file);
    EXPECT_EQ(std::ftell(file), 0L);
    std::fclose(file);
}

} // namespace
