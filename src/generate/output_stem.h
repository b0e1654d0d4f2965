#pragma once

#include <string>
#include <string_view>

// The output stem is the start of every page's file name: stem + page number + ".html" in each
// site's folder.

// The stem as a run uses it: half- and full-width spaces trimmed at both ends, "link" when
// nothing is left.
std::string OutputStemOf(std::string_view typed);

// Why the typed stem cannot be used (a CP932 text for the user), or empty when it can. A stem
// that holds a path delimiter ("/" or "\", on every system, as set files travel) or is "." or
// ".." after trimming would send the pages of every site out of its folder, into one file. Where
// the system refuses names (Windows), a stem whose pages it cannot name is refused as well: one
// with a character it forbids, one whose pages' names run past 255 characters, and one whose
// pages would be named like a device ("con.x", and "com" or "lpt", whose pages 1 to 9 are).
std::string OutputStemProblem(std::string_view typed);
