#include "generate/output_stem.h"

#include "platform/cp932.h"

#include <gtest/gtest.h>

namespace {

TEST(OutputStem, TrimmedAndLinkWhenEmpty) {
    EXPECT_EQ(OutputStemOf(" a "), "a");
    EXPECT_EQ(OutputStemOf(Sjis("　 ")), "link");
    EXPECT_EQ(OutputStemOf(""), "link");
}

// A stem that would take the pages out of each site's folder is refused; one whose double-byte
// characters merely hold the byte of "\" is not.
TEST(OutputStem, StemsThatLeaveTheFolderAreRefused) {
    const struct {
        std::string Stem;
        std::string Problem;
    } cases[] = {
        {"../evil", "書き出しファイル名にフォルダの区切り (/ や \\) は使えません: ../evil"},
        {" a/b ", "書き出しファイル名にフォルダの区切り (/ や \\) は使えません: a/b"},
        {"a\\b", "書き出しファイル名にフォルダの区切り (/ や \\) は使えません: a\\b"},
        {"/", "書き出しファイル名にフォルダの区切り (/ や \\) は使えません: /"},
        {".", "書き出しファイル名を「.」や「..」にはできません: ."},
        {"　..　", "書き出しファイル名を「.」や「..」にはできません: .."},
        {"", ""},
        {"link", ""},
        {"...", ""},
        {".a", ""},
        {"a..b", ""},
        {"ソ表", ""},
        {"頁", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cp932ToUtf8(OutputStemProblem(Sjis(c.Stem))), c.Problem) << c.Stem;
}

} // namespace
