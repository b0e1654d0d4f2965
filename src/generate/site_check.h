#pragma once

#include <string>
#include <string_view>
#include <vector>

// What a run would meet, found before it starts and without writing anything. Both programs
// check with it before a run and only present what it finds.
struct TCheckInput {
    // CP932, as the run reads it.
    std::string_view SiteList;
    std::string_view LinkTemplate;
    std::string_view PageTemplate;
    int LinksPerPage = 4;
    // In memory mode nothing is written, so the folders do not matter.
    bool MemoryMode = false;
    // Ends in the path delimiter.
    std::string_view RunningFolder;
    // The pages a run writes into each folder, named as it names them (OutputStemOf): where a
    // folder exists, what stands at their paths is looked at too.
    std::string_view OutputStem;
    int PagesPerSite = 1;
};

enum class TCheckSeverity {
    // The run would skip, lose or garble something.
    Error,
    // The run would do it, but likely not what was meant.
    Warning,
};

struct TCheckFinding {
    // 1-based line of the site list; 0 for the templates.
    int Line = 0;
    // 1-based byte of the line where the finding starts; 0 when it is about the whole line.
    int Column = 0;
    TCheckSeverity Severity = TCheckSeverity::Error;
    // CP932; names the earlier line where two lines clash.
    std::string Message;
    // With line 0: about the list as a whole rather than the templates.
    bool WholeList = false;
};

// Findings in line order, the templates' first; within a line, the bytes before the fields.
// Each folder is looked at once and what its parents allow is remembered, so a list of a
// million sites takes little more than reading it.
std::vector<TCheckFinding> CheckSiteList(const TCheckInput& input);

// "エラー" or "警告" (CP932), as both programs name the severity.
std::string SeverityText(TCheckSeverity severity);
