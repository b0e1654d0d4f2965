#pragma once

#include <string>

// The reason for a failed file operation as one Japanese sentence (CP932), worded as the system
// words its own errors, for the error boxes that name the file. Takes an errno value.
std::string SystemErrorMessage(int errorNumber);
