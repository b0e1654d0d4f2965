#pragma once

#include "generate/random.h"

#include <atomic>
#include <functional>
#include <string_view>

class TLinkStoreWriter;
class TSiteList;

// What memory mode builds on every core: the first page of every site of the list.
struct TMemoryPagesRun {
    const TSiteList& Sites;
    std::string_view LinkTemplate;
    std::string_view PageTemplate;
    int LinksPerPage = 4;
    // Threads that build pages, the caller's own among them.
    int Threads = 1;
    // Set from another thread to end the run; looked at between runs of sites.
    const std::atomic<bool>* Stop = nullptr;
};

// For a list whose pages can be built apart from their draws (TPageBuilder::CanBuildApart):
// keeps the first page of every site in the store, escaped under the site's URL, byte for byte
// as one thread keeps them: the caller's thread draws every page's links in list order from the
// one random source, the builders (itself one of them) fill the templates, and the lines go into
// the store in list order. siteDone hears on the caller's thread each site whose page is stored,
// in order. Answers how many sites were done: fewer than the list's when stopped.
int BuildMemoryPages(const TMemoryPagesRun& run, TRandomSource& random, TLinkStoreWriter& store,
                     const std::function<void(int line)>& siteDone);
