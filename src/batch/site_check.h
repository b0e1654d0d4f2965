#pragma once

#include <string>
#include <string_view>
#include <vector>

// What a run would meet, found before it starts and without writing anything.
struct TCheckInput {
    std::string_view SiteList;
    std::string_view LinkTemplate;
    std::string_view PageTemplate;
    int LinksPerPage = 4;
    // In memory mode nothing is written, so the folders do not matter.
    bool MemoryMode = false;
    std::string_view RunningFolder;
};

enum class TCheckSeverity {
    // The run would skip or lose something.
    Error,
    // The run would do it, but likely not what was meant.
    Warning,
};

struct TCheckFinding {
    // 1-based line of the site list; 0 for the templates.
    int Line = 0;
    TCheckSeverity Severity = TCheckSeverity::Error;
    // CP932; names the earlier line where two lines clash.
    std::string Message;
};

// Findings in line order, the templates' first.
std::vector<TCheckFinding> CheckSiteList(const TCheckInput& input);

// One finding as a line of the report (CP932, no line break): where, how bad, what.
std::string FormatFinding(const TCheckFinding& finding);
