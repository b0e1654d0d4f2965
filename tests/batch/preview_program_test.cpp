// --preview and --preview-bytes find one line of the list and give exactly the page 1 a run
// writes for it.

#include "program_fixture.h"

namespace {

class BatchPreviewTest : public BatchProgramTest {
protected:
    // Writes the list with a fixed seed and keeps every page the run wrote.
    void WriteRun(const std::string& list) {
        const TProgramRun run =
            Run({"--seed", "11", "--links", "2", "--running-folder", Folder("out"), list});
        ASSERT_EQ(run.Exit, 0) << run.Err;
        FWritten = Files(Folder("out"));
    }
    TProgramRun Preview(const std::string& option, const std::string& site,
                        const std::string& list) const {
        return Run({"--seed", "11", "--links", "2", "--running-folder", Folder("elsewhere"), option,
                    site, list});
    }
    std::map<std::string, std::string> FWritten;
};

// Twins of a URL share one stored page; each previews its own all the same.
TEST_F(BatchPreviewTest, EachTwinOfAUrlShowsItsOwnPage) {
    const std::string list = WriteList(
        "twins.txt", "A,http://t.jp/,,{$RunningFolder}a\r\nB,http://t.jp/,,{$RunningFolder}b\r\n"
                     "C,http://c.jp/,,{$RunningFolder}c\r\nD,http://d.jp/,,{$RunningFolder}d\r\n");
    WriteRun(list);
    ASSERT_NE(FWritten.at("a/link1.html"), FWritten.at("b/link1.html"));
    for (const char* site : {"A", "B", "C", "D"}) {
        const TProgramRun bytes = Preview("--preview-bytes", site, list);
        EXPECT_EQ(bytes.Exit, 0) << bytes.Err;
        const std::string file =
            FWritten.at(std::string(1, static_cast<char>(site[0] + 32)) + "/link1.html");
        EXPECT_EQ(bytes.Out, file) << site;
        // The text form is the same page for a terminal: UTF-8, LF alone.
        std::string text = Cp932ToUtf8(file);
        std::erase(text, '\r');
        EXPECT_EQ(Preview("--preview", site, list).Out, text) << site;
    }
    EXPECT_FALSE(fs::exists(Folder("elsewhere")));
    // The URL itself names both: neither is guessed.
    const TProgramRun both = Preview("--preview", "http://t.jp/", list);
    EXPECT_EQ(both.Exit, 2);
    EXPECT_EQ(both.Out, "");
    EXPECT_EQ(both.Err, "quastor-batch: 「http://t.jp/」に当たるサイトが複数あります。どれか 1 "
                        "つの名前か URL を指定してください:\n"
                        "  1 行目: A http://t.jp/\n"
                        "  2 行目: B http://t.jp/\n");
}

struct TMatchCase {
    const char* Asked;
    // The line whose page comes out (its folder), or the lines listed as candidates.
    const char* Folder;
    std::vector<int> Candidates;
};

// A byte-for-byte match wins over one with letter case aside; matches of the same kind are
// listed, never chosen among.
TEST_F(BatchPreviewTest, ExactMatchesComeFirstAndTwinsAreListed) {
    const std::string list =
        WriteList("names.txt", "Abc,http://one.jp/,,{$RunningFolder}one\r\n"
                               "ABC,http://two.jp/,,{$RunningFolder}two\r\n"
                               "x,http://X.jp/,,{$RunningFolder}three\r\n"
                               "y,http://x.JP/,,{$RunningFolder}four\r\n"
                               "Solo,http://solo.jp/,,{$RunningFolder}five\r\n");
    WriteRun(list);
    const TMatchCase cases[] = {
        {"Abc", "one", {}},           {"ABC", "two", {}},
        {"abc", "", {1, 2}},          {"http://X.jp/", "three", {}},
        {"http://x.JP/", "four", {}}, {"HTTP://X.JP/", "", {3, 4}},
        {"solo", "five", {}},         {"SOLO", "five", {}},
    };
    for (const TMatchCase& c : cases) {
        const TProgramRun run = Preview("--preview-bytes", c.Asked, list);
        if (c.Candidates.empty()) {
            EXPECT_EQ(run.Exit, 0) << c.Asked << run.Err;
            EXPECT_EQ(run.Out, FWritten.at(std::string(c.Folder) + "/link1.html")) << c.Asked;
            continue;
        }
        EXPECT_EQ(run.Exit, 2) << c.Asked;
        EXPECT_EQ(run.Out, "") << c.Asked;
        for (const int line : c.Candidates)
            EXPECT_NE(run.Err.find("  " + std::to_string(line) + " 行目: "), std::string::npos)
                << c.Asked << run.Err;
    }
    const TProgramRun none = Preview("--preview-bytes", "nobody", list);
    EXPECT_EQ(none.Exit, 2);
    EXPECT_EQ(none.Out, "");
}

// URLs that are one another with "=" and more after them are three sites, three pages.
TEST_F(BatchPreviewTest, UrlsWithQueryStringsAreFoundWhole) {
    const std::string list =
        WriteList("query.txt", "P,http://x.jp/?p,,{$RunningFolder}p\r\n"
                               "P2,http://x.jp/?p=2,,{$RunningFolder}p2\r\n"
                               "P23,http://x.jp/?p=2=3,,{$RunningFolder}p23\r\n"
                               "Q,http://q.jp/,,{$RunningFolder}q\r\n");
    WriteRun(list);
    for (const auto& [url, folder] : {std::pair{"http://x.jp/?p", "p"},
                                      {"http://x.jp/?p=2", "p2"},
                                      {"http://x.jp/?p=2=3", "p23"}}) {
        const TProgramRun run = Preview("--preview-bytes", url, list);
        EXPECT_EQ(run.Exit, 0) << url << run.Err;
        EXPECT_EQ(run.Out, FWritten.at(std::string(folder) + "/link1.html")) << url;
    }
}

} // namespace
