#pragma once

#include <string>

// Full CP932 path of the running executable. Tests point it into a temporary folder so that
// files kept beside the executable never land beside the test binary.
std::string ExecutablePath();
void SetExecutablePathForTesting(std::string path);

// The path as the system tells it, whatever a test said; for ExecutablePath alone.
std::string SystemExecutablePath();
