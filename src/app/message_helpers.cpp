#include "app/message_helpers.h"

#include "ui/message_boxes.h"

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
    TModalResult answer = ShowConfirmBox(message, defaultNo, fileNames);
    if (invert) {
        answer = answer == TModalResult::Yes ? TModalResult::No : TModalResult::Yes;
    }
    return answer != TModalResult::Yes;
}

TModalResult AskDefaultNo(std::string_view message) {
    return ShowConfirmBox(message, true);
}
