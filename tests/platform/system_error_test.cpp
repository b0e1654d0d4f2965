/*
 * Compares the CP932 sentence for three known errno values and for one number that has none.
 */
#include "platform/cp932.h"
#include "platform/system_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(SystemErrorMessage, IsAJapaneseSentenceForEveryNumber) {
    EXPECT_EQ(SystemErrorMessage(ENOENT), Sjis("指定されたファイルが見つかりません。"));
    EXPECT_EQ(SystemErrorMessage(EACCES), Sjis("アクセスが拒否されました。"));
    EXPECT_EQ(SystemErrorMessage(ENOSPC), Sjis("ディスクに十分な空き領域がありません。"));
    // The general sentence must carry the number it was asked about.
    EXPECT_EQ(SystemErrorMessage(12345),
              Sjis("システム エラーが発生しました (エラー番号 12345)。"));
}

} // namespace
