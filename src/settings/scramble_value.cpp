/*
 * Unwraps ScrambleText's optional; an empty value gives the empty text without the box, whatever
 * the alphabet.
 */
#include "settings/scramble_value.h"

#include "ui/message_boxes.h"

std::string ScrambleValue(std::string_view value, std::string_view alphabet, TScrambleMode mode) {
    std::optional<std::string> result = ScrambleText(value, alphabet, mode);
    if (!result) {
        ShowErrorBox("ZTPasswordError!!!");
        return {};
    }
    return std::move(*result);
}
