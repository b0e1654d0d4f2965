#pragma once

#include "text/light_strings.h"

#include <string>
#include <string_view>

// Two windows keep one settings file. At a save each value this window changed since it read
// (or last wrote) the file goes over what the file holds now; every other value keeps the
// file's, so the last change made to a value is the one kept. A value the file lacks keeps this
// window's, so nothing this window holds is dropped.

// One-line values, matched by name ignoring case: the file's in its order, this window's new
// ones appended.
void MergeSettingValues(const TLightStrings& base, const TLightStrings& mine,
                        const TLightStrings& disk, TLightStrings& merged);

// The multi-line division, one block per name: the file's blocks, a block this window changed
// moved to the end as a new value is.
std::string MergeMultiLineValues(std::string_view base, std::string_view mine,
                                 std::string_view disk);
