#include "ui/editor.h"

#include "ui/editor_colours.h"
#include "ui/editor_find_bar.h"
#include "ui/editor_line_numbers.h"
#include "ui/editor_ruler.h"
#include "ui/qt_text.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <algorithm>
#include <cmath>

QFont EditorFont() {
    QFont font;
    font.setFamilies({QString::fromUtf8("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                      QStringLiteral("Noto Sans Mono CJK JP")});
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(13);
    return font;
}

TEditor::TEditor(QWidget* parent, const char* name) : QPlainTextEdit(parent) {
    setObjectName(QString::fromLatin1(name));
    auto* text = new QTextDocument(this);
    text->setDocumentLayout(new TEditorDocumentLayout(text));
    setDocument(text);
    setFont(EditorFont());
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setReadOnly(false);
    setTabChangesFocus(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette colours = palette();
    colours.setColor(QPalette::Text, Qt::black);
    colours.setColor(QPalette::Base, Qt::white);
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::Highlight, QColor(0, 0, 128));
        colours.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    setPalette(colours);
    document()->setDocumentMargin(2);
    FLineNumbers = new TLineNumberBar(this);
    FRuler = new TEditorRuler(this);
    FFindBar = new TEditorFindBar(this);
    FFindBar->hide();
    connect(document(), &QTextDocument::contentsChange, this, &TEditor::ContentsChanged);
    connect(this, &QPlainTextEdit::updateRequest, FLineNumbers, &TLineNumberBar::FollowUpdate);
    // More lines can need another digit in the bar, which moves the text.
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] {
        if (FLineNumbers->FitLines(LineCount())) {
            MarginsChanged();
        }
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, FRuler,
            qOverload<>(&QWidget::update));
    connect(this, &QPlainTextEdit::cursorPositionChanged, FRuler, qOverload<>(&QWidget::update));
    FollowUndoStack();
    UpdateTabStops();
    UpdateMargins();
    // A new editor holds nothing anybody could lose.
    document()->setModified(false);
}

void TEditor::FollowUndoStack() {
    // The document keeps every step; the editor lets the user reach back UndoDepth of them.
    connect(document(), &QTextDocument::undoCommandAdded, this, [this] {
        FUndoSteps = std::min(FUndoSteps + 1, UndoDepth);
        FRedoSteps = 0;
    });
    connect(document(), &QTextDocument::undoAvailable, this, [this](bool available) {
        if (!available) {
            FUndoSteps = 0;
        }
    });
    connect(document(), &QTextDocument::redoAvailable, this, [this](bool available) {
        if (!available) {
            FRedoSteps = 0;
        }
    });
}

void TEditor::Undo() {
    if (FUndoSteps == 0) {
        return;
    }
    --FUndoSteps;
    ++FRedoSteps;
    undo();
}

void TEditor::Redo() {
    if (FRedoSteps == 0) {
        return;
    }
    --FRedoSteps;
    FUndoSteps = std::min(FUndoSteps + 1, UndoDepth);
    redo();
}

std::string TEditor::Text() const {
    return FromQString(TextQ());
}

void TEditor::SetText(std::string_view text) {
    SetLines(ToQStringLines(text));
}

QString TEditor::TextQ() const {
    QString text = document()->toPlainText();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

void TEditor::SetTextQ(const QString& text) {
    SetLines(NormalizeLineBreaks(text));
}

void TEditor::SetLines(const QString& lines) {
    // The bar takes the width of the new line count before the text goes in: widening the
    // text area afterwards would make the document lay out every line again.
    const int count = static_cast<int>(lines.count(QLatin1Char('\n'))) +
                      (lines.isEmpty() || lines.endsWith(QLatin1Char('\n')) ? 0 : 1);
    if (FLineNumbers->FitLines(count)) {
        MarginsChanged();
    }
    const bool changes = !(lines.isEmpty() && document()->isEmpty());
    setPlainText(lines);
    // What the program puts in is not what was saved, whatever the document thinks of itself
    // after a reset of its undo stack.
    if (changes) {
        document()->setModified(true);
    }
}

void TEditor::Clear() {
    const bool changes = !document()->isEmpty();
    clear();
    if (changes) {
        document()->setModified(true);
    }
}

void TEditor::SetModified(bool modified) {
    FModified = modified;
    // The document's own flag follows its undo stack: it comes back to false when the user
    // undoes to the point marked here.
    document()->setModified(modified);
}

bool TEditor::ChangedSinceSaved() const {
    return document()->isModified();
}

void TEditor::MarkSaved() {
    document()->setModified(false);
}

int TEditor::LineCount() const {
    const QTextDocument* doc = document();
    const int blocks = doc->blockCount();
    return doc->lastBlock().length() <= 1 ? blocks - 1 : blocks;
}

std::string TEditor::Lines(int index) const {
    if (index < 0) {
        return {};
    }
    const QTextBlock block = document()->findBlockByNumber(index);
    return block.isValid() ? FromQString(block.text()) : std::string();
}

void TEditor::AppendLine(std::string_view text) {
    QString piece = NormalizeLineBreaks(ToQString(text));
    if (!document()->isEmpty()) {
        piece.prepend(QLatin1Char('\n'));
    }
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    // One edit block: one change, one undo step and one layout pass however many lines come.
    cursor.beginEditBlock();
    cursor.insertText(piece);
    cursor.endEditBlock();
}

std::string TEditor::SelectedText() const {
    QString text = textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
    return FromQString(text);
}

void TEditor::ContentsChanged(int /*position*/, int removed, int added) {
    if (removed == 0 && added == 0) {
        return;
    }
    FModified = true;
    if (OnChange) {
        OnChange(this);
    }
}

void TEditor::SetAlertWords(const std::vector<std::string>& words) {
    QStringList alert;
    for (const std::string& word : words) {
        alert.append(ToQString(word));
    }
    static_cast<TEditorDocumentLayout*>(document()->documentLayout())->SetAlertWords(alert);
    viewport()->update();
}

void TEditor::SetShowLineNumbers(bool show) {
    FShowLineNumbers = show;
    MarginsChanged();
}

void TEditor::SetTextMargin(int margin) {
    FTextMargin = std::max(0, margin);
    MarginsChanged();
}

int TEditor::LeftMargin() const {
    return FTextMargin +
           (FShowLineNumbers && FLineNumbers != nullptr ? FLineNumbers->BarWidth() : 0);
}

qreal TEditor::ColumnAdvance() const {
    // The font's average width is that of a double-byte character in a Japanese face; a column
    // is what a single-byte character advances.
    return QFontMetricsF(font()).horizontalAdvance(QLatin1Char(' '));
}

int TEditor::ColumnWidth() const {
    return static_cast<int>(std::ceil(ColumnAdvance()));
}

TEditorMetrics TEditor::Metrics() const {
    TEditorMetrics metrics;
    metrics.Width = width();
    metrics.LeftMargin = LeftMargin();
    metrics.ColumnWidth = ColumnWidth();
    metrics.VerticalScrollBar = verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
    metrics.VerticalScrollBarWidth =
        style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    metrics.WrapMark = FShowWrapMark;
    return metrics;
}

void TEditor::SetShowWrapMark(bool show) {
    FShowWrapMark = show;
    viewport()->update();
    FRuler->update();
}

void TEditor::UpdateTabStops() {
    // From the exact advance of eight spaces: a rounded column width drifts away from the
    // characters after a few tab stops.
    setTabStopDistance(
        QFontMetricsF(font()).horizontalAdvance(QString(TabColumns, QLatin1Char(' '))));
}

void TEditor::SetWrapByte(int columns) {
    const int wrap = std::clamp(columns, MinWrapByte, MaxWrapByte);
    if (wrap != FWrapByte) {
        FWrapByte = wrap;
        viewport()->update();
        FRuler->update();
    }
}

int TEditor::TopRow() const {
    return firstVisibleBlock().blockNumber();
}

void TEditor::SetTopRow(int row) {
    verticalScrollBar()->setValue(std::clamp(row, 0, std::max(0, LineCount())));
}

bool TEditor::UpdateMargins() {
    // The font is set before the bars exist.
    if (FFindBar == nullptr) {
        return false;
    }
    const int oldWidth = viewport()->width();
    const int findBar = FFindBar->isHidden() ? 0 : FFindBar->sizeHint().height();
    setViewportMargins(LeftMargin(), FRuler->BarHeight(), 0, findBar);
    const QRect area = contentsRect();
    const QRect text = viewport()->geometry();
    const int right = text.right() + 1;
    FLineNumbers->setVisible(FShowLineNumbers);
    FLineNumbers->setGeometry(area.left(), text.top(), LeftMargin(), text.height());
    FRuler->setGeometry(area.left(), area.top(), right - area.left(), FRuler->BarHeight());
    FFindBar->setGeometry(area.left(), text.bottom() + 1, right - area.left(), findBar);
    return viewport()->width() != oldWidth;
}

void TEditor::MarginsChanged() {
    if (UpdateMargins() && OnResize) {
        OnResize(this);
    }
}

void TEditor::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    UpdateMargins();
    if (OnResize) {
        OnResize(this);
    }
}

void TEditor::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        UpdateTabStops();
        MarginsChanged();
    }
}

void TEditor::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!OnDblClick) {
        QPlainTextEdit::mouseDoubleClickEvent(event);
        return;
    }
    // The nearest boundary may lie after the character that was hit; the token at the caret is
    // read from the character after it.
    const QPoint at = event->position().toPoint();
    QTextCursor cursor = cursorForPosition(at);
    if (cursor.positionInBlock() > 0 && cursorRect(cursor).left() > at.x()) {
        cursor.movePosition(QTextCursor::PreviousCharacter);
    }
    setTextCursor(cursor);
    OnDblClick(this);
}

void TEditor::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    const bool vertical = delta.y() != 0 && std::abs(delta.y()) >= std::abs(delta.x());
    if (!OnMouseWheel || !vertical) {
        QPlainTextEdit::wheelEvent(event);
        return;
    }
    bool handled = false;
    OnMouseWheel(this, event->modifiers(), delta.y(), event->position().toPoint(), handled);
    // The handler has scrolled as far as this message goes; the editor's own three rows (or
    // its zoom with Ctrl) would come on top of it.
    event->accept();
}
