#pragma once

#include <string>
#include <string_view>

class QWidget;

// What the system asks of the desktop. Texts are CP932.

void ClipboardSetText(std::string_view text);
std::string ClipboardGetText();

// Hands a URL or "mailto:" address to the desktop's default program and does not wait for it.
// False when the desktop could not hand it to any program.
bool ShellOpen(std::string_view target);

// Raises the window above the others and gives it the focus, restoring it when minimised.
void BringToFront(QWidget* window);
