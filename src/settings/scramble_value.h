#pragma once

#include "settings/scrambler.h"

#include <string>
#include <string_view>

// ScrambleText for the window: an alphabet too short to hold every hexadecimal digit is the
// programmer's slip, shown as the error box "ZTPasswordError!!!", and gives the empty text.
std::string ScrambleValue(std::string_view value, std::string_view alphabet, TScrambleMode mode);
