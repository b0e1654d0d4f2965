#pragma once

#include "ui/file_name_mark.h"

#include <QMainWindow>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class TForm;

// The application object: it knows every form that exists and holds the title that plain
// message boxes carry. There is one, reached through Application().
class TApplication {
public:
    const std::string& Title() const { return FTitle; }
    void SetTitle(std::string title) { FTitle = std::move(title); }

    // In creation order; a form joins when it is constructed and leaves when destroyed.
    const std::vector<TForm*>& Forms() const { return FForms; }
    void AddForm(TForm* form);
    void RemoveForm(TForm* form);

    // Runs the event loop until the last window has closed.
    int Run();

private:
    std::string FTitle;
    std::vector<TForm*> FForms;
};

TApplication& Application();

// Qt's own texts (standard buttons, the file dialog) in Japanese, as every text of the system is,
// whatever language the desktop runs in. False when Qt's translations are not installed; the
// texts then stay English.
bool InstallJapaneseQtTexts();

// A top-level window with a name, a caption, a close query and dropped files.
class TForm : public QMainWindow {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ windowTitle WRITE setWindowTitle)
    Q_PROPERTY(int ClientWidth READ width WRITE SetClientWidth)
    Q_PROPERTY(int ClientHeight READ height WRITE SetClientHeight)

public:
    explicit TForm(const char* name, QWidget* parent = nullptr);
    ~TForm() override;
    Q_DISABLE_COPY_MOVE(TForm)

    // CP932; a character of a file's name that CP932 lacks reads as "?" here.
    std::string Caption() const;
    // The caption holds FileNameMark where each of fileNames goes (file_name_mark.h).
    void SetCaption(std::string_view caption, const TFileNames& fileNames = {});
    void SetClientWidth(int width) { resize(width, height()); }
    void SetClientHeight(int height) { resize(width(), height); }

    // Files dropped anywhere on the window, on its editors and fields too, arrive here as the
    // file system's names, all of one drop together, once the drop itself has finished (from the
    // event loop). A drag of text between the window's controls still moves or copies text.
    void SetAcceptDropFiles(bool accept);
    std::function<void(const std::vector<std::filesystem::path>&)> OnDropFiles;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Asked before the window closes; clearing canClose keeps it open.
    virtual void CloseQuery(bool& canClose);

    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // A right click on the tool bar area would offer to hide the tool bars; this window has none
    // to hide.
    QMenu* createPopupMenu() override { return nullptr; }

private:
    // True when the drag carries files of this machine and nothing else that names a place.
    bool TakesFileDrag(const QDropEvent& event) const;
    void DeliverDroppedFiles(const QDropEvent& event);
    bool FFilteringDrops = false;
};
