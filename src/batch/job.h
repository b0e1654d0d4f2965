#pragma once

#include "batch/options.h"
#include "generate/engine.h"

#include <filesystem>
#include <string>
#include <vector>

// Everything one run reads, gathered from the site list or set file, the template file and the
// command line, which overrides the set file.
struct TBatchJob {
    std::string SiteList;
    std::string LinkTemplate;
    std::string PageTemplate;
    std::string Stem;
    int Links = 4;
    int Pages = 1;
    bool Memory = false;
    // Ends in the path delimiter.
    std::string RunningFolder;
    // The site list was read as UTF-8 and converted; the lines where characters CP932 cannot
    // hold became "?".
    bool Converted = false;
    std::vector<int> LossyLines;

    // Views into this job, which must outlive the input.
    TGenerateInput Input() const;
};

struct TJobLoad {
    TBatchJob Job;
    // Why there is no job (CP932); empty when there is one. When a file is the reason, the name
    // goes where the text holds FileNameMark (at its end when it holds none), and is kept as the
    // system spells it: CP932 could not carry every name.
    std::string Error;
    std::filesystem::path ErrorFile;
    // The set file or template file is damaged: a check reports that as its finding.
    bool Damaged = false;
};

TJobLoad LoadBatchJob(const TBatchOptions& options);

// The text as the window's site-list editor holds a file it loads: lines split at CR LF, lone
// CR and lone LF, joined again with CR LF. The engine cuts lines at CR, so a list saved with LF
// alone would otherwise be one long site.
std::string AsEditorText(std::string_view bytes);
// The same, taking over the bytes when they already are (a list of a million lines is not
// copied for nothing).
std::string AsEditorText(std::string&& bytes);
