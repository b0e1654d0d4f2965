#include "app/form1.h"

#include "app/app_identity.h"
#include "platform/cp932.h"
#include "ui/controls.h"
#include "ui/editor.h"
#include "ui/file_dialogs.h"
#include "ui/list_view.h"
#include "ui/properties.h"
#include "ui/spin_edit.h"
#include "ui/toolbar.h"

#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int BarLabelAir = 4;

// Save as: the save picture with a pen across its corner, so that it is not taken for save.
QIcon SaveAsIcon(const QStyle& style) {
    const QIcon save = style.standardIcon(QStyle::SP_DialogSaveButton);
    QIcon icon;
    for (const int size : {16, 32}) {
        QPixmap picture = save.pixmap(size, size);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal unit = size / 16.0;
        const QPointF tip(8.5 * unit, 15 * unit);
        const QPointF end(15 * unit, 8.5 * unit);
        painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 4.2 * unit, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(tip, end);
        painter.setPen(QPen(QColor(0xf0, 0xb0, 0x20), 2.4 * unit, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(tip, end);
        painter.end();
        icon.addPixmap(picture);
    }
    return icon;
}

// The tool-button pictures by the indexes the buttons name: 0 generate, 1 open, 2 delete a
// template, 3 about, 4 add a template, 5 show a template, 6 copy, 7 save as, 8 save.
void FillImages(TImageList& images, const QStyle& style) {
    for (const QStyle::StandardPixmap picture :
         {QStyle::SP_MediaPlay, QStyle::SP_DialogOpenButton, QStyle::SP_TrashIcon,
          QStyle::SP_MessageBoxInformation, QStyle::SP_FileDialogNewFolder,
          QStyle::SP_FileDialogContentsView, QStyle::SP_FileLinkIcon}) {
        images.Add(style.standardIcon(picture));
    }
    images.Add(SaveAsIcon(style));
    images.Add(style.standardIcon(QStyle::SP_DialogSaveButton));
}

QFont FormFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Noto Sans CJK JP")});
    font.setPixelSize(11);
    return font;
}

TEditor* InputEditor(QWidget* parent, const char* name) {
    auto* editor = new TEditor(parent, name);
    editor->SetShowLineNumbers(true);
    editor->SetTextMargin(8);
    return editor;
}

TEditor* OutputEditor(QWidget* parent, const char* name) {
    auto* editor = new TEditor(parent, name);
    editor->SetShowLineNumbers(false);
    editor->SetTextMargin(0);
    return editor;
}

QVBoxLayout* FillingLayout(QWidget* parent) {
    auto* layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// The set file first: it is the only kind that keeps the settings and template names, so a name
// saved without an extension is saved as one.
const char* const FileKinds =
    "セットファイル(*.vqk)|*.vqk|データファイル(*.dat)|*.dat|テキストファイル(*.txt)|*.txt";

TFileDialog* SetUpDialog(TFileDialog* dialog, int options, const std::string& filter) {
    dialog->SetDefaultExt("vqk");
    dialog->SetFilter(filter);
    dialog->SetOptions(options);
    return dialog;
}

// Both counts of the tool bar: 54 x 22, from 1 to 999.
TSpinEdit* NewCountSpin(QWidget* parent, const char* name, int value) {
    auto* spin = new TSpinEdit(parent, name);
    spin->setFixedSize(54, 22);
    spin->SetMinValue(1);
    spin->SetMaxValue(999);
    spin->SetValue(value);
    return spin;
}

// A label naming the field after it: at least the designed width, and wide enough that its
// text keeps a few pixels of air on both sides where the font runs wider than designed.
TLabel* NewBarLabel(QWidget* parent, const char* name, const std::string& caption, int width) {
    auto* label = new TLabel(parent, name, caption);
    label->setContentsMargins(BarLabelAir, 0, BarLabelAir, 0);
    // The text's own width is the least the bar may squeeze it to: a scaled or substituted font
    // runs wider than the designed width, and a cut last character reads as another word.
    const int text = label->fontMetrics().horizontalAdvance(label->text());
    label->setMinimumWidth(std::max(width, text + 2 * BarLabelAir));
    label->setFixedHeight(22);
    return label;
}

// The name box and the three buttons of one template kind; both kinds have the same bar.
struct TTemplateBar {
    TComboBox* Names = nullptr;
    TToolButton* Display = nullptr;
    TToolButton* Add = nullptr;
    TToolButton* Delete = nullptr;
};

TTemplateBar FillTemplateBar(TToolBar& bar, const std::string& kind, const TImageList* images) {
    const auto name = [&kind](const char* head, const char* tail) {
        return std::string(head).append(kind).append(tail);
    };
    TTemplateBar filled;
    filled.Names = bar.Add(new TComboBox(&bar, name("cb", "TempNames").c_str()));
    filled.Names->setFixedWidth(229);
    filled.Display = bar.Add(new TToolButton(&bar, name("tbDisp", "Temp").c_str(), images, 5,
                                             Sjis("テンプレートを表示")));
    filled.Add = bar.Add(new TToolButton(&bar, name("tbAdd", "Temp").c_str(), images, 4,
                                         Sjis("この名前でテンプレートに登録")));
    filled.Delete = bar.Add(new TToolButton(&bar, name("tbDel", "Temp").c_str(), images, 2,
                                            Sjis("テンプレートを削除")));
    return filled;
}

} // namespace

void TForm1::BuildLayout() {
    setFont(FormFont());
    SetCaption(Sjis("Vellumo - Quastor 4号"));
    setWindowIcon(AppIcon());
    ImageList1 = new TImageList(this, "ImageList1");
    FillImages(*ImageList1, *style());

    BuildToolBar1();

    PageControl1 = new TPageControl(this, "PageControl1");
    setCentralWidget(PageControl1);
    TabSheet1 = new TTabSheet(PageControl1, "TabSheet1", Sjis("サイトリスト"));
    edSiteList = InputEditor(TabSheet1, "edSiteList");
    FillingLayout(TabSheet1)->addWidget(edSiteList);
    PageControl1->AddPage(TabSheet1);
    BuildTemplatePage();
    BuildLinkSourcePage();
    TabSheet2 = new TTabSheet(PageControl1, "TabSheet2", Sjis("ログウィンドウ"));
    edLogs = OutputEditor(TabSheet2, "edLogs");
    FillingLayout(TabSheet2)->addWidget(edLogs);
    PageControl1->AddPage(TabSheet2);

    StatusBar1 = new TStatusBar(this, "StatusBar1");
    StatusBar1->setFixedHeight(19);
    setStatusBar(StatusBar1);

    // Opening starts with every kind shown at once: with one kind chosen, a file of another kind
    // cannot even be picked.
    OpenDialog1 = static_cast<TOpenDialog*>(SetUpDialog(
        new TOpenDialog(this, "OpenDialog1"), ofHideReadOnly | ofFileMustExist | ofEnableSizing,
        Sjis("読み込めるファイル|*.vqk;*.dat;*.txt|") + Sjis(FileKinds)));
    SaveDialog1 = static_cast<TSaveDialog*>(
        SetUpDialog(new TSaveDialog(this, "SaveDialog1"),
                    ofOverwritePrompt | ofHideReadOnly | ofEnableSizing, Sjis(FileKinds)));

    move(0, 0);
    resize(776, 480);
}

void TForm1::BuildToolBar1() {
    ToolBar1 = new TToolBar(this, "ToolBar1");
    addToolBar(Qt::TopToolBarArea, ToolBar1);
    TToolBar& bar = *ToolBar1;
    tbOpenFile =
        bar.Add(new TToolButton(&bar, "tbOpenFile", ImageList1, 1, Sjis("データファイルを開く")));
    tbVQKSave = bar.Add(new TToolButton(&bar, "tbVQKSave", ImageList1, 8, Sjis("上書き保存")));
    tbVQKSaveAs =
        bar.Add(new TToolButton(&bar, "tbVQKSaveAs", ImageList1, 7, Sjis("名前を付けて保存")));
    bar.AddSeparator();
    Label2 = bar.Add(NewBarLabel(&bar, "Label2", Sjis("１ページ内のリンク数"), 107));
    Label2->setAlignment(Qt::AlignCenter);
    seLinkCounts = bar.Add(NewCountSpin(&bar, "seLinkCounts", 4));
    Label3 = bar.Add(NewBarLabel(&bar, "Label3", Sjis("作成するページ数"), 93));
    seLinkPages = bar.Add(NewCountSpin(&bar, "seLinkPages", 1));
    Label1 = bar.Add(NewBarLabel(&bar, "Label1", Sjis("書き出しファイル名"), 99));
    edFileName = bar.Add(new TEdit(&bar, "edFileName"));
    edFileName->setFixedSize(68, 22);
    edFileName->SetText("link");
    bar.AddSeparator();
    tbTombola =
        bar.Add(new TToolButton(&bar, "tbTombola", ImageList1, 0, Sjis("ランダムリンク作成")));
    tbCopyTombola =
        bar.Add(new TToolButton(&bar, "tbCopyTombola", ImageList1, 6,
                                Sjis("生成されたリンクソースをクリップボードにコピー")));
    bar.AddSeparator();
    cbMemoryMode = bar.Add(new TCheckBox(&bar, "cbMemoryMode", Sjis("メモリモード")));
    cbMemoryMode->setFixedSize(84, 22);
    cbMemoryMode->SetChecked(false);
    bar.AddSeparator();
    tbAbout = bar.Add(new TToolButton(&bar, "tbAbout", ImageList1, 3, Sjis("このツールについて")));
}

void TForm1::BuildTemplatePage() {
    TabSheet3 = new TTabSheet(PageControl1, "TabSheet3", Sjis("テンプレート"));
    QVBoxLayout* sheet = FillingLayout(TabSheet3);
    ToolBar2 = new TToolBar(TabSheet3, "ToolBar2");
    const TTemplateBar link = FillTemplateBar(*ToolBar2, "Link", ImageList1);
    cbLinkTempNames = link.Names;
    tbDispLinkTemp = link.Display;
    tbAddLinkTemp = link.Add;
    tbDelLinkTemp = link.Delete;
    sheet->addWidget(ToolBar2);

    Splitter2 = new TSplitter(TabSheet3, "Splitter2", Qt::Vertical);
    edLinkTemplate = InputEditor(Splitter2, "edLinkTemplate");
    Panel1 = new TPanel(Splitter2, "Panel1");
    Splitter2->addWidget(edLinkTemplate);
    Splitter2->addWidget(Panel1);
    Splitter2->setStretchFactor(0, 1);
    Splitter2->setStretchFactor(1, 0);
    sheet->addWidget(Splitter2);

    QVBoxLayout* panel = FillingLayout(Panel1);
    ToolBar3 = new TToolBar(Panel1, "ToolBar3");
    const TTemplateBar page = FillTemplateBar(*ToolBar3, "Page", ImageList1);
    cbPageTempNames = page.Names;
    tbDispPageTemp = page.Display;
    tbAddPageTemp = page.Add;
    tbDelPageTemp = page.Delete;
    panel->addWidget(ToolBar3);
    edPageTemplate = InputEditor(Panel1, "edPageTemplate");
    panel->addWidget(edPageTemplate);
    SetControlHeight(Panel1, 206);
    PageControl1->AddPage(TabSheet3);
}

void TForm1::BuildLinkSourcePage() {
    tsLinkSource = new TTabSheet(PageControl1, "tsLinkSource", Sjis("リンクソース"));
    Splitter1 = new TSplitter(tsLinkSource, "Splitter1", Qt::Vertical);
    Splitter1->setChildrenCollapsible(false);
    lvSiteList = new TListView(Splitter1, "lvSiteList");
    edLinkHTML = OutputEditor(Splitter1, "edLinkHTML");
    Splitter1->addWidget(lvSiteList);
    Splitter1->addWidget(edLinkHTML);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    SetControlHeight(lvSiteList, 113);
    FillingLayout(tsLinkSource)->addWidget(Splitter1);
    PageControl1->AddPage(tsLinkSource);
}
