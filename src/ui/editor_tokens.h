#pragma once

#include <QList>
#include <QStringView>

// What the editor recognises in a line of text: links it can open and bracket pairs it colours.
// Positions and lengths are in UTF-16 units of the line.

enum class TTokenKind { Other, Url, Mail };

struct TTokenSpan {
    int Start = 0;
    int Length = 0;
    TTokenKind Kind = TTokenKind::Other;
    int End() const { return Start + Length; }
    bool operator==(const TTokenSpan&) const = default;
};

// URLs (http, https and ftp, and "www." forms) and mail addresses, left to right, without
// overlaps. Only ASCII counts, and a comma ends a link, because a site line separates its
// fields with commas.
QList<TTokenSpan> FindLinks(QStringView line);

// The link that holds the character at position, or else the one that ends right before it;
// Other with length 0 when there is none.
TTokenSpan LinkAt(QStringView line, int position);

// The bracket pairs the editors colour, by index: "[" "]", "(" ")", "▲▲▲" "△△△", "▼▼▼" "▽▽▽".
struct TBracketSpan {
    int Start = 0;
    int Length = 0;
    int Pair = 0;
    bool operator==(const TBracketSpan&) const = default;
};

// Every opener with a closer of its pair later in the same line, from the opener through the
// first such closer; spans do not overlap, and an opener without its closer colours nothing.
QList<TBracketSpan> FindBrackets(QStringView line);
