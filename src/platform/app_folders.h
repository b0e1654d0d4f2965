#pragma once

#include <string>

// Where the settings file and the template file are kept, ending in the path delimiter. Every
// program of the system asks here, so that where an installed copy keeps its files is decided
// in one place.
std::string ConfigFolder();

// What "{$RunningFolder}" stands for in a site list, ending in the path delimiter.
std::string DefaultRunningFolder();
