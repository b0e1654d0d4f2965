/*
 * Keeps the installed responder in one global pointer and plays back scripted answers. Each
 * answering method records its question first, then takes the oldest entry of its own queue, or a
 * fallback when that queue is empty, so answers for boxes, files and shell opens cannot get mixed
 * up.
 */
#include "ui/test_responder.h"

namespace {
TTestResponder* GResponder = nullptr;
}

void InstallTestResponder(TTestResponder* responder) {
    GResponder = responder;
}

TTestResponder* InstalledTestResponder() {
    return GResponder;
}

TModalResult TTestResponder::AnswerBox(TQuestion question, TModalResult defaultAnswer) {
    FQuestions.push_back(std::move(question));
    if (FAnswers.empty()) {
        return defaultAnswer;
    }
    const TModalResult answer = FAnswers.front();
    FAnswers.pop_front();
    return answer;
}

std::optional<std::filesystem::path> TTestResponder::AnswerFileDialog(TQuestion question) {
    FQuestions.push_back(std::move(question));
    if (FFileNames.empty()) {
        return std::nullopt;
    }
    // A queued std::nullopt comes back unchanged, the same result as an empty queue.
    std::optional<std::filesystem::path> fileName = std::move(FFileNames.front());
    FFileNames.pop_front();
    return fileName;
}

bool TTestResponder::AnswerShellOpen(TQuestion question) {
    FQuestions.push_back(std::move(question));
    if (FShellResults.empty()) {
        return true;
    }
    const bool opened = FShellResults.front();
    FShellResults.pop_front();
    return opened;
}

int TTestResponder::TakeChosenRow() {
    if (FChosenRows.empty()) {
        return -1;
    }
    const int row = FChosenRows.front();
    FChosenRows.pop_front();
    return row;
}
