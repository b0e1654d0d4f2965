#pragma once

#include <string>
#include <string_view>
#include <vector>

// Site lists are kept in CP932, but a list written in another editor often arrives as UTF-8,
// and read as CP932 it would put mojibake into every page. These decide, when a file is
// opened, which of the two its bytes are, and bring UTF-8 over to CP932.
//
// A caller opening a plain site-list file reads its bytes, calls DecodeTextInput with
// TInputEncoding::Auto, uses Text, and when Converted is true tells the user so, naming
// LossyLines if there are any (the window also counts its document as changed then).

// True when the bytes read as UTF-8 rather than CP932: they begin with the UTF-8 byte-order
// mark, or they are valid UTF-8 and not valid CP932 (FindNonCp932). Valid CP932 is never taken
// for UTF-8, whatever its bytes: half-width kana, for one, are often valid UTF-8 as well.
bool ReadsAsUtf8(std::string_view bytes);

// True when the bytes begin with the UTF-8 byte-order mark.
bool HasUtf8ByteOrderMark(std::string_view bytes);

// True when the bytes are valid UTF-8: no overlong form, no surrogate, nothing beyond U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

enum class TInputEncoding {
    Cp932,
    Utf8,
    // UTF-8 exactly when ReadsAsUtf8.
    Auto,
};

struct TTextInput {
    // CP932.
    std::string Text;
    // True when the bytes were read as UTF-8 and converted.
    bool Converted = false;
    // The 1-based lines, as the site-list editor counts them (a line ends at CR LF, lone CR or
    // lone LF), that hold a character CP932 has no form for, or bytes that were not UTF-8: each
    // such character became "?". Ascending, each line once.
    std::vector<int> LossyLines;
};

// The text of a file's bytes, read in the encoding given. UTF-8 loses its byte-order mark.
TTextInput DecodeTextInput(std::string bytes, TInputEncoding encoding);
