#include "app/form1.h"

#include "app/message_helpers.h"
#include "app/template_commands.h"
#include "docs/file_damage.h"
#include "docs/template_file.h"
#include "docs/text_files.h"
#include "platform/app_folders.h"
#include "platform/cp932.h"
#include "platform/system_error.h"
#include "ui/message_boxes.h"

#include <cerrno>

TTemplateKind TForm1::LinkTemplateKind() {
    return {cbLinkTempNames,
            edLinkTemplate,
            FLinkTemplates.get(),
            &FLinkTempName,
            Sjis("リンクテンプレート名が設定されていません"),
            Sjis("指定したテンプレートを削除します\r\n\r\nリンクテンプレート："),
            Sjis("リンクテンプレート")};
}

TTemplateKind TForm1::PageTemplateKind() {
    return {cbPageTempNames,
            edPageTemplate,
            FPageTemplates.get(),
            &FPageTempName,
            Sjis("ページテンプレート名が設定されていません"),
            Sjis("指定したテンプレートを削除します\r\n\r\nページテンプレート："),
            Sjis("ページテンプレート")};
}

void TForm1::tbDispLinkTempClick(QObject* /*sender*/) {
    DisplayTemplate(LinkTemplateKind());
}

void TForm1::tbAddLinkTempClick(QObject* /*sender*/) {
    AddTemplate(LinkTemplateKind());
}

void TForm1::tbDelLinkTempClick(QObject* /*sender*/) {
    DeleteTemplate(LinkTemplateKind());
}

void TForm1::tbDispPageTempClick(QObject* /*sender*/) {
    DisplayTemplate(PageTemplateKind());
}

void TForm1::tbAddPageTempClick(QObject* /*sender*/) {
    AddTemplate(PageTemplateKind());
}

void TForm1::tbDelPageTempClick(QObject* /*sender*/) {
    DeleteTemplate(PageTemplateKind());
}

void TForm1::cbLinkTempNamesSelect(QObject* /*sender*/) {
    ChooseTemplate(LinkTemplateKind());
}

void TForm1::cbPageTempNamesSelect(QObject* /*sender*/) {
    ChooseTemplate(PageTemplateKind());
}

void TForm1::LoadTemplateLibrary() {
    // An installed copy begins with the templates shipped with it. When they cannot be copied
    // the user learns why, and the window starts with empty libraries as it would without them.
    const TShippedFileCopy shipped = CopyShippedFile(TemplateFileName);
    if (!shipped.Error.empty())
        ShowErrorBox(shipped.Error, {shipped.File});
    const std::filesystem::path fileName = TemplateFilePath();
    TFileRead problem;
    FTemplateFileKept = false;
    OfferSafetyFile(fileName);
    switch (ReadTemplateFile(fileName, *FLinkTemplates, *FPageTemplates, &problem)) {
    case TTemplateFileRead::Invalid:
        ShowErrorUnless(Sjis("テンプレートファイルの形式が不正です\r\n") + FileNameMark, false,
                        {fileName});
        // Moved aside rather than overwritten at the next close: it may be the user's only
        // copy of templates written by another version.
        BackupFile(fileName);
        break;
    case TTemplateFileRead::Damaged:
        SetDamagedTemplateFileAside(fileName, problem);
        break;
    case TTemplateFileRead::Unreadable:
        // What the file holds is unknown, so nothing may take its place.
        FTemplateFileKept = true;
        // The failed copy has just named this file and why it could not be made.
        if (!shipped.Error.empty())
            break;
        ShowErrorBox(
            FileReadMessage(Sjis("テンプレートファイル"), std::string(1, FileNameMark), problem) +
                Sjis("\r\n\r\nこのファイルは、終了するときにも上書きしません。"),
            {fileName});
        break;
    case TTemplateFileRead::Missing:
    case TTemplateFileRead::Loaded:
        break;
    }
    RememberTemplateBase();
    for (const TTemplateKind& kind : {LinkTemplateKind(), PageTemplateKind()}) {
        FillTemplateNames(kind);
        ShowFirstTemplate(kind);
    }
}

void TForm1::SetDamagedTemplateFileAside(const std::filesystem::path& fileName,
                                         const TFileRead& problem) {
    // Moved before anything is written: its old bytes stay whole under the backup name.
    std::filesystem::path backup;
    const std::string kept = Sjis("\r\n\r\n最後まで読めたテンプレート（リンク ") +
                             std::to_string(FLinkTemplates->Count()) + Sjis(" 件、ページ ") +
                             std::to_string(FPageTemplates->Count()) +
                             Sjis(" 件）は、一覧に残しています。");
    if (BackupFile(fileName, &backup)) {
        ShowErrorBox(
            Sjis("テンプレートファイルが壊れていたため、次の名前に移して残しました。\r\n") +
                FileNameMark + Sjis("\r\n→ ") + FileNameMark + "\r\n" + DamageText(problem) + kept +
                Sjis("\r\n終了するときに、一覧を新しいテンプレートファイルに保存します。"),
            {fileName, backup});
        return;
    }
    const int reason = errno;
    FTemplateFileKept = true;
    ShowErrorBox(Sjis("テンプレートファイルが壊れています。別の名前に移せなかったため、"
                      "このファイルには終了するときにも書き込みません。\r\n") +
                     FileNameMark + "\r\n" + DamageText(problem) + "\r\n" +
                     SystemErrorMessage(reason) + kept,
                 {fileName});
}

void TForm1::RememberTemplateBase() {
    FLinkTemplatesBase.SetText(FLinkTemplates->GetText());
    FPageTemplatesBase.SetText(FPageTemplates->GetText());
}

TClashChoice TForm1::AskTemplateClash(const TTemplateKind& kind, const TTemplateClash& clash) {
    std::string text;
    std::string both;
    if (!clash.Mine) {
        text = Sjis("このウィンドウで削除したテンプレートが、ほかのウィンドウで変更されています。");
        both = Sjis("ほかのウィンドウで変更した内容を残します。");
    } else if (!clash.Disk) {
        text = Sjis("このウィンドウで変更したテンプレートが、ほかのウィンドウで削除されています。");
        both = Sjis("このウィンドウの内容を残します。");
    } else {
        text = Sjis("ほかのウィンドウでも、同じテンプレートが変更されています。");
        both = Sjis("このウィンドウの内容を「") + clash.SecondName + Sjis("」として残します。");
    }
    text += "\r\n\r\n" + kind.KindName + Sjis("：") + clash.Name +
            Sjis("\r\n\r\nどちらを残しますか？\r\n「両方残す」では、") + both;
    // Closing the box keeps both: no answer given without thought may lose a template.
    switch (ShowChoiceBox(
        text, {Sjis("このウィンドウの内容"), Sjis("ファイルの内容"), Sjis("両方残す")})) {
    case TModalResult::Yes:
        return TClashChoice::Mine;
    case TModalResult::No:
        return TClashChoice::Disk;
    default:
        return TClashChoice::Both;
    }
}

bool TForm1::SaveTemplateLibrary() {
    FTemplateFileUnreadAtClose = false;
    if (FTemplateFileKept) {
        // Nothing to lose when the libraries are empty; otherwise the close asks.
        return FLinkTemplates->Count() == 0 && FPageTemplates->Count() == 0;
    }
    // Another window may have written the file since this one read it: its templates stay,
    // and only what this window changed goes over them.
    const std::filesystem::path fileName = TemplateFilePath();
    TLightStrings diskLinks("=");
    TLightStrings diskPages("=");
    switch (ReadTemplateFile(fileName, diskLinks, diskPages)) {
    case TTemplateFileRead::Loaded:
        break;
    case TTemplateFileRead::Missing:
        // No other window wrote since; this window's libraries are all there is.
        diskLinks.SetText(FLinkTemplatesBase.GetText());
        diskPages.SetText(FPageTemplatesBase.GetText());
        break;
    case TTemplateFileRead::Invalid:
    case TTemplateFileRead::Unreadable:
    case TTemplateFileRead::Damaged:
        // What the file holds now is not known whole, so nothing may take its place.
        FTemplateFileUnreadAtClose = true;
        return false;
    }
    TLightStrings links("=");
    TLightStrings pages("=");
    const TTemplateKind linkKind = LinkTemplateKind();
    const TTemplateKind pageKind = PageTemplateKind();
    MergeTemplates(
        FLinkTemplatesBase, *FLinkTemplates, diskLinks,
        [&linkKind](const TTemplateClash& clash) { return AskTemplateClash(linkKind, clash); },
        links);
    MergeTemplates(
        FPageTemplatesBase, *FPageTemplates, diskPages,
        [&pageKind](const TTemplateClash& clash) { return AskTemplateClash(pageKind, clash); },
        pages);
    if (!WriteTemplateFile(fileName, links, pages))
        return false;
    // Written: a later close of this window carries only what changes after now.
    RememberTemplateBase();
    return true;
}
