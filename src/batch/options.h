#pragma once

#include "text/utf8_input.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How much a run says on standard output; errors and warnings go to standard error whatever it
// is.
enum class TVerbosity {
    // Nothing but errors.
    Quiet,
    // The summary line alone.
    Normal,
    // Every log line, as the window shows them, then the summary.
    Verbose,
};

enum class TSummaryFormat { Text, Json };

// The file name that stands for standard input.
inline constexpr const char* StandardInputName = "-";

// What the command line asks for. Texts are CP932, as every text of the system; the command
// line itself arrives as UTF-8 and is converted once, here. Files are the file system's own
// names, never converted: a name CP932 cannot spell, or one in CP932 bytes, still opens.
struct TBatchOptions {
    // The set file or plain site list.
    std::filesystem::path File;
    // Empty: the template file the window uses.
    std::filesystem::path TemplatesFile;
    std::optional<std::string> LinkTemplate;
    std::optional<std::string> PageTemplate;
    std::optional<int> Links;
    std::optional<int> Pages;
    std::optional<std::string> Stem;
    // --memory or --no-memory, the last one given; none: the set file's.
    std::optional<bool> Memory;
    std::optional<std::string> RunningFolder;
    std::optional<std::uint64_t> Seed;
    bool Check = false;
    // Runs a list whose check found errors all the same.
    bool Force = false;
    // How a plain site list's bytes are read.
    TInputEncoding Encoding = TInputEncoding::Auto;
    std::optional<std::string> Preview;
    // The same site's page 1 as the bytes of its file, not as text for a terminal.
    std::optional<std::string> PreviewBytes;
    TVerbosity Verbosity = TVerbosity::Normal;
    TSummaryFormat Summary = TSummaryFormat::Text;
    // Pages are written without syncs; this puts every folder written on the disk at the end.
    bool Sync = false;
    // Threads that write pages while the run builds them: 0, one per core; 1, none.
    int Jobs = 0;
    bool Help = false;
    bool Version = false;

    bool IsPreview() const { return Preview.has_value() || PreviewBytes.has_value(); }
};

struct TParsedOptions {
    TBatchOptions Options;
    // Empty when the command line was usable; otherwise why not (CP932).
    std::string Error;
};

// args are the arguments after the program name. "--name value" and "--name=value" are both
// understood, short options as "-s 5", "-s5" and bundled ("-qn"); "--" ends the options and
// "-" alone is a file, standard input.
TParsedOptions ParseBatchOptions(const std::vector<std::string>& args);

// The long option nearest to a mistyped one ("--chek", "-check"), or empty when none is near
// enough to be meant.
std::string NearestOption(std::string_view typed);
