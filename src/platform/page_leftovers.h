#pragma once

// The temporary files a killed run left among a folder's pages, removed by the next run that
// writes a page there; not for use outside src/platform.
//
// A page's temporary file has a name only while the page is replaced (or, on a file system
// without files lacking a name, while it is written) and is locked by its writer all that time,
// so an unlocked one is a leftover, of any slot and any age. Looking for them costs one read of
// the folder, paid once per folder and process rather than once per page.

#include <string>

namespace write_io {

// Sweeps the folder of the page (a path as the system names it) unless this process did already.
void SweepPageFolderOnce(const std::string& page);

} // namespace write_io
