/*
 * Turns box answers into booleans on which a command can go on or return, and settles the question
 * of a leftover safety file before its caller reads the file.
 */
#include "app/message_helpers.h"

#include "app/site_files.h"
#include "platform/safety_file.h"
#include "ui/message_boxes.h"

#include <cerrno>

bool ShowErrorUnless(std::string_view message, bool condition, const TFileNames& fileNames) {
    if (!condition) {
        ShowErrorBox(message, fileNames);
    }
    return condition;
}

bool ConfirmDeclined(std::string_view message, bool skip, bool defaultNo, bool invert,
                     const TFileNames& fileNames) {
    if (skip) {
        return false;
    }
    // Cancel is not Yes, so it declines just as No does. With invert, No and Cancel both turn into
    // Yes and count as consent, and only a real Yes declines.
    TModalResult answer = ShowConfirmBox(message, defaultNo, fileNames);
    if (invert) {
        answer = answer == TModalResult::Yes ? TModalResult::No : TModalResult::Yes;
    }
    return answer != TModalResult::Yes;
}

TModalResult AskDefaultNo(std::string_view message) {
    return ShowConfirmBox(message, true);
}

void OfferSafetyFile(const std::filesystem::path& fileName) {
    if (!HasSafetyFile(fileName))
        return;
    const std::filesystem::path safety = SafetyFilePath(fileName);
    if (ConfirmDeclined(SafetyFileQuestion(), false, false, false, {fileName, safety}))
        return;
    if (!RestoreSafetyFile(fileName))
        ShowErrorUnless(SafetyRestoreFailedMessage(errno), false, {safety});
}
