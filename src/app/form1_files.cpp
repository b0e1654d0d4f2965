#include "app/form1.h"

#include "app/message_helpers.h"
#include "app/site_files.h"
#include "app/template_commands.h"
#include "docs/file_damage.h"
#include "docs/set_file.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "text/light_strings.h"
#include "text/utf8_input.h"
#include "ui/controls.h"
#include "ui/desktop.h"
#include "ui/editor.h"
#include "ui/file_dialogs.h"
#include "ui/message_boxes.h"
#include "ui/spin_edit.h"
#include "ui/toolbar.h"

#include <cerrno>

namespace {

TSetFile SetFileOfWindow(const TForm1& form) {
    TSetFile setFile;
    setFile.SiteList = form.edSiteList->Text();
    setFile.LinkCounts = form.seLinkCounts->Value();
    setFile.PageCounts = form.seLinkPages->Value();
    setFile.LinkFileName = form.edFileName->Text();
    setFile.MemoryMode = form.cbMemoryMode->Checked();
    setFile.LinkTempName = form.cbLinkTempNames->Text();
    setFile.PageTempName = form.cbPageTempNames->Text();
    return setFile;
}

} // namespace

bool TForm1::LoadSetFile(const std::filesystem::path& fileName) {
    TSetFile setFile;
    const TFileRead read = ReadSetFile(fileName, setFile, FSoftData.get());
    switch (read.State) {
    case TReadState::Whole:
        break;
    case TReadState::OtherKey:
        return ShowErrorUnless(Sjis("ファイル形式が異なります\r\n") + FileNameMark, false,
                               {fileName});
    case TReadState::Damaged:
        OfferDamagedSetFile(fileName, read);
        return false;
    case TReadState::Missing:
    case TReadState::Unreadable:
        ShowErrorBox(FileReadMessage(Sjis("セットファイル"), std::string(1, FileNameMark), read),
                     {fileName});
        return false;
    }
    ApplySetFile(setFile);
    TellMissingTemplates();
    return true;
}

void TForm1::ApplySetFile(const TSetFile& setFile) {
    edSiteList->SetText(setFile.SiteList);
    seLinkCounts->SetValue(setFile.LinkCounts);
    seLinkPages->SetValue(setFile.PageCounts);
    edFileName->SetText(setFile.LinkFileName);
    cbMemoryMode->SetChecked(setFile.MemoryMode);
    FillTemplateEditor(LinkTemplateKind(), setFile.LinkTempName);
    FillTemplateEditor(PageTemplateKind(), setFile.PageTempName);
}

void TForm1::OfferDamagedSetFile(const std::filesystem::path& fileName, const TFileRead& read) {
    TSetFileSalvage salvage = SalvageSetFile(fileName);
    // The file changed between the two reads; the first read's damage is the one told.
    if (salvage.Read.State != TReadState::Damaged) {
        salvage.Read = read;
    }
    if (ConfirmDeclined(DamagedSetFileQuestion(salvage), false, true, false, {fileName})) {
        return;
    }
    // Settings the file no longer holds keep what the window shows, rather than defaults
    // that would blank the template names.
    TSetFile setFile = SetFileOfWindow(*this);
    setFile.SiteList = salvage.SiteList;
    TLightStrings settings("=");
    settings.SetText(salvage.Settings);
    ApplyHeldSettings(settings, setFile);
    ApplySetFile(setFile);
    // A new document: a save asks for a name, so the damaged file is only replaced when the
    // user picks it.
    SaveDialog1->SetFileName("");
    FDocument.Reset("", ShownSettings());
    edSiteList->SetModified(true);
    UpdateCaption();
    TellMissingTemplates();
}

std::string TForm1::MissingTemplateLines(bool emptyOnly) {
    std::string lines;
    for (const TTemplateKind& kind : {LinkTemplateKind(), PageTemplateKind()}) {
        const std::string name = MissingTemplateName(kind);
        if (!name.empty() && (!emptyOnly || kind.Editor->Text().empty())) {
            lines += kind.KindName + Sjis("：") + name + "\r\n";
        }
    }
    return lines;
}

void TForm1::TellMissingTemplates() {
    const std::string lines = MissingTemplateLines(false);
    ShowErrorUnless(MissingTemplatesMessage(lines), lines.empty());
}

bool TForm1::SaveSetFile(const std::filesystem::path& fileName) {
    return WriteSetFile(fileName, SetFileOfWindow(*this), FSoftData.get());
}

bool TForm1::SaveSetFileOrSayWhy(const std::filesystem::path& fileName) {
    if (SaveSetFile(fileName)) {
        return true;
    }
    const int reason = errno;
    return ShowErrorUnless(SetFileSaveFailedMessage(SetFileRefusal(SetFileOfWindow(*this)), reason),
                           false, {fileName});
}

bool TForm1::LoadSiteListFile(const std::filesystem::path& fileName) {
    std::string bytes;
    if (!ReadWholeFile(fileName, bytes)) {
        ShowErrorBox(OpenFailedMessage(errno), {fileName});
        return false;
    }
    const TTextInput input = DecodeTextInput(std::move(bytes), TInputEncoding::Auto);
    edSiteList->SetText(input.Text);
    FOpenedConverted = input.Converted;
    if (input.Converted) {
        ShowPlainBox(Utf8ConvertedMessage(input.LossyLines));
    }
    return true;
}

bool TForm1::SaveSiteListFile(const std::filesystem::path& fileName) {
    if (!WriteWholeFileAtomic(fileName, edSiteList->Text())) {
        ShowErrorBox(SaveFailedMessage(errno), {fileName});
        return false;
    }
    return true;
}

bool TForm1::OpenDocumentFile(const std::filesystem::path& fileName) {
    OfferSafetyFile(fileName);
    FOpenedConverted = false;
    const bool loaded =
        IsSetFileName(fileName) ? LoadSetFile(fileName) : LoadSiteListFile(fileName);
    // A refused file never becomes the save target: a save would replace it with the list
    // the window still shows.
    if (loaded) {
        DocumentOpened(fileName);
    }
    // Saved again, the file would be CP932: the text on screen is not what the file holds.
    if (loaded && FOpenedConverted) {
        edSiteList->SetModified(true);
        UpdateCaption();
    }
    return loaded;
}

void TForm1::tbOpenFileClick(QObject* /*sender*/) {
    if (!QuerySaveChanges(true, false) || !OpenDialog1->Execute()) {
        return;
    }
    // Only a set file replaces the template editors, and which file it is shows only now.
    if (IsSetFileName(OpenDialog1->FileName()) && !QuerySaveChanges(false, true)) {
        return;
    }
    if (OpenDocumentFile(OpenDialog1->FileName())) {
        PageControl1->SetActivePage(TabSheet1);
    }
}

void TForm1::OpenRecentFile(const std::filesystem::path& fileName) {
    if (!QuerySaveChanges(true, IsSetFileName(fileName))) {
        return;
    }
    if (OpenDocumentFile(fileName)) {
        PageControl1->SetActivePage(TabSheet1);
    }
}

bool TForm1::SaveDocument() {
    const std::filesystem::path fileName = SaveDialog1->FileName();
    if (fileName.empty()) {
        return SaveDocumentAs();
    }
    const bool saved =
        IsSetFileName(fileName) ? SaveSetFileOrSayWhy(fileName) : SaveSiteListFile(fileName);
    if (saved) {
        DocumentSaved(fileName);
    }
    return saved;
}

bool TForm1::SaveDocumentAs() {
    const std::filesystem::path before = SaveDialog1->FileName();
    // A confirmed dialog always holds a name, so the save below never comes back here.
    if (!SaveDialog1->Execute() || SaveDialog1->FileName().empty()) {
        return false;
    }
    if (SaveDocument()) {
        return true;
    }
    // The window still shows the document it showed before, so a save goes there again.
    SaveDialog1->SetFileName(before);
    return false;
}

void TForm1::tbVQKSaveClick(QObject* /*sender*/) {
    SaveDocument();
}

void TForm1::tbVQKSaveAsClick(QObject* /*sender*/) {
    SaveDocumentAs();
}

void TForm1::WMDropFiles(const std::vector<std::filesystem::path>& fileNames) {
    if (fileNames.size() != 1) {
        BringToFront(this);
        ShowErrorUnless(Sjis("ファイルは１つだけドロップしてください"), false);
        return;
    }
    // The whole path: a cut one would name another file, or none.
    const std::filesystem::path& fileName = fileNames.front();
    if (!IsDroppableFileName(fileName)) {
        BringToFront(this);
        ShowErrorUnless(Sjis("読み込みファイルの拡張子は、.datか.txtか.vqkに限定されます"), false);
        return;
    }
    if (QuerySaveChanges(true, IsSetFileName(fileName))) {
        OpenDocumentFile(fileName);
    }
}
