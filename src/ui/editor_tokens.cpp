#include "ui/editor_tokens.h"

#include <QRegularExpression>
#include <array>

namespace {

// A link starts where no letter, digit or joining mark stands before it, so "xhttp://" and
// "awww." are not links. Brackets, quotes and commas end it: in "(http://a.jp/)" the bracket
// belongs to the text around the link.
const QRegularExpression& LinkPattern() {
    static const QRegularExpression pattern(
        QStringLiteral(R"re((?<![A-Za-z0-9_.\-]))re"
                       R"re((?:((?:https?|ftp)://[A-Za-z0-9\-._~:/?#@!$&*+;=%]+))re"
                       R"re(|(www\.[A-Za-z0-9][A-Za-z0-9\-._~:/?#@!$&*+;=%]*))re"
                       R"re(|([A-Za-z0-9._%+\-]+@[A-Za-z0-9\-]+(?:\.[A-Za-z0-9\-]+)+)))re"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// A sentence may end right after a link; its full stop is not part of it.
int TrimTrailingPunctuation(QStringView line, int start, int length) {
    while (length > 1 && QStringView(u".,;:!?").contains(line[start + length - 1])) {
        --length;
    }
    return length;
}

struct TBracketPair {
    QStringView Open;
    QStringView Close;
};

constexpr std::array<TBracketPair, 4> BracketPairs = {{
    {u"[", u"]"},
    {u"(", u")"},
    {u"\u25B2\u25B2\u25B2", u"\u25B3\u25B3\u25B3"},
    {u"\u25BC\u25BC\u25BC", u"\u25BD\u25BD\u25BD"},
}};

} // namespace

QList<TTokenSpan> FindLinks(QStringView line) {
    QList<TTokenSpan> links;
    QRegularExpressionMatchIterator matches = LinkPattern().globalMatch(line);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const TTokenKind kind = match.capturedLength(3) > 0 ? TTokenKind::Mail : TTokenKind::Url;
        const int start = static_cast<int>(match.capturedStart());
        const int length =
            TrimTrailingPunctuation(line, start, static_cast<int>(match.capturedLength()));
        links.append({start, length, kind});
    }
    return links;
}

TTokenSpan LinkAt(QStringView line, int position) {
    TTokenSpan before;
    for (const TTokenSpan& link : FindLinks(line)) {
        if (link.Start <= position && position < link.End()) {
            return link;
        }
        if (link.End() == position) {
            before = link;
        }
    }
    return before;
}

QList<TBracketSpan> FindBrackets(QStringView line) {
    QList<TBracketSpan> spans;
    // The next closer of each pair, found once and kept while it lies ahead, so that a long
    // line of openers costs one pass per pair, not one per opener. -1: none left in the line.
    std::array<qsizetype, BracketPairs.size()> nextClose;
    nextClose.fill(0);
    qsizetype at = 0;
    while (at < line.size()) {
        qsizetype end = -1;
        for (std::size_t pair = 0; pair < BracketPairs.size() && end < 0; ++pair) {
            const TBracketPair& brackets = BracketPairs[pair];
            // Most characters open nothing: one comparison turns them away.
            if (line[at] != brackets.Open.front() || nextClose[pair] < 0 ||
                !line.sliced(at).startsWith(brackets.Open)) {
                continue;
            }
            const qsizetype from = at + brackets.Open.size();
            if (nextClose[pair] < from) {
                nextClose[pair] = line.indexOf(brackets.Close, from);
            }
            if (nextClose[pair] >= 0) {
                end = nextClose[pair] + brackets.Close.size();
                spans.append(
                    {static_cast<int>(at), static_cast<int>(end - at), static_cast<int>(pair)});
            }
        }
        at = end >= 0 ? end : at + 1;
    }
    return spans;
}
