#pragma once

#include <QObject>
#include <QStringList>
#include <filesystem>
#include <string>
#include <string_view>

// Options of the open and save dialogs, combined with |.
enum TFileDialogOption : int {
    ofHideReadOnly = 1,    // no read-only check box (Qt never shows one)
    ofFileMustExist = 2,   // only an existing file can be chosen
    ofOverwritePrompt = 4, // ask before an existing file is replaced
    ofEnableSizing = 8,    // the dialog can be resized
};

// "Description|pattern|Description|pattern" as the system writes filters, into Qt's name
// filters ("Description (pattern pattern)"). A pair without its pattern is dropped.
QStringList FilterToNameFilters(std::string_view filter);

// The common part of the open and save dialogs: a named component holding the file name,
// filter, default extension and options between runs.
class TFileDialog : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString FileName READ FileNameQ WRITE SetFileNameQ)
    Q_PROPERTY(QString Filter READ FilterQ WRITE SetFilterQ)
    Q_PROPERTY(QString DefaultExt READ DefaultExtQ WRITE SetDefaultExtQ)
    Q_PROPERTY(int Options READ Options WRITE SetOptions)
    Q_PROPERTY(int FilterIndex READ FilterIndex WRITE SetFilterIndex)

public:
    TFileDialog(QObject* owner, const char* name, bool save);
    Q_DISABLE_COPY_MOVE(TFileDialog)

    // The file system's own name, never a CP932 text.
    const std::filesystem::path& FileName() const { return FFileName; }
    void SetFileName(std::filesystem::path fileName) { FFileName = std::move(fileName); }
    const std::string& Filter() const { return FFilter; }
    void SetFilter(std::string filter) { FFilter = std::move(filter); }
    const std::string& DefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(std::string ext) { FDefaultExt = std::move(ext); }
    int Options() const { return FOptions; }
    void SetOptions(int options) { FOptions = options; }
    // 1-based, as the first filter is selected when the dialog first opens.
    int FilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(int index) { FFilterIndex = index; }

    // Shows the dialog; true when the user chose a file, which is then FileName. A save dialog's
    // name without an extension gets the chosen type's.
    bool Execute();

private:
    QString FileNameQ() const;
    void SetFileNameQ(const QString& text);
    QString FilterQ() const;
    void SetFilterQ(const QString& text);
    QString DefaultExtQ() const;
    void SetDefaultExtQ(const QString& text);
    bool ExecuteReal();
    QString ChosenExtension() const;
    void AddChosenExtension();

    bool FSave;
    std::filesystem::path FFileName;
    std::string FFilter;
    std::string FDefaultExt;
    int FOptions = 0;
    int FFilterIndex = 1;
};

class TOpenDialog : public TFileDialog {
    Q_OBJECT
public:
    TOpenDialog(QObject* owner, const char* name) : TFileDialog(owner, name, false) {}
};

class TSaveDialog : public TFileDialog {
    Q_OBJECT
public:
    TSaveDialog(QObject* owner, const char* name) : TFileDialog(owner, name, true) {}
};
