#include "platform/page_leftovers.h"

#include "platform/scratch_file.h"
#include "platform/write_io.h"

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

} // namespace

void SweepPageFolderOnce(const std::string& page) {
    const std::string_view folder(page.data(), FolderLength(page));
    // The pages of a site come one after another into its folder: most pages are answered here,
    // without the lock the writers share.
    thread_local std::string last;
    thread_local bool seen = false;
    if (seen && last == folder)
        return;
    last.assign(folder);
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
