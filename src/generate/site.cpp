/*
 * Splits a site line into its comma-separated fields, putting the running folder in place of its
 * tag, and turns such folders back into tagged form.
 */
#include "generate/site.h"

#include "text/mbstring.h"
#include "text/replace.h"

namespace {
constexpr std::string_view RunningFolderTag = "{$RunningFolder}";
}

TZTTombolaRec ParseSiteLine(std::string_view line, std::string_view runningFolder,
                            std::string* rest) {
    // Cutting from a view keeps a long line linear: only the tokens are copied.
    std::string_view work = line;
    TZTTombolaRec rec;
    // Each cut shortens work, so the order here is the field order and rest gets what follows the
    // fourth.
    rec.Name = CutTokenView(work, ",");
    rec.URL = CutTokenView(work, ",");
    rec.Exp = CutTokenView(work, ",");
    const std::string_view rawFolder = CutTokenView(work, ",");
    rec.Folder = ReplaceAll(rawFolder, RunningFolderTag, runningFolder, true);
    if (rest != nullptr) {
        rest->assign(work);
    }
    return rec;
}

// A folder written out in full under runningFolder comes back tagged too.
std::string DisplayFolder(std::string_view folder, std::string_view runningFolder) {
    return ReplaceAll(folder, runningFolder, RunningFolderTag, true);
}
