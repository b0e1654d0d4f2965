#pragma once

#include <string>
#include <vector>

// The program's arguments after its name, as UTF-8. On POSIX systems they arrive so (the
// terminal's and the file system's encoding); Windows hands main() its arguments in the
// process code page, which cannot hold every name, so they are taken from the wide command
// line instead.
std::vector<std::string> ProgramArguments(int argc, char** argv);
