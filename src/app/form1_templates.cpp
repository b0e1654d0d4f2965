#include "app/form1.h"

#include "app/message_helpers.h"
#include "app/template_commands.h"
#include "docs/template_file.h"
#include "docs/text_files.h"
#include "platform/cp932.h"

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
    const std::filesystem::path fileName = TemplateFilePath();
    if (ReadTemplateFile(fileName, *FLinkTemplates, *FPageTemplates) ==
        TTemplateFileRead::Invalid) {
        ShowErrorUnless(Sjis("テンプレートファイルの形式が不正です\r\n") + FileNameMark, false,
                        {fileName});
        // Moved aside rather than overwritten at the next close: it may be the user's only
        // copy of templates written by another version.
        BackupFile(fileName);
    }
    for (const TTemplateKind& kind : {LinkTemplateKind(), PageTemplateKind()}) {
        FillTemplateNames(kind);
        ShowFirstTemplate(kind);
    }
}

bool TForm1::SaveTemplateLibrary() {
    return WriteTemplateFile(TemplateFilePath(), *FLinkTemplates, *FPageTemplates);
}
