#include "ui/application.h"

#include "ui/qt_text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <algorithm>

TApplication& Application() {
    static TApplication application;
    return application;
}

void TApplication::AddForm(TForm* form) {
    FForms.push_back(form);
}

void TApplication::RemoveForm(TForm* form) {
    std::erase(FForms, form);
}

int TApplication::Run() {
    return QApplication::exec();
}

TForm::TForm(const char* name, QWidget* parent) : QMainWindow(parent) {
    setObjectName(QString::fromLatin1(name));
    Application().AddForm(this);
}

TForm::~TForm() {
    Application().RemoveForm(this);
}

std::string TForm::Caption() const {
    return FromQString(windowTitle());
}

void TForm::SetCaption(std::string_view caption) {
    setWindowTitle(ToQString(caption));
}

void TForm::SetAcceptDropFiles(bool accept) {
    setAcceptDrops(accept);
}

void TForm::CloseQuery(bool& /*canClose*/) {}

void TForm::closeEvent(QCloseEvent* event) {
    bool canClose = true;
    CloseQuery(canClose);
    if (canClose) {
        event->accept();
    } else {
        event->ignore();
    }
}

void TForm::dragEnterEvent(QDragEnterEvent* event) {
    if (OnDropFiles && event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void TForm::dropEvent(QDropEvent* event) {
    if (!OnDropFiles) {
        return;
    }
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            paths.push_back(FromQString(url.toLocalFile()));
        }
    }
    event->acceptProposedAction();
    OnDropFiles(paths);
}
