#pragma once

#include <string>

// The text of --help (CP932), listing every option.
std::string BatchHelpText();

// "quastor-batch " and the version the build was made as.
std::string BatchVersionText();
