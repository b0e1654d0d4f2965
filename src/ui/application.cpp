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

// Only files on this machine can be opened: a drag that carries anything else is refused.
void TForm::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (OnDropFiles && !urls.isEmpty() &&
        std::all_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); })) {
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
    // The drop is finished before it is handled: a message box shown inside it would keep the
    // program the files came from waiting until the box is closed.
    QMetaObject::invokeMethod(
        this,
        [this, paths = std::move(paths)] {
            if (OnDropFiles) {
                OnDropFiles(paths);
            }
        },
        Qt::QueuedConnection);
}
