/*
 * Keeps the window's title, the template page's caption and the recent file menu in step with the
 * document, and asks before unsaved work is lost. Change signals from the controls lead to
 * UpdateCaption, which compares the shown settings with those FDocument took at its last Reset.
 * DocumentOpened and DocumentSaved take them anew, so they must run once the controls show what
 * the file holds. QuerySaveChanges uses the same tests as the captions, so question and asterisks
 * agree.
 */
#include "app/form1.h"

#include "app/template_commands.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "ui/controls.h"
#include "ui/editor.h"
#include "ui/file_dialogs.h"
#include "ui/message_boxes.h"
#include "ui/qt_path.h"
#include "ui/qt_text.h"
#include "ui/spin_edit.h"
#include "ui/toolbar.h"

#include <QMenu>
#include <QTextDocument>

namespace {

constexpr int SavedNoteMilliseconds = 5000;

} // namespace

void TForm1::WireDocumentEvents() {
    // The state is compared afresh on every signal, so setting a count back to its saved value
    // takes the asterisk away again.
    const auto update = [this] { UpdateCaption(); };
    connect(seLinkCounts, &TSpinEdit::Changed, this, update);
    connect(seLinkPages, &TSpinEdit::Changed, this, update);
    connect(edFileName, &QLineEdit::textChanged, this, update);
    connect(cbMemoryMode, &QCheckBox::toggled, this, update);
    connect(cbLinkTempNames, &QComboBox::editTextChanged, this, update);
    connect(cbPageTempNames, &QComboBox::editTextChanged, this, update);
    // An undo back to the saved text tells the document so only after the text has changed.
    for (TEditor* input : {edSiteList, edLinkTemplate, edPageTemplate}) {
        connect(input->document(), &QTextDocument::modificationChanged, this, update);
    }
}

TDocumentSettings TForm1::ShownSettings() const {
    // The values go into TDocumentSettings by position, so their order must follow its fields; two
    // swapped counts would still compile.
    return {seLinkCounts->Value(),   seLinkPages->Value(),    edFileName->Text(),
            cbMemoryMode->Checked(), cbLinkTempNames->Text(), cbPageTempNames->Text()};
}

bool TForm1::IsDocumentModified() const {
    return FDocument.IsModified(edSiteList->ChangedSinceSaved(), ShownSettings());
}

void TForm1::UpdateCaption() {
    SetCaption(FDocument.Caption(IsDocumentModified(), Sjis("Vellumo - Quastor 4号")),
               FDocument.DisplayFileNames());
    // Template edits are not the document's, so the title does not carry them; their page does.
    std::string page = UnsavedTemplates().empty() ? std::string() : std::string("*");
    page += Sjis("テンプレート");
    TabSheet3->SetCaption(page);
}

void TForm1::DocumentOpened(const std::filesystem::path& fileName) {
    OpenDialog1->SetFileName(fileName);
    SaveDialog1->SetFileName(fileName);
    edSiteList->SetModified(false);
    // Read back from the controls, not from the file, so a value that a control adjusted while
    // loading does not count as an edit. It must come before UpdateCaption, which compares with
    // it.
    FDocument.Reset(fileName, ShownSettings());
    FRecentFiles.Add(fileName);
    UpdateCaption();
}

void TForm1::DocumentSaved(const std::filesystem::path& fileName) {
    edSiteList->SetModified(false);
    FDocument.Reset(fileName, ShownSettings());
    FRecentFiles.Add(fileName);
    UpdateCaption();
    StatusBar1->ShowMessage(Sjis("保存しました：") + FileNameMark, SavedNoteMilliseconds,
                            {fileName.filename()});
}

std::vector<TTemplateKind> TForm1::UnsavedTemplates() {
    std::vector<TTemplateKind> kinds;
    // The loop variable is a copy, so moving it into the result leaves the list's own elements
    // alone.
    for (TTemplateKind kind : {LinkTemplateKind(), PageTemplateKind()}) {
        if (HasUnsavedTemplate(kind)) {
            kinds.push_back(std::move(kind));
        }
    }
    return kinds;
}

bool TForm1::QuerySaveChanges(bool documentAtStake, bool templatesAtStake) {
    const bool document = documentAtStake && IsDocumentModified();
    const std::vector<TTemplateKind> templates =
        templatesAtStake ? UnsavedTemplates() : std::vector<TTemplateKind>();
    if (!document && templates.empty()) {
        return true;
    }
    std::string question;
    if (templates.empty()) {
        question = Sjis("「") + FDocument.DisplayName() + Sjis("」は変更されています。");
    } else {
        // The user has to know what a "save" will keep, and what "don't save" will lose.
        question = Sjis("次の変更は保存されていません。\r\n");
        if (document) {
            question += Sjis("\r\n・「") + FDocument.DisplayName() + Sjis("」");
        }
        for (const TTemplateKind& kind : templates) {
            question += Sjis("\r\n・") + UnsavedTemplateTitle(kind);
        }
    }
    question += Sjis("\r\n\r\n変更内容を保存しますか？");
    // The document is named at most once, so its name is the only one the question carries.
    switch (ShowSaveChangesBox(question, document ? FDocument.DisplayFileNames() : TFileNames())) {
    case TModalResult::Yes:
        // Templates go first, and the first one not stored ends the whole save: those stored
        // before it stay stored, the document is not written, and the caller must not go on.
        for (const TTemplateKind& kind : templates) {
            if (!StoreUnsavedTemplate(kind)) {
                return false;
            }
        }
        // Without a document at stake SaveDocument does not run, so the template page's caption is
        // brought up to date here.
        UpdateCaption();
        return !document || SaveDocument();
    case TModalResult::No:
        return true;
    default:
        return false;
    }
}

void TForm1::BuildRecentMenu() {
    auto* menu = new QMenu(tbOpenFile);
    menu->setObjectName(QStringLiteral("RecentFilesMenu"));
    tbOpenFile->setMenu(menu);
    // Held down or right-clicked, the button offers the recent files; a split button would need
    // room that the designed tool bar does not have.
    tbOpenFile->setPopupMode(QToolButton::DelayedPopup);
    tbOpenFile->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tbOpenFile, &QWidget::customContextMenuRequested, this,
            [this] { tbOpenFile->showMenu(); });
    tbOpenFile->setToolTip(tbOpenFile->toolTip() +
                           ToQString(Sjis("\n長押しか右クリックで最近使ったファイル")));
    connect(menu, &QMenu::aboutToShow, this, [this] { RebuildRecentMenu(); });
}

void TForm1::RebuildRecentMenu() {
    QMenu* menu = tbOpenFile->menu();
    // Clearing deletes the actions the menu owns and their connections, so opening it repeatedly
    // piles up neither entries nor handlers.
    menu->clear();
    const std::vector<std::filesystem::path>& items = FRecentFiles.Items();
    if (items.empty()) {
        menu->addAction(ToQString(Sjis("（最近使ったファイルはありません）")))->setEnabled(false);
    }
    int number = 0;
    for (const std::filesystem::path& item : items) {
        ++number;
        QString text = PathToQString(item);
        // A single ampersand in a menu text marks the access key; doubled it is shown, so
        // "a&b.txt" goes in as "a&&b.txt".
        text.replace(QLatin1Char('&'), QLatin1String("&&"));
        // The path is put in last, so a "%1" within a file name is not taken for a placeholder.
        // The first entry starts with "&1", which makes 1 its access key.
        QAction* action = menu->addAction(QStringLiteral("&%1 %2").arg(number).arg(text));
        // A file moved away stays listed, so the user sees why it cannot be opened.
        action->setEnabled(FileExists(item));
        // The path is captured by value: the handler runs after this loop, and opening a file adds
        // to the list that a reference would point into.
        connect(action, &QAction::triggered, this, [this, item] { OpenRecentFile(item); });
    }
    menu->addSeparator();
    QAction* clear = menu->addAction(ToQString(Sjis("一覧を消去")));
    clear->setEnabled(!items.empty());
    connect(clear, &QAction::triggered, this, [this] { FRecentFiles.Clear(); });
}
