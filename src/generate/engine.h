#pragma once

// BuildPage, the plain reading of one page that the window's own BuildPage calls, comes with it.
#include "generate/page.h"
#include "generate/random.h"

#include <atomic>
#include <functional>
#include <string>
#include <string_view>

class TLinkStore;

// What one generation run reads from the window, as the editors hold it at the click.
class TSiteList;

struct TGenerateInput {
    std::string_view SiteList;
    // SiteList already taken apart, by a caller that had the time to spare (while it checked
    // the list); none: the run takes it apart.
    const TSiteList* Sites = nullptr;
    std::string_view LinkTemplate;
    std::string_view PageTemplate;
    // As typed; the run trims it (OutputStemOf).
    std::string_view OutputStem;
    int LinksPerPage = 4;
    int PagesPerSite = 1;
    bool MemoryMode = false;
    // In file mode, whether the first page of every site also goes into the store; a caller
    // that shows no preview spares the escaping and the memory. Memory mode always keeps them,
    // as they are all it makes.
    bool KeepFirstPages = true;
    // In file mode, build every page the run would build, with the same draws, and store the
    // first pages, but create no folder and write or log nothing: a preview of exactly the page
    // 1 a run writes. A site whose folder the run could not create (told by looking, as
    // ProbeFolder does) ends after its first page unstored, as in the run.
    bool DryRun = false;
    // In memory mode and dry runs, told the first page of every site that gets one, with the
    // site's line (0-based), as built: sites sharing a URL share one entry of the store, and a
    // preview of one of them wants its own page.
    std::function<void(int line, std::string_view page)> FirstPage;
    // The executable's folder, ending in the path delimiter.
    std::string_view RunningFolder;
    // In file mode, how many threads write the pages while this one builds them; in memory
    // mode, how many build the pages while this one draws their links: 0, one per core; 1,
    // none, this thread does everything itself. The pages, the store, the log and everything
    // else a run tells come out the same whatever the number.
    int Jobs = 0;
    // Set from another thread to end the run after the page being written, so that every page
    // on the disk is whole. None: the run goes to the end.
    const std::atomic<bool>* Stop = nullptr;
};

// Receives each log message without its time stamp; the window stamps and shows it.
using TLogSink = std::function<void(const std::string& message)>;

// What a run did, for a caller that sums it up (the window shows the log instead).
struct TGenerateCounts {
    int Sites = 0;
    int PagesWritten = 0;
    int PagesFailed = 0;
    // Sites without a folder, or whose folder could not be created: nothing written for them.
    int SitesSkipped = 0;
    // The run ended at the stop flag before the last site; Sites says how far it got.
    bool Stopped = false;
};

// Told after every site how many of all the sites are done, so a long run can show progress.
using TProgressSink = std::function<void(int sitesDone, int siteCount)>;

// Told once per site, after its pages, the folder they went into (ending in the path
// delimiter) when at least one of them was written; a caller that wants the pages on the disk
// syncs these folders after the run.
using TFolderSink = std::function<void(const std::string& folder)>;

// Builds the pages of every site of the list: in file mode writes them into the sites' folders
// and logs every file, in memory mode writes nothing and logs nothing; in both, the first page of
// every site goes escaped into store under the site's URL (the store is emptied first), unless
// the input keeps no first pages. In file mode a site without a folder is skipped with a log line
// naming its row, as the pages would otherwise land in the root folder. A page whose own path
// is a symbolic link is not written (its log line says why), so a planted link cannot steer a
// run to a file the list never named. counts, when given, is filled in as the run goes;
// progress hears after every site, written after every site that got a page.
void GenerateLinkPages(const TGenerateInput& input, TRandomSource& random, TLinkStore& store,
                       const TLogSink& log, TGenerateCounts* counts = nullptr,
                       const TProgressSink& progress = {}, const TFolderSink& written = {});
