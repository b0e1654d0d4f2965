#pragma once

// What the generation benchmarks feed the generator: a site list as users keep it, with
// double-byte names and descriptions and a folder per site, and templates of a usual size.

#include "platform/cp932.h"

#include <chrono>
#include <string>
#include <sys/resource.h>

namespace bench {

using TClock = std::chrono::steady_clock;

inline const std::string LinkTemplate = "<a href=\"{$URL}\">{$Name}</a> {$Exp}<br>";
inline const std::string ShortLinkTemplate = "<a href=\"{$URL}\">{$Name}</a>";
inline const std::string PageTemplate =
    "<html><head><title>Links</title></head><body>\r\n{$Links}</body></html>\r\n";

inline std::string SiteFolder(int site) {
    return "s/" + std::to_string(site / 1000) + "/" + std::to_string(site);
}

inline std::string MakeSiteList(int sites) {
    const std::string name = Sjis("ソフト紹介");
    const std::string exp = Sjis("＝表示ソフトの説明＝");
    std::string text;
    // A line takes about 110 bytes; room for all of them at once keeps a million-site list from
    // growing through a copy twice its size, which would decide the memory peak of a run.
    text.reserve(static_cast<std::size_t>(sites) * 128);
    for (int i = 0; i < sites; ++i) {
        const std::string number = std::to_string(i);
        text += name + number + ",http://example.jp/" + number + "/," + exp + number +
                ",{$RunningFolder}" + SiteFolder(i) + "\r\n";
    }
    return text;
}

// Processor time, spent in the program itself and in the system.
struct TCpuTime {
    double User = 0;
    double System = 0;
    double Total() const { return User + System; }
    TCpuTime operator-(const TCpuTime& before) const {
        return {User - before.User, System - before.System};
    }
};

inline TCpuTime CpuTimeOf(const rusage& usage) {
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return {seconds(usage.ru_utime), seconds(usage.ru_stime)};
}

// This process's processor time so far.
inline TCpuTime CpuTime() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return CpuTimeOf(usage);
}

inline double Seconds(TClock::time_point start) {
    return std::chrono::duration<double>(TClock::now() - start).count();
}

} // namespace bench
