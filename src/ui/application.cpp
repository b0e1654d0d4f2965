#include "ui/application.h"

#include "ui/qt_path.h"
#include "ui/qt_text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMimeData>
#include <QTranslator>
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

bool InstallJapaneseQtTexts() {
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    QLocale::setDefault(japanese);
    static QTranslator translator;
    if (!translator.isEmpty()) {
        return true;
    }
    // Windows has no shared copy of them: the program carries its own.
#ifdef _WIN32
    const QString folder = QStringLiteral(":/translations");
#else
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
    if (!translator.load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        return false;
    }
    return QCoreApplication::installTranslator(&translator);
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

void TForm::SetCaption(std::string_view caption, const TFileNames& fileNames) {
    setWindowTitle(TextWithFileNames(caption, fileNames));
}

void TForm::SetAcceptDropFiles(bool accept) {
    setAcceptDrops(accept);
    // The editors and fields accept drops of their own and would take a file as its address in
    // text. Watching the whole application catches them all, those made later included (a find
    // bar), and only the events of this window's widgets are looked at.
    if (accept != FFilteringDrops) {
        FFilteringDrops = accept;
        if (accept) {
            qApp->installEventFilter(this);
        } else {
            qApp->removeEventFilter(this);
        }
    }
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

bool TForm::TakesFileDrag(const QDropEvent& event) const {
    const QList<QUrl> urls = event.mimeData()->urls();
    return OnDropFiles && !urls.isEmpty() &&
           std::all_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

void TForm::DeliverDroppedFiles(const QDropEvent& event) {
    std::vector<std::filesystem::path> paths;
    for (const QUrl& url : event.mimeData()->urls()) {
        paths.push_back(PathOfLocalUrl(url));
    }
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

bool TForm::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    // The window's own events go to its handlers below; a text drag passes untouched.
    if (widget == nullptr || widget == this || widget->window() != this) {
        return false;
    }
    auto* drop = static_cast<QDropEvent*>(event);
    if (!TakesFileDrag(*drop)) {
        return false;
    }
    drop->acceptProposedAction();
    if (type == QEvent::Drop) {
        DeliverDroppedFiles(*drop);
    }
    return true;
}

// Only files on this machine can be opened: a drag that carries anything else is refused.
void TForm::dragEnterEvent(QDragEnterEvent* event) {
    if (TakesFileDrag(*event)) {
        event->acceptProposedAction();
    }
}

void TForm::dropEvent(QDropEvent* event) {
    if (!TakesFileDrag(*event)) {
        return;
    }
    event->acceptProposedAction();
    DeliverDroppedFiles(*event);
}
