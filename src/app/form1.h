#pragma once

#include "app/document.h"
#include "app/recent_files.h"
#include "docs/template_merge.h"
#include "generate/link_store.h"
#include "generate/random.h"
#include "text/light_strings.h"
#include "ui/application.h"

#include <QString>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QLabel;
class QProgressBar;
class QShortcut;
class QTimer;
class TCheckBox;
class TGenerateRun;
class TComboBox;
class TEdit;
class TEditor;
class TImageList;
class TLabel;
class TListView;
class TOpenDialog;
class TPageControl;
class TPanel;
class TSaveDialog;
class TSpinEdit;
class TSplitter;
class TStatusBar;
class TTabSheet;
class TToolBar;
class TToolButton;
class TZTIniFile;
class TZTUtility;
struct TFileRead;
struct TListItem;
struct TSetFile;
struct TTemplateKind;

// The main window. It owns the controls and the fields the system names; its handlers read
// their controls, call the feature code and write back.
class TForm1 : public TForm {
    Q_OBJECT
public:
    // Builds the layout, wires the events and runs FormCreate.
    explicit TForm1(QWidget* parent = nullptr);
    // Runs FormDestroy before the controls go.
    ~TForm1() override;
    Q_DISABLE_COPY_MOVE(TForm1)

    void FormCreate(QObject* sender);
    // Once, after creation and before the window is first shown.
    void Startup();
    void FormCloseQuery(QObject* sender, bool& canClose);
    void FormDestroy(QObject* sender);

    // Appends "[yyyy/mm/dd hh:mm:ss] : message" to the log, or an empty line for an empty
    // message. Between BeginLogBatch and EndLogBatch the lines are gathered and reach the log
    // in one editor operation, so a run that logs every file stays fast.
    void AddLog(std::string_view message);
    // The same with a time stamp already made, for many lines of the same moment.
    void AddLogStamped(std::string_view stamp, std::string_view message);
    void BeginLogBatch();
    void EndLogBatch();

    void tbCopyTombolaClick(QObject* sender);
    void tbAboutClick(QObject* sender);
    void tbTombolaClick(QObject* sender);
    void lvSiteListData(TListView* sender, int row, TListItem& item);
    void lvSiteListSelectItem(TListView* sender, int row, bool selected);
    void edSiteListChange(TEditor* sender);

    void tbDispLinkTempClick(QObject* sender);
    void tbAddLinkTempClick(QObject* sender);
    void tbDelLinkTempClick(QObject* sender);
    void tbDispPageTempClick(QObject* sender);
    void tbAddPageTempClick(QObject* sender);
    void tbDelPageTempClick(QObject* sender);
    // A name chosen from a template drop-down list is shown at once, as the display command
    // would; declined, the list shows the name of the template still in the editor.
    void cbLinkTempNamesSelect(QObject* sender);
    void cbPageTempNamesSelect(QObject* sender);
    // Fills both libraries from the template file and shows the first template of each kind.
    void LoadTemplateLibrary();
    // Writes this window's template changes into the template file as it is now, asking about
    // a template another window changed too; false when that failed. A template file that
    // could not be read whole is never written over: false then when the libraries hold
    // anything.
    bool SaveTemplateLibrary();

    // Applies a set file to the controls, or tells that it is none (then false).
    bool LoadSetFile(const std::filesystem::path& fileName);
    // Writes the window's state as a set file; false when that failed (no message).
    bool SaveSetFile(const std::filesystem::path& fileName);
    void tbOpenFileClick(QObject* sender);
    void tbVQKSaveClick(QObject* sender);
    void tbVQKSaveAsClick(QObject* sender);
    // Files dropped on the window, all of one drop.
    void WMDropFiles(const std::vector<std::filesystem::path>& fileNames);

    // The current document: the file last opened or saved, and whether the window still shows
    // it as stored (the title says both).
    const TDocument& Document() const { return FDocument; }
    bool IsDocumentModified() const;
    // Save and save as, true once the file is written; a cancelled dialog or a failed write
    // (already told to the user) gives false and leaves the document what it was.
    bool SaveDocument();
    bool SaveDocumentAs();
    // Opens a file by the rules of the open command, after asking about unsaved changes.
    void OpenRecentFile(const std::filesystem::path& fileName);
    TRecentFiles& RecentFiles() { return FRecentFiles; }
    // Fills the open button's menu from the recent files; run each time it opens.
    void RebuildRecentMenu();

    // Runs the generation to its end before it returns (the window's texts as they are now).
    void GenerateAll();
    // Starts the generation on a thread of its own and returns; the window stays alive, shows
    // progress and logs as the run goes. The run works on copies of the texts.
    void StartGenerateAll();
    bool IsRunning() const { return FRun != nullptr; }
    // Asks the run to end after the page it is writing.
    void StopGenerateAll();
    std::string BuildPage(std::string_view linkTemplate, std::string_view pageTemplate,
                          std::string_view candidateText);

    const std::string& RunningFolder() const { return FRunningFolder; }
    TLinkStore* LinkSources() const { return FLinkSources.get(); }
    TLightStrings* LinkTemplates() const { return FLinkTemplates.get(); }
    TLightStrings* PageTemplates() const { return FPageTemplates.get(); }
    const std::string& LinkTempName() const { return FLinkTempName; }
    const std::string& PageTempName() const { return FPageTempName; }
    TXoshiroRandom& Random() { return FRandom; }

    TImageList* ImageList1 = nullptr;
    TToolBar* ToolBar1 = nullptr;
    TToolButton* tbOpenFile = nullptr;
    TToolButton* tbVQKSave = nullptr;
    TToolButton* tbVQKSaveAs = nullptr;
    TLabel* Label2 = nullptr;
    TSpinEdit* seLinkCounts = nullptr;
    TLabel* Label3 = nullptr;
    TSpinEdit* seLinkPages = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* edFileName = nullptr;
    TToolButton* tbTombola = nullptr;
    TToolButton* tbCopyTombola = nullptr;
    TCheckBox* cbMemoryMode = nullptr;
    TToolButton* tbAbout = nullptr;
    TPageControl* PageControl1 = nullptr;
    TTabSheet* TabSheet1 = nullptr;
    TEditor* edSiteList = nullptr;
    TTabSheet* TabSheet3 = nullptr;
    TToolBar* ToolBar2 = nullptr;
    TComboBox* cbLinkTempNames = nullptr;
    TToolButton* tbDispLinkTemp = nullptr;
    TToolButton* tbAddLinkTemp = nullptr;
    TToolButton* tbDelLinkTemp = nullptr;
    TEditor* edLinkTemplate = nullptr;
    TSplitter* Splitter2 = nullptr;
    TPanel* Panel1 = nullptr;
    TToolBar* ToolBar3 = nullptr;
    TComboBox* cbPageTempNames = nullptr;
    TToolButton* tbDispPageTemp = nullptr;
    TToolButton* tbAddPageTemp = nullptr;
    TToolButton* tbDelPageTemp = nullptr;
    TEditor* edPageTemplate = nullptr;
    TTabSheet* tsLinkSource = nullptr;
    TListView* lvSiteList = nullptr;
    TSplitter* Splitter1 = nullptr;
    TEditor* edLinkHTML = nullptr;
    TTabSheet* TabSheet2 = nullptr;
    TEditor* edLogs = nullptr;
    TStatusBar* StatusBar1 = nullptr;
    TOpenDialog* OpenDialog1 = nullptr;
    TSaveDialog* SaveDialog1 = nullptr;

protected:
    void CloseQuery(bool& canClose) override;

private:
    void BuildLayout();
    void BuildToolBar1();
    void BuildTemplatePage();
    void BuildLinkSourcePage();
    void WireEvents();
    void WireDocumentEvents();
    void BuildShortcuts();
    void BuildRecentMenu();
    // Asks before unsaved work would be lost: the document's, the template editors', or both,
    // as the caller puts them at stake. True when the caller may go on.
    bool QuerySaveChanges(bool documentAtStake, bool templatesAtStake);
    // The template editors that hold text the library does not keep.
    std::vector<TTemplateKind> UnsavedTemplates();
    // Loads a set file or plain list chosen by the user; on success it becomes the document.
    bool OpenDocumentFile(const std::filesystem::path& fileName);
    void DocumentOpened(const std::filesystem::path& fileName);
    void DocumentSaved(const std::filesystem::path& fileName);
    TDocumentSettings ShownSettings() const;
    void UpdateCaption();
    // Before a run: a stem that would leave the folders is refused; what the site-list check
    // finds (empty templates among it) is shown, and the user runs anyway or stops.
    bool ConfirmChecksForRun();
    void BuildRunDisplay();
    std::unique_ptr<TGenerateRun> NewRun();
    void SetRunning(bool running);
    // Brings the run's log lines and progress into the window.
    void ShowRunProgress();
    // Takes what the finished run made; true when pages failed.
    bool EndRun();
    void FlushLog();
    // A plain site list into or out of the site-list editor; a failure shows its reason.
    bool LoadSiteListFile(const std::filesystem::path& fileName);
    bool SaveSiteListFile(const std::filesystem::path& fileName);
    // A set file, or the error box with the refusal or the system's reason.
    bool SaveSetFileOrSayWhy(const std::filesystem::path& fileName);
    void ApplySetFile(const TSetFile& setFile);
    // A damaged set file: the box tells what is broken and what could be read, and on Yes that
    // opens as a new untitled document; the file never becomes the save target.
    void OfferDamagedSetFile(const std::filesystem::path& fileName, const TFileRead& read);
    // Each template the combo boxes name that the library lacks, "kind：name" per line, for
    // the kinds whose editor is empty when emptyOnly is set.
    std::string MissingTemplateLines(bool emptyOnly);
    // The box naming the templates the opened set file asks for that the library lacks.
    void TellMissingTemplates();
    // The box at start-up for a settings file that could not be read or was damaged.
    void TellSettingsFileProblem();
    void SetDamagedTemplateFileAside(const std::filesystem::path& fileName,
                                     const TFileRead& problem);
    TTemplateKind LinkTemplateKind();
    TTemplateKind PageTemplateKind();
    // Asks which version of a template both windows changed stays.
    static TClashChoice AskTemplateClash(const TTemplateKind& kind, const TTemplateClash& clash);
    void RememberTemplateBase();

    std::unique_ptr<TZTUtility> FUtility;
    std::unique_ptr<TZTIniFile> FIniFile;
    std::unique_ptr<TLinkStore> FLinkSources;
    std::unique_ptr<TLightStrings> FLinkTemplates;
    std::unique_ptr<TLightStrings> FPageTemplates;
    std::unique_ptr<TLightStrings> FSoftData;
    std::string FRunningFolder;
    std::string FLinkTempName;
    std::string FPageTempName;
    // The libraries as this window last read or wrote them: what a close compares with to
    // know which templates this window changed and another window's file must take.
    TLightStrings FLinkTemplatesBase{"="};
    TLightStrings FPageTemplatesBase{"="};
    // The template file could not be read, or damaged it could not be moved aside: a close
    // must not write over it.
    bool FTemplateFileKept = false;
    // The last close found the template file unreadable or damaged and left it alone.
    bool FTemplateFileUnreadAtClose = false;
    TXoshiroRandom FRandom;
    TDocument FDocument;
    std::unique_ptr<TGenerateRun> FRun;
    QTimer* FRunTimer = nullptr;
    QProgressBar* FRunProgress = nullptr;
    QLabel* FRunStatus = nullptr;
    QShortcut* FStopKey = nullptr;
    QString FTombolaHint;
    int FLastRunFailures = 0;
    std::chrono::steady_clock::time_point FRunStatusShown;
    // The plain list last opened was UTF-8 and is shown converted, so it is not as stored.
    bool FOpenedConverted = false;
    TRecentFiles FRecentFiles{RecentFilesFileName()};
    int FLogBatchDepth = 0;
    std::string FLogBuffer;
    bool FLogBufferHasLines = false;
};

// For every form of the application, every page control on it shows its first page.
void ShowFirstPages();
