#pragma once

#include "text/light_strings.h"

#include <functional>
#include <optional>
#include <string>

// Two windows keep one template file. At a close, what this window changed in a library since
// it read (or last wrote) the file is laid over the library as the file holds it now, one
// template at a time, matched by name ignoring case; what only the other window changed stays.

// A template both sides changed, each its own way. A side that deleted it has no text.
struct TTemplateClash {
    std::string Name; // as this window names it
    std::optional<std::string> Mine;
    std::optional<std::string> Disk;
    // The free name this window's text takes when both are kept beside each other.
    std::string SecondName;
};

enum class TClashChoice {
    Mine, // this window's text, or its delete
    Disk, // what the file holds
    Both, // nothing lost: the text that was deleted on one side stays, two texts both stay
};

using TClashResolver = std::function<TClashChoice(const TTemplateClash&)>;

// Fills merged with disk's templates in disk's order, this window's changes laid over them and
// the templates this window added appended. The resolver is asked only about clashes.
void MergeTemplates(const TLightStrings& base, const TLightStrings& mine, const TLightStrings& disk,
                    const TClashResolver& resolve, TLightStrings& merged);

// "name (2)", "name (3)" ... the first that none of the libraries holds.
std::string FreeTemplateName(const std::string& name, const TLightStrings& a,
                             const TLightStrings& b);
