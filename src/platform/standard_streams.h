#pragma once

// A program started with standard input, output or error closed (">&-", a careless daemon)
// would hand the first file it opens the free descriptor 0, 1 or 2, and a log line printed
// later would land inside that file. Each closed one is opened on the null device before
// anything else is opened, so printing goes nowhere instead of into a page. True when all
// three are open afterwards.
bool OpenClosedStandardStreams();

#include <cstdio>

// Puts the stream into the mode where its bytes go out as they are: a Windows stream in text
// mode would write CR LF for every LF, and a CR LF already there as CR CR LF. Nothing to do
// elsewhere.
void SetBinaryStream(std::FILE* stream);
