// What a file holds, measured against its journal: a cut save is told from a finished one, from
// one that never began and from a file the journal is not about.

#include "platform/save_journal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using write_io::TJournal;
using write_io::TJournalMatch;

TEST(SaveJournal, ItsBytesReadBackAndOtherBytesAreNotAJournal) {
    for (const auto& [whole, next] : {std::pair<std::string, std::string>{"", ""},
                                      {"old\r\n", "new and longer\r\n"},
                                      {std::string(3, '\0'), "QUASTOR-JOURNAL 1\n9\n"}}) {
        TJournal journal;
        ASSERT_TRUE(write_io::ParseJournal(write_io::JournalBytes(whole, next), journal));
        EXPECT_EQ(journal.Whole, whole);
        EXPECT_EQ(journal.Next, next);
    }
    TJournal journal;
    const std::string bytes = write_io::JournalBytes("old", "new");
    // A safety file of old holds the old bytes alone; a cut or padded journal is no journal.
    for (const std::string& other : {std::string("old bytes"), bytes.substr(0, bytes.size() - 1),
                                     bytes + "x", std::string("QUASTOR-JOURNAL 1\nx\n3\n")})
        EXPECT_FALSE(write_io::ParseJournal(other, journal)) << other;
}

TEST(SaveJournal, AFileHoldsTheWholeVersionTheNewBytesPartOfThemOrSomethingElse) {
    const TJournal longer{"aaaaaa", "bbbbbbbbb"};
    const TJournal shorter{"aaaaaaaaa", "bbbb"};
    const struct {
        const TJournal* Journal;
        std::string Content;
        TJournalMatch Match;
    } cases[] = {
        {&longer, "aaaaaa", TJournalMatch::Whole},
        {&longer, "bbbbbbbbb", TJournalMatch::Next},
        // Cut after some of the new bytes: over the old ones, or past their end.
        {&longer, "bbbaaa", TJournalMatch::Cut},
        {&longer, "bbbbbbb", TJournalMatch::Cut},
        // The new bytes in, the file not yet cut to their length.
        {&shorter, "bbbbaaaaa", TJournalMatch::Cut},
        // The whole version put back over a cut file, and cut off in turn.
        {&shorter, "aabbaaaaa", TJournalMatch::Cut},
        {&longer, "abcaaa", TJournalMatch::Other},
        {&longer, "bbb", TJournalMatch::Other},
        {&longer, "bbbbbbbbbb", TJournalMatch::Other},
        {&longer, "", TJournalMatch::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(write_io::MatchJournal(c.Content, *c.Journal), c.Match) << c.Content;
}

} // namespace
