/*
 * Runs the open and save dialogs and keeps their file name, filter and options for the next run.
 * Execute asks an installed test responder or else shows Qt's dialog through ExecuteReal; both
 * ways store the chosen path first and then let AddChosenExtension complete it. The "|" filter
 * text is turned into Qt's name filters in the same order, so FFilterIndex, counted from 1, finds
 * its filter at FFilterIndex - 1.
 */
#include "ui/file_dialogs.h"

#include "ui/qt_path.h"
#include "ui/qt_text.h"
#include "ui/test_responder.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// Takes what stands in the last parentheses, so brackets earlier in the description do no harm:
// "Text (old) (*.txt)" gives "*.txt". A filter that does not end in ")" gives an empty string.
QString PatternsOf(const QString& nameFilter) {
    const qsizetype open = nameFilter.lastIndexOf(QLatin1Char('('));
    if (open < 0 || !nameFilter.endsWith(QLatin1Char(')'))) {
        return {};
    }
    return nameFilter.mid(open + 1, nameFilter.size() - open - 2);
}

// The extension a plain "*.ext" pattern names; empty for anything wilder.
QString PlainExtension(const QString& patterns) {
    if (!patterns.startsWith(QLatin1String("*."))) {
        return {};
    }
    const QString ext = patterns.mid(2);
    // A space separates several patterns, so "*.txt *.csv" names no single extension, and neither
    // does "*.*"; "*.tar.gz" gives "tar.gz".
    for (const QChar c : ext) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char(' ')) {
            return {};
        }
    }
    return ext;
}

} // namespace

// "Text|*.txt;*.csv" becomes "Text (*.txt *.csv)". An empty filter splits into one part and gives
// an empty list.
QStringList FilterToNameFilters(std::string_view filter) {
    const QStringList parts = ToQString(filter).split(QLatin1Char('|'));
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts.at(i);
        QString patterns = parts.at(i + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString suffix = QLatin1Char('(') + patterns + QLatin1Char(')');
        // Descriptions usually carry their pattern already; Qt reads it from the parentheses.
        result.append(description.endsWith(suffix) ? description
                                                   : description + QLatin1Char(' ') + suffix);
    }
    return result;
}

TFileDialog::TFileDialog(QObject* owner, const char* name, bool save)
    : QObject(owner), FSave(save) {
    setObjectName(QString::fromLatin1(name));
}

// The text accessors serve the Q_PROPERTY declarations; FFileName itself stays a path, and the
// filter and extension stay std::string.
QString TFileDialog::FileNameQ() const {
    return PathToQString(FFileName);
}
void TFileDialog::SetFileNameQ(const QString& text) {
    FFileName = PathOfQString(text);
}
QString TFileDialog::FilterQ() const {
    return ToQString(FFilter);
}
void TFileDialog::SetFilterQ(const QString& text) {
    FFilter = FromQString(text);
}
QString TFileDialog::DefaultExtQ() const {
    return ToQString(FDefaultExt);
}
void TFileDialog::SetDefaultExtQ(const QString& text) {
    FDefaultExt = FromQString(text);
}

// A cancel returns before FFileName is touched, so the earlier name stays for the next run.
bool TFileDialog::Execute() {
    if (TTestResponder* responder = InstalledTestResponder()) {
        TQuestion question;
        question.Kind = FSave ? TQuestionKind::SaveDialog : TQuestionKind::OpenDialog;
        question.FileNames = {FFileName};
        question.Filter = FFilter;
        question.DefaultExt = FDefaultExt;
        question.Options = FOptions;
        std::optional<std::filesystem::path> chosen =
            responder->AnswerFileDialog(std::move(question));
        if (!chosen) {
            return false;
        }
        FFileName = std::move(*chosen);
        AddChosenExtension();
        return true;
    }
    if (!ExecuteReal()) {
        return false;
    }
    AddChosenExtension();
    return true;
}

// With "Text|*.txt|All|*.*", index 1 gives "txt"; index 2 has no plain extension and gives
// FDefaultExt, as does an index outside the list.
QString TFileDialog::ChosenExtension() const {
    const QStringList nameFilters = FilterToNameFilters(FFilter);
    const qsizetype index = FFilterIndex - 1;
    QString ext;
    if (index >= 0 && index < nameFilters.size()) {
        ext = PlainExtension(PatternsOf(nameFilters.at(index)));
    }
    return ext.isEmpty() ? ToQString(FDefaultExt) : ext;
}

// As on Windows, a name saved without extension takes the chosen type's extension, falling back
// to the default extension for a type that names none. Qt's own dialog does the same, but not
// every platform dialog does.
void TFileDialog::AddChosenExtension() {
    if (!FSave) {
        return;
    }
    // The name's own bytes are looked at, not Qt's reading of them, which may not come back.
    const std::filesystem::path name = FFileName.filename();
    const QString ext = ChosenExtension();
    // A dot anywhere in the name counts as an extension: "notes" becomes "notes.txt", "notes.v2"
    // stays. This also keeps a suffix the dialog has already added from being added twice.
    if (name.empty() || PathToQString(name).contains(QLatin1Char('.')) || ext.isEmpty()) {
        return;
    }
    // += appends to the last name; /= would add a directory separator.
    FFileName += PathOfQString(QLatin1Char('.') + ext).native();
}

bool TFileDialog::ExecuteReal() {
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(FSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(!FSave && (FOptions & ofFileMustExist) != 0 ? QFileDialog::ExistingFile
                                                                   : QFileDialog::AnyFile);
    // Qt's option is the reverse of ours: without ofOverwritePrompt the question is switched off.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, (FOptions & ofOverwritePrompt) == 0);
    dialog.setSizeGripEnabled((FOptions & ofEnableSizing) != 0);
    const QStringList nameFilters = FilterToNameFilters(FFilter);
    dialog.setNameFilters(nameFilters);
    const qsizetype index = FFilterIndex - 1;
    const QString suffix = ToQString(FDefaultExt);
    dialog.setDefaultSuffix(suffix);
    // The default suffix must follow the filter while the dialog is open, or a name typed after a
    // change of type would get the old extension.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, suffix](const QString& nameFilter) {
                         const QString ext = PlainExtension(PatternsOf(nameFilter));
                         dialog.setDefaultSuffix(ext.isEmpty() ? suffix : ext);
                     });
    // The signal reports the user's choices, so the suffix for the starting filter is set here by
    // hand.
    if (index >= 0 && index < nameFilters.size()) {
        dialog.selectNameFilter(nameFilters.at(index));
        const QString ext = PlainExtension(PatternsOf(nameFilters.at(index)));
        dialog.setDefaultSuffix(ext.isEmpty() ? suffix : ext);
    }
    if (!FFileName.empty()) {
        const QFileInfo info(PathToQString(FFileName));
        dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return false;
    }
    FFileName = PathOfQString(dialog.selectedFiles().constFirst());
    // Back to counting from 1. Of two identical filters the first is found; when none matches, the
    // earlier index stays.
    const QStringList filters = dialog.nameFilters();
    const qsizetype chosen = filters.indexOf(dialog.selectedNameFilter());
    if (chosen >= 0) {
        FFilterIndex = static_cast<int>(chosen) + 1;
    }
    return true;
}
