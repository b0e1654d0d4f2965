#pragma once

#include "ui/message_boxes.h"
#include "ui/test_responder.h"

#include <filesystem>
#include <string_view>

// The guards every command asks through. Texts are CP932; a text that names files holds
// FileNameMark where each of fileNames goes.

// Shows the error box with the message when the condition is false; returns the condition, so
// a command goes on only when it is true.
bool ShowErrorUnless(std::string_view message, bool condition, const TFileNames& fileNames = {});

// True when the question counts as declined: No or Cancel (after Invert, which swaps Yes with
// the rest). With skip no box is shown and nothing is declined. defaultNo starts the focus on No.
bool ConfirmDeclined(std::string_view message, bool skip = false, bool defaultNo = false,
                     bool invert = false, const TFileNames& fileNames = {});

// The confirmation box with the focus on No, so that Enter answers No: Yes, No or Cancel.
TModalResult AskDefaultNo(std::string_view message);

// A save cut off while the file was rewritten in place left part of its bytes in it, and its
// whole version in a journal: the user decides, before the file is read, whether that version
// comes back (Yes, the default, loses no save that said it succeeded).
void OfferSafetyFile(const std::filesystem::path& fileName);
