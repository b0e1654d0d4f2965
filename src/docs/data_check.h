#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Data in a tagged block is not escaped, and a whole-file read ends at a zero byte, so some data
// would not come back from its file as it went in. These find such data before anything is
// written, so that a save refuses it instead of reporting a success the next open contradicts.

enum class TDataFault {
    None,
    // A zero byte: the file's text ends there when it is read.
    ZeroByte,
    // A tag or marker the reader looks for, standing where the reader's search finds it (on a
    // character boundary): the reader takes it for the real one.
    TagText,
    // Half a double-byte character at the very end: it takes the first byte of the tag that
    // follows as its second, so the reader no longer finds that tag.
    HalfCharacterAtEnd,
    // A line break inside a value kept on one line.
    LineBreak,
};

struct TDataCheck {
    TDataFault Fault = TDataFault::None;
    // Byte offset in the data.
    std::size_t Offset = 0;
    // The tag or marker found, for TagText.
    std::string_view Text;

    bool Faithful() const { return Fault == TDataFault::None; }
};

struct TDataRules {
    // Texts whose first occurrence the reader takes for its own.
    std::vector<std::string_view> Tags;
    // A tag follows the data directly (no line break between).
    bool TagFollows = false;
    // The data is a value of one line.
    bool OneLine = false;
};

// The first fault of the data, at the smallest offset.
TDataCheck CheckBlockData(std::string_view data, const TDataRules& rules);

// The 1-based line of a byte offset; CR LF, a lone CR and a lone LF each end a line.
int LineOfOffset(std::string_view text, std::size_t offset);

// The refusal in the user's words (CP932): the field, for a text of many lines the line ("" and
// 0 leave them out), what is wrong, and that nothing was saved.
std::string RefusalMessage(std::string_view field, int line, const TDataCheck& check);
