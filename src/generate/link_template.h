#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The link template taken apart once per run into literal pieces and the places of its three
// placeholders, so that a link is put together by appending pieces and fields instead of three
// replace passes that test a match at every byte. The replace passes run one over the result of
// the other, so a field may itself hold a placeholder, or complete one with the text around it;
// a link where that could happen is filled the plain way, and so the bytes are always those of
// FillLinkFromLine.
class TLinkTemplate {
public:
    explicit TLinkTemplate(std::string_view linkTemplate);

    // Appends the link for a site line (name, URL and description are its first three fields).
    void AppendLink(std::string& out, std::string_view siteLine) const;

private:
    struct TPiece {
        // 0 .. 2 for name, URL and description; -1 for the literal Text.
        int Field = -1;
        std::string_view Text;
    };
    void Split(std::string_view text, std::size_t offset, int field);

    std::string FTemplate;
    std::vector<TPiece> FPieces;
    // False when a literal could join an inserted field into a new placeholder.
    bool FSafe = true;
};
