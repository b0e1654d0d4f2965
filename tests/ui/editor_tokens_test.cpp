/*
 * Pins down how one line of text is split into links and bracket pairs, without any widget.
 * FindLinks and FindBrackets return spans in the order they stand in the line, with start and
 * length in UTF-16 units, and LinkAt picks the link touching a caret position. The tables list
 * accepted forms next to near misses, so a looser or stricter rule shows up as an extra or a lost
 * span.
 */
#include "ui/editor_tokens.h"

#include <QString>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct LinkCase {
    const char* Line;
    std::vector<TTokenSpan> Links;
};

TEST(EditorTokensTest, LinksAreUrlsAndMailAddressesOnly) {
    using K = TTokenKind;
    const std::vector<LinkCase> cases = {
        {"http://a.jp/", {{0, 12, K::Url}}},
        {"HTTPS://A.JP/x?y=1&z=%20#top", {{0, 28, K::Url}}},
        {"ftp://ftp.example.jp/pub/", {{0, 25, K::Url}}},
        {"www.example.jp/cook/", {{0, 20, K::Url}}},
        {"WWW.Example.JP", {{0, 14, K::Url}}},
        // A site line: the comma ends the URL.
        {"name,http://example.jp/,desc,out/", {{5, 18, K::Url}}},
        {"(http://a.jp/) [www.b.jp]", {{1, 12, K::Url}, {16, 8, K::Url}}},
        {"see http://a.jp/x. next", {{4, 13, K::Url}}},
        {"chef@example.org", {{0, 16, K::Mail}}},
        {"mailto:me@example.jp.", {{7, 13, K::Mail}}},
        {"http://user@host.jp/ and a.b-c@d.example.com", {{0, 20, K::Url}, {25, 19, K::Mail}}},
        // Neither links nor half links.
        {"javascript:alert(1)", {}},
        {"file:///etc/passwd", {}},
        {"xhttp://a.jp awww.b.jp", {}},
        {"http:// www. a@b @c.jp user@", {}},
        {"", {}},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.Line);
        const QList<TTokenSpan> links = FindLinks(QString::fromLatin1(c.Line));
        EXPECT_EQ(std::vector<TTokenSpan>(links.begin(), links.end()), c.Links);
    }
}

TEST(EditorTokensTest, LinksNextToJapaneseText) {
    // No spaces part the links from the Japanese text, so the scan has to stop at the first
    // character that cannot belong to a link.
    const QString line = QString::fromUtf8("連絡はchef@example.orgへ、サイトはhttp://a.jp/です");
    const QList<TTokenSpan> links = FindLinks(line);
    ASSERT_EQ(links.size(), 2);
    EXPECT_EQ(line.mid(links[0].Start, links[0].Length), QStringLiteral("chef@example.org"));
    EXPECT_EQ(links[0].Kind, TTokenKind::Mail);
    EXPECT_EQ(line.mid(links[1].Start, links[1].Length), QStringLiteral("http://a.jp/"));
    EXPECT_EQ(links[1].Kind, TTokenKind::Url);
}

TEST(EditorTokensTest, LinkAtACaretPosition) {
    const QString line = QStringLiteral("go http://a.jp/ now");
    // The link covers characters 3 to 14. Position 15, behind its last character, still counts, so
    // a caret at either edge finds it; 19 is the end of the line.
    const struct {
        int Position;
        TTokenKind Kind;
    } cases[] = {
        {2, TTokenKind::Other}, // the space before it
        {3, TTokenKind::Url},   // its first character
        {9, TTokenKind::Url},   // inside
        {15, TTokenKind::Url},  // right after its last character
        {16, TTokenKind::Other}, {19, TTokenKind::Other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Position);
        const TTokenSpan link = LinkAt(line, c.Position);
        EXPECT_EQ(link.Kind, c.Kind);
        EXPECT_EQ(link.Length, c.Kind == TTokenKind::Other ? 0 : 12);
    }
}

struct BracketCase {
    const char* Line;
    std::vector<TBracketSpan> Spans;
};

TEST(EditorTokensTest, BracketPairsOnOneLine) {
    // The third number tells the pair: 0 for square, 1 for round, 2 and 3 for the triangle marks.
    // A triangle mark is three characters, so the heading has 3 + 1 + 3 + 1 + 3 = 11. In "[[[[]"
    // the span runs from the first opener.
    const std::vector<BracketCase> cases = {
        {"[a]", {{0, 3, 0}}},
        {"x(y)z", {{1, 3, 1}}},
        {"▲▲▲ 見出し △△△", {{0, 11, 2}}},
        {"▼▼▼x▽▽▽", {{0, 7, 3}}},
        {"[a](b) [c]", {{0, 3, 0}, {3, 3, 1}, {7, 3, 0}}},
        // The first closer of the pair ends the span; what is inside is not looked at again.
        {"[(]) ", {{0, 3, 0}}},
        {"[[[[]", {{0, 5, 0}}},
        {"((a)", {{0, 4, 1}}},
        // Openers without their closers, closers before openers, too few marks.
        {"[a (b", {}},
        {"] [", {}},
        {"▲▲ x △△△ ▼▼▼", {}},
        {"", {}},
    };
    for (const BracketCase& c : cases) {
        SCOPED_TRACE(c.Line);
        const QList<TBracketSpan> spans = FindBrackets(QString::fromUtf8(c.Line));
        EXPECT_EQ(std::vector<TBracketSpan>(spans.begin(), spans.end()), c.Spans);
    }
}

TEST(EditorTokensTest, AnOpenerLateInALongLineStillFindsItsCloser) {
    // The closer found for the first opener is kept; openers after it must look again.
    QString line = QStringLiteral("(a) ") + QString(5000, QLatin1Char('(')) + QStringLiteral("b)");
    const QList<TBracketSpan> spans = FindBrackets(line);
    // The first pair closes at 2. The opener at 4 cannot use that closer and must find the one at
    // the end, giving 5000 + 2 = 5002 characters; the openers inside that span give none of their
    // own.
    ASSERT_EQ(spans.size(), 2);
    EXPECT_EQ(spans[0], (TBracketSpan{0, 3, 1}));
    EXPECT_EQ(spans[1], (TBracketSpan{4, 5002, 1}));
}

} // namespace
