/*
 * Passes clipboard, open and raise requests on to Qt. When a test responder is installed,
 * ShellOpen and BringToFront describe the request in a TQuestion and hand it over, leaving the
 * desktop alone; the clipboard functions have no such detour.
 */
#include "ui/desktop.h"

#include "ui/qt_text.h"
#include "ui/test_responder.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>
#include <QWidget>

void ClipboardSetText(std::string_view text) {
    QGuiApplication::clipboard()->setText(ToQString(text));
}

std::string ClipboardGetText() {
    return FromQString(QGuiApplication::clipboard()->text());
}

bool ShellOpen(std::string_view target) {
    if (TTestResponder* responder = InstalledTestResponder()) {
        TQuestion question;
        question.Kind = TQuestionKind::ShellOpen;
        question.Text = std::string(target);
        return responder->AnswerShellOpen(std::move(question));
    }
    // TolerantMode lets QUrl correct small mistakes, such as a space in the address.
    return QDesktopServices::openUrl(QUrl(ToQString(target), QUrl::TolerantMode));
}

void BringToFront(QWidget* window) {
    if (window == nullptr) {
        return;
    }
    if (TTestResponder* responder = InstalledTestResponder()) {
        TQuestion question;
        question.Kind = TQuestionKind::BringToFront;
        question.Text = FromQString(window->objectName());
        responder->Record(std::move(question));
        return;
    }
    // raise() does not restore a minimised window, so that comes first.
    if (window->isMinimized()) {
        window->showNormal();
    }
    window->raise();
    window->activateWindow();
}
