#include "app/message_helpers.h"

#include "ui/message_boxes.h"

bool ShowErrorUnless(std::string_view message, bool condition) {
    if (!condition) {
        ShowErrorBox(message);
    }
    return condition;
}

bool ConfirmDeclined(std::string_view message, bool skip, bool defaultNo, bool invert) {
    if (skip) {
        return false;
    }
    TModalResult answer = defaultNo ? AskDefaultNo(message) : ShowConfirmBox(message, false);
    if (invert) {
        answer = answer == TModalResult::Yes ? TModalResult::No : TModalResult::Yes;
    }
    return answer != TModalResult::Yes;
}

TModalResult AskDefaultNo(std::string_view message) {
    return ShowConfirmBox(message, true);
}
