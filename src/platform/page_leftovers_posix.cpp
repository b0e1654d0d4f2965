#include "platform/page_leftovers.h"

#include "platform/files.h"
#include "platform/scratch_file.h"
#include "platform/write_io.h"

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string_view>
#include <unordered_set>

namespace write_io {

namespace {

// A process that writes pages into more folders than this forgets them all and sweeps each again
// once: a little more work rather than memory without bound in a window kept open for days.
constexpr std::size_t MaxRemembered = std::size_t{1} << 20;

std::mutex Guard;
std::unordered_set<std::string> Swept;
// Counts the runs, so that each writer thread knows when its last folder belongs to a run before.
std::atomic<unsigned> Run{0};

} // namespace

void SweepPageFolderOnce(const std::string& page) {
    const std::string_view folder(page.data(), FolderLength(page));
    // The pages of a site come one after another into its folder: most pages are answered here,
    // without the lock the writers share.
    thread_local std::string last;
    thread_local unsigned lastRun = 0;
    thread_local bool seen = false;
    const unsigned run = Run.load(std::memory_order_acquire);
    if (seen && lastRun == run && last == folder)
        return;
    last.assign(folder);
    lastRun = run;
    seen = true;
    {
        const std::lock_guard lock(Guard);
        if (Swept.size() >= MaxRemembered)
            Swept.clear();
        if (!Swept.insert(last).second)
            return;
    }
    SweepFolderLeftovers(last);
}

} // namespace write_io

void ForgetSweptPageFolders() {
    const std::lock_guard lock(write_io::Guard);
    write_io::Swept.clear();
    write_io::Run.fetch_add(1, std::memory_order_release);
}
