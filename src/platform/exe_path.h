#pragma once

#include <filesystem>

// Full path of the running executable, as the file system names it. Tests point it into a temporary
// folder so that files kept beside the executable never land beside the test binary.
std::filesystem::path ExecutablePath();
void SetExecutablePathForTesting(std::filesystem::path path);

// The path as the system tells it, whatever a test said; for ExecutablePath alone.
std::filesystem::path SystemExecutablePath();
