#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Double-byte-aware primitives over CP932 texts. Character and byte indexes are 1-based.

// True when the byte at the 1-based index is the trail byte of a double-byte character.
// Throws Exception("Illegal Index") for an index outside 1 .. byte length.
bool IsTrailByte(std::string_view text, int index);

// True when the byte at the 0-based offset starts a character as the text is read from its
// front; the end of the text counts as a start exactly when no half character stands before it.
bool StartsCharacter(std::string_view text, std::size_t offset);

int CharPos(std::string_view pattern, std::string_view text);
// Byte offset of each pattern's first occurrence that starts a character, where CharPos finds it,
// or npos (always for an empty pattern). All patterns are looked for in one pass over the text,
// so finding the tags of several blocks costs no more than finding one.
std::vector<std::size_t> FindEachOnCharBoundary(std::string_view text,
                                                std::span<const std::string_view> patterns);
int CharLength(std::string_view text);
std::string CharCopy(std::string_view text, int index, int count);
void CharInsert(std::string_view piece, std::string& text, int index);
void CharDelete(std::string& text, int index, int count);

// Cuts the token before the first separator byte (never a trail byte) off the front of text.
std::string CutToken(std::string& text, std::string_view separators);
// The same over a view: the view shrinks from the front and nothing is copied but the token,
// so cutting a long text piece by piece stays linear in its size.
std::string CutToken(std::string_view& text, std::string_view separators);
// The same as a view into the text.
std::string_view CutTokenView(std::string_view& text, std::string_view separators);

void TrimLeftSpaces(std::string& text);
void TrimRightSpaces(std::string& text);
std::string TrimSpaces(std::string_view text);

std::string CutLine(std::string& text);
std::string CutLine(std::string_view& text);
// The same as a view into the text, for walking a long text without copying its lines.
std::string_view CutLineView(std::string_view& text);

std::string StripLeadingLineBreaks(std::string_view text);
std::string StripTrailingLineBreaks(std::string_view text);
std::string StripLineBreaks(std::string_view text);
// The same as a view into the text.
std::string_view StripLineBreaksView(std::string_view text);
