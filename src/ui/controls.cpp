/*
 * Wraps Qt's widgets so that callers pass and receive CP932 strings, converted by ToQString and
 * FromQString, while the component name becomes the Qt object name. Two classes hold state of
 * their own: TTabSheet keeps its caption and passes changes on to the tab widget around it, and
 * TSplitter keeps requested heights in FPending until it is visible with at least two children,
 * trying again on each resize and show.
 */
#include "ui/controls.h"

#include "ui/qt_path.h"
#include "ui/qt_text.h"

#include <QResizeEvent>
#include <algorithm>
#include <numeric>

namespace {
QString NameOf(const char* name) {
    return QString::fromLatin1(name);
}
} // namespace

TEdit::TEdit(QWidget* parent, const char* name) : QLineEdit(parent) {
    setObjectName(NameOf(name));
}

std::string TEdit::Text() const {
    return FromQString(text());
}

void TEdit::SetText(std::string_view text) {
    setText(ToQString(text));
}

TComboBox::TComboBox(QWidget* parent, const char* name) : QComboBox(parent) {
    setObjectName(NameOf(name));
    setEditable(true);
    // Without this, pressing Enter would add the typed text to the list.
    setInsertPolicy(QComboBox::NoInsert);
}

std::string TComboBox::Text() const {
    return FromQString(currentText());
}

void TComboBox::SetText(std::string_view text) {
    setEditText(ToQString(text));
}

std::string TComboBox::Item(int index) const {
    return FromQString(itemText(index));
}

void TComboBox::AddItem(std::string_view text) {
    addItem(ToQString(text));
}

QStringList TComboBox::ItemsQ() const {
    QStringList items;
    for (int i = 0; i < count(); ++i) {
        items.append(itemText(i));
    }
    return items;
}

void TComboBox::SetItemsQ(const QStringList& items) {
    // Clearing and refilling the list also changes the edit field, so its text is taken first and
    // put back, whether or not the new items contain it.
    const QString text = currentText();
    clear();
    addItems(items);
    setEditText(text);
}

TCheckBox::TCheckBox(QWidget* parent, const char* name, std::string_view caption)
    : QCheckBox(ToQString(caption), parent) {
    setObjectName(NameOf(name));
}

TLabel::TLabel(QWidget* parent, const char* name, std::string_view caption)
    : QLabel(ToQString(caption), parent) {
    setObjectName(NameOf(name));
}

std::string TLabel::Caption() const {
    return FromQString(text());
}

TPanel::TPanel(QWidget* parent, const char* name) : QFrame(parent) {
    setObjectName(NameOf(name));
    setFrameShape(QFrame::NoFrame);
}

TTabSheet::TTabSheet(QWidget* parent, const char* name, std::string_view caption)
    : QWidget(parent), FCaption(ToQString(caption)) {
    setObjectName(NameOf(name));
}

std::string TTabSheet::Caption() const {
    return FromQString(FCaption);
}

void TTabSheet::SetCaption(std::string_view caption) {
    SetCaptionQ(ToQString(caption));
}

void TTabSheet::SetCaptionQ(const QString& caption) {
    // Stored even while the sheet is on no page control; AddPage reads it from here later.
    FCaption = caption;
    // A sheet lives in the page control's stack; the tab widget is the stack's parent.
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
        // The search ends at the nearest tab widget. If the sheet is not one of its pages, indexOf
        // gives -1 and no tab is renamed.
        if (auto* pages = qobject_cast<QTabWidget*>(w)) {
            const int index = pages->indexOf(this);
            if (index >= 0) {
                pages->setTabText(index, caption);
            }
            return;
        }
    }
}

TPageControl::TPageControl(QWidget* parent, const char* name) : QTabWidget(parent) {
    setObjectName(NameOf(name));
    setDocumentMode(true);
}

void TPageControl::AddPage(TTabSheet* sheet) {
    addTab(sheet, ToQString(sheet->Caption()));
}

TTabSheet* TPageControl::Page(int index) const {
    // Null for an index out of range, and for a page that is not a TTabSheet.
    return qobject_cast<TTabSheet*>(widget(index));
}

TTabSheet* TPageControl::ActivePage() const {
    return qobject_cast<TTabSheet*>(currentWidget());
}

TSplitter::TSplitter(QWidget* parent, const char* name, Qt::Orientation orientation)
    : QSplitter(orientation, parent) {
    setObjectName(NameOf(name));
    setHandleWidth(3);
}

int TSplitter::ChildHeight(QWidget* child) const {
    // Once ApplyPending has run, the entry is gone and the widget's real height is reported.
    const auto pending = FPending.constFind(child);
    return pending != FPending.constEnd() ? *pending : child->height();
}

void TSplitter::SetChildHeight(QWidget* child, int height) {
    if (indexOf(child) < 0) {
        return;
    }
    // A later height for the same child replaces the earlier one, and a negative one becomes 0.
    FPending.insert(child, std::max(0, height));
    ApplyPending();
}

void TSplitter::resizeEvent(QResizeEvent* event) {
    QSplitter::resizeEvent(event);
    ApplyPending();
}

void TSplitter::showEvent(QShowEvent* event) {
    QSplitter::showEvent(event);
    // A resize that comes before the splitter is visible leaves the heights waiting, so showing it
    // has to try again.
    ApplyPending();
}

void TSplitter::ApplyPending() {
    // Before the splitter is shown it has no room to share; the heights wait until it has.
    if (FPending.isEmpty() || !isVisible() || count() < 2) {
        return;
    }
    QList<int> sizes = this->sizes();
    const int total = std::accumulate(sizes.begin(), sizes.end(), 0);
    for (auto it = FPending.constBegin(); it != FPending.constEnd(); ++it) {
        const int index = indexOf(it.key());
        // The child may have left the splitter since its height was set; its entry is dropped with
        // the rest.
        if (index < 0) {
            continue;
        }
        const int wanted = std::min(*it, total);
        // The space a fixed child gives up or takes goes to its neighbour.
        const int neighbour = index + 1 < count() ? index + 1 : index - 1;
        // With sizes 100 and 200 and 150 wanted for the first, the neighbour gets 200 + 100 - 150
        // = 150 and the sum stays 300. The last child uses the one before it, which exists because
        // count() is at least 2 here.
        sizes[neighbour] = std::max(0, sizes[neighbour] + sizes[index] - wanted);
        sizes[index] = wanted;
    }
    // Emptied before the sizes are set, so a call back into ApplyPending during the layout returns
    // at once.
    FPending.clear();
    setSizes(sizes);
}

TStatusBar::TStatusBar(QWidget* parent, const char* name) : QStatusBar(parent) {
    setObjectName(NameOf(name));
}

void TStatusBar::ShowMessage(std::string_view text, int milliseconds, const TFileNames& fileNames) {
    showMessage(TextWithFileNames(text, fileNames), milliseconds);
}

std::string TStatusBar::Message() const {
    return FromQString(currentMessage());
}
