#include "app/form1.h"

#include "app/generate_run.h"
#include "app/message_helpers.h"
#include "app/site_table.h"
#include "app/window_state.h"
#include "app/zt_utility.h"
#include "docs/file_damage.h"
#include "docs/template_file.h"
#include "platform/app_folders.h"
#include "platform/clock.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "settings/ini_file.h"
#include "ui/controls.h"
#include "ui/desktop.h"
#include "ui/editor.h"
#include "ui/list_view.h"
#include "ui/message_boxes.h"
#include "ui/spin_edit.h"
#include "ui/toolbar.h"

#include <utility>

#ifndef QUASTOR_VERSION
#error "the build passes the project's version as QUASTOR_VERSION"
#endif

TForm1::TForm1(QWidget* parent) : TForm("Form1", parent) {
    BuildLayout();
    WireEvents();
    FormCreate(this);
}

TForm1::~TForm1() {
    FormDestroy(this);
}

void TForm1::WireEvents() {
    for (TEditor* input : {edSiteList, edLinkTemplate, edPageTemplate}) {
        input->OnChange = [this](TEditor* sender) { edSiteListChange(sender); };
    }
    lvSiteList->OnData = [this](TListView* sender, int row, TListItem& item) {
        lvSiteListData(sender, row, item);
    };
    lvSiteList->OnSelectItem = [this](TListView* sender, int row, bool selected) {
        lvSiteListSelectItem(sender, row, selected);
    };
    connect(tbTombola, &QToolButton::clicked, this, [this] { tbTombolaClick(tbTombola); });
    connect(tbCopyTombola, &QToolButton::clicked, this,
            [this] { tbCopyTombolaClick(tbCopyTombola); });
    connect(tbAbout, &QToolButton::clicked, this, [this] { tbAboutClick(tbAbout); });
    const std::pair<TToolButton*, void (TForm1::*)(QObject*)> commands[] = {
        {tbDispLinkTemp, &TForm1::tbDispLinkTempClick},
        {tbAddLinkTemp, &TForm1::tbAddLinkTempClick},
        {tbDelLinkTemp, &TForm1::tbDelLinkTempClick},
        {tbDispPageTemp, &TForm1::tbDispPageTempClick},
        {tbAddPageTemp, &TForm1::tbAddPageTempClick},
        {tbDelPageTemp, &TForm1::tbDelPageTempClick},
        {tbOpenFile, &TForm1::tbOpenFileClick},
        {tbVQKSave, &TForm1::tbVQKSaveClick},
        {tbVQKSaveAs, &TForm1::tbVQKSaveAsClick},
    };
    for (const auto& [button, handler] : commands) {
        connect(button, &QToolButton::clicked, this,
                [this, button, handler] { (this->*handler)(button); });
    }
    connect(cbLinkTempNames, &QComboBox::activated, this,
            [this] { cbLinkTempNamesSelect(cbLinkTempNames); });
    connect(cbPageTempNames, &QComboBox::activated, this,
            [this] { cbPageTempNamesSelect(cbPageTempNames); });
    OnDropFiles = [this](const std::vector<std::filesystem::path>& fileNames) {
        WMDropFiles(fileNames);
    };
    WireDocumentEvents();
    BuildShortcuts();
    BuildRecentMenu();
    BuildRunDisplay();
}

void TForm1::FormCreate(QObject* /*sender*/) {
    SetupListColumns(
        *lvSiteList,
        Sjis("No:40 サイト名:120 サイトURL:120 サイト説明:200 書き出しフォルダ名:200"));
    SyncListCount(*lvSiteList, *edSiteList);
    FUtility = std::make_unique<TZTUtility>();
    FIniFile = std::make_unique<TZTIniFile>();
    FLinkSources = std::make_unique<TLinkStore>();
    FLinkTemplates = std::make_unique<TLightStrings>("=");
    FPageTemplates = std::make_unique<TLightStrings>("=");
    FSoftData = std::make_unique<TLightStrings>("=");
    SetAcceptDropFiles(true);
}

void TForm1::Startup() {
    FRandom.Seed(TXoshiroRandom::FreshSeed());
    FUtility->SetupEditors();
    ShowFirstPages();
    FIniFile->RegisterProperty(lvSiteList, "height", skPlain, "");
    FIniFile->RegisterProperty(Panel1, "height", skPlain, "");
    FIniFile->RegisterProperty(seLinkCounts, "value", skPlain, "");
    FIniFile->RegisterProperty(seLinkPages, "value", skPlain, "");
    FIniFile->RegisterProperty(edFileName, "text", skPlain, "");
    OfferSafetyFile(SettingsFileName());
    FIniFile->Load();
    TellSettingsFileProblem();
    FIniFile->RestoreWindow(*this, false);
    // Set before the first show, the state takes effect when the window appears, over the
    // normal rectangle just restored.
    if (LoadWindowMaximized(WindowStateFileName())) {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    FRunningFolder = DefaultRunningFolder();
    LoadTemplateLibrary();
    FRecentFiles.Load();
    // What start-up put into the controls is the untitled document, not an edit of it.
    edSiteList->SetModified(false);
    FDocument.Reset("", ShownSettings());
    UpdateCaption();
}

void TForm1::TellSettingsFileProblem() {
    const TFileRead& problem = FIniFile->LoadProblem();
    const std::filesystem::path& fileName = FIniFile->FileName();
    const std::string name(1, FileNameMark);
    if (problem.State == TReadState::Unreadable) {
        ShowErrorBox(FileReadMessage(Sjis("設定ファイル"), name, problem) +
                         Sjis("\r\n\r\nこのファイルは、終了するときにも上書きしません。"),
                     {fileName});
    } else if (problem.State == TReadState::Damaged && !FIniFile->Kept()) {
        ShowErrorBox(Sjis("設定ファイルが壊れていたため、次の名前に移して残しました。\r\n") + name +
                         Sjis("\r\n→ ") + name + "\r\n" + DamageText(problem) +
                         Sjis("\r\n\r\n設定は最初の値で始めます。終了するときに、"
                              "新しい設定ファイルを保存します。"),
                     {fileName, FIniFile->BackupName()});
    } else if (problem.State == TReadState::Damaged) {
        ShowErrorBox(Sjis("設定ファイルが壊れています。別の名前に移せなかったため、このファイルには"
                          "終了するときにも書き込みません。\r\n") +
                         name + "\r\n" + DamageText(problem),
                     {fileName});
    }
}

void TForm1::CloseQuery(bool& canClose) {
    FormCloseQuery(this, canClose);
}

void TForm1::FormCloseQuery(QObject* /*sender*/, bool& canClose) {
    // Unsaved work is asked about first: a cancelled close must not have cost anything, a
    // run going on included.
    const bool keepOpen = !QuerySaveChanges(true, true);
    // Written at every close attempt; a failed write is not worth keeping the window open.
    FIniFile->StoreWindow(*this);
    SaveWindowMaximized(WindowStateFileName(), isMaximized());
    const bool settingsSaved = FIniFile->Save();
    const bool templatesSaved = SaveTemplateLibrary();
    if (keepOpen) {
        canClose = false;
        return;
    }
    // Settings that would not read back as they are were refused, not lost in silence: the
    // user learns which value kept the old file.
    if (!settingsSaved) {
        const std::string refusal = FIniFile->SaveRefusal();
        if (!refusal.empty()) {
            ShowErrorBox(refusal);
        }
    }
    if (!templatesSaved && FTemplateFileKept) {
        ShowErrorBox(Sjis("テンプレートファイルを読み込めなかったため、上書きしませんでした。"
                          "\r\nこの実行で追加したテンプレートは保存されていません。"));
    } else if (!templatesSaved && FTemplateFileUnreadAtClose) {
        ShowErrorBox(
            Sjis("テンプレートファイルを最後まで読み込めなかったため、上書きしませんでした。"
                 "\r\nこの実行で変更したテンプレートは保存されていません。\r\n") +
                FileNameMark,
            {TemplateFilePath()});
    } else if (!templatesSaved) {
        // A library that would not read back is refused without a system reason: say which
        // template holds what, or the question below would be all the user learns.
        const std::string refusal = TemplateFileRefusal(*FLinkTemplates, *FPageTemplates);
        if (!refusal.empty()) {
            ShowErrorBox(refusal);
        }
    }
    // Only the user can decide to lose this run's template changes.
    if (!templatesSaved &&
        ConfirmDeclined(Sjis("テンプレート保存に失敗しました。このまま終了しますか？"))) {
        canClose = false;
        return;
    }
    // A run cannot outlive its window; it ends after the pages already handed to its writers,
    // so every page on the disk is whole.
    if (FRun) {
        FRun->StopAndWait();
        EndRun();
    }
}

void TForm1::FormDestroy(QObject* /*sender*/) {
    FUtility.reset();
    FIniFile.reset();
    FLinkSources.reset();
    FLinkTemplates.reset();
    FPageTemplates.reset();
    FSoftData.reset();
}

void TForm1::AddLog(std::string_view message) {
    AddLogStamped(message.empty() ? std::string() : FormatLogStamp(LocalNow()), message);
}

void TForm1::AddLogStamped(std::string_view stamp, std::string_view message) {
    std::string line;
    if (!message.empty()) {
        line.append("[").append(stamp).append("] : ").append(message);
    }
    if (FLogBatchDepth == 0) {
        edLogs->AppendLine(line);
        return;
    }
    if (FLogBufferHasLines) {
        FLogBuffer += "\r\n";
    }
    FLogBuffer += line;
    FLogBufferHasLines = true;
}

void TForm1::BeginLogBatch() {
    ++FLogBatchDepth;
}

void TForm1::EndLogBatch() {
    if (FLogBatchDepth > 0 && --FLogBatchDepth == 0) {
        FlushLog();
    }
}

void TForm1::FlushLog() {
    if (!FLogBufferHasLines) {
        return;
    }
    edLogs->AppendLine(FLogBuffer);
    FLogBuffer.clear();
    FLogBufferHasLines = false;
}

void TForm1::tbCopyTombolaClick(QObject* /*sender*/) {
    ClipboardSetText(edLinkHTML->Text());
    edLinkHTML->selectAll();
}

void TForm1::tbAboutClick(QObject* /*sender*/) {
    // The version tells a user which release a report or a question is about.
    ShowPlainBox(Application().Title() + Sjis("\r\nバージョン ") + QUASTOR_VERSION +
                 Sjis("\r\n\r\nサイト同士をつなぐリンク集のページを、"
                      "サイトリストとテンプレートからまとめて作成します。"));
}

void TForm1::lvSiteListData(TListView* /*sender*/, int row, TListItem& item) {
    FillSiteItem(edSiteList->Lines(row), row, FRunningFolder, item);
}

void TForm1::edSiteListChange(TEditor* /*sender*/) {
    lvSiteList->SetItemCount(edSiteList->LineCount());
    UpdateCaption();
}

void ShowFirstPages() {
    for (TForm* form : Application().Forms()) {
        for (TPageControl* pages : form->findChildren<TPageControl*>()) {
            pages->setCurrentIndex(0);
        }
    }
}
