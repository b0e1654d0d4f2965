#pragma once

// True when the stream goes to a terminal (a person watching), false when it goes to a file or
// a pipe, where a progress line would only be noise.
bool StandardErrorIsTerminal();
bool StandardOutputIsTerminal();
