#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Results of the modal boxes, as the system tells its answers apart.
enum class TModalResult { None, OK, Cancel, Yes, No };

// Everything modal or external that the system asks of the user or the desktop.
enum class TQuestionKind {
    ErrorBox,
    ConfirmBox,
    SaveChangesBox,
    ChoiceBox,
    FindingsBox,
    PlainBox,
    OpenDialog,
    SaveDialog,
    ShellOpen,
    BringToFront
};

// One recorded question. Texts are CP932. For boxes, Buttons lists the captions in order and
// DefaultButton names the one that holds the focus; for a shell open Text is the target; for
// bringing to front Text is the window's name. FileNames are the file system's names a box
// names, in the order of the FileNameMark of its Text (see message_boxes.h), or for a file
// dialog its starting file name alone (its Text stays empty).
struct TQuestion {
    TQuestionKind Kind = TQuestionKind::ErrorBox;
    std::string Title;
    std::string Text;
    std::vector<std::string> Buttons;
    std::string DefaultButton;
    std::string Filter;
    std::string DefaultExt;
    int Options = 0;
    // For a findings box, its rows: line, TAB, severity, TAB, text.
    std::vector<std::string> Rows;
    std::vector<std::filesystem::path> FileNames;
};

// Stands in for the user in window tests: records every question and answers from a script.
// A box without a scripted answer gets its default button; a file dialog without a scripted
// file name is cancelled.
class TTestResponder {
public:
    void QueueAnswer(TModalResult answer) { FAnswers.push_back(answer); }
    // std::nullopt cancels the dialog.
    void QueueFileName(std::optional<std::filesystem::path> fileName) {
        FFileNames.push_back(std::move(fileName));
    }
    // The next findings box is closed by a double-click on this row (0-based) rather than by a
    // button.
    void QueueChosenRow(int row) { FChosenRows.push_back(row); }
    // -1 when none is queued.
    int TakeChosenRow();
    // Whether the desktop manages to open the next target handed to it (by default it does).
    void QueueShellResult(bool opened) { FShellResults.push_back(opened); }

    const std::vector<TQuestion>& Questions() const { return FQuestions; }
    void ClearQuestions() { FQuestions.clear(); }

    TModalResult AnswerBox(TQuestion question, TModalResult defaultAnswer);
    std::optional<std::filesystem::path> AnswerFileDialog(TQuestion question);
    bool AnswerShellOpen(TQuestion question);
    void Record(TQuestion question) { FQuestions.push_back(std::move(question)); }

private:
    std::vector<TQuestion> FQuestions;
    std::deque<TModalResult> FAnswers;
    std::deque<std::optional<std::filesystem::path>> FFileNames;
    std::deque<bool> FShellResults;
    std::deque<int> FChosenRows;
};

// While a responder is installed, no real dialog opens and nothing reaches the desktop.
// The caller keeps ownership; installing nullptr restores the real dialogs.
void InstallTestResponder(TTestResponder* responder);
TTestResponder* InstalledTestResponder();
