#include "ui/editor.h"

#include "ui/editor_line_numbers.h"
#include "ui/qt_text.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>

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
    setFont(EditorFont());
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setReadOnly(false);
    setTabChangesFocus(false);
    setTabStopDistance(8.0 * fontMetrics().horizontalAdvance(QLatin1Char(' ')));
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
    FLineNumbers->hide();
    connect(document(), &QTextDocument::contentsChange, this, &TEditor::ContentsChanged);
    connect(this, &QPlainTextEdit::updateRequest, FLineNumbers, &TLineNumberBar::FollowUpdate);
    UpdateMargins();
}

std::string TEditor::Text() const {
    return FromQString(TextQ());
}

void TEditor::SetText(std::string_view text) {
    SetTextQ(ToQString(text));
}

QString TEditor::TextQ() const {
    QString text = document()->toPlainText();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

void TEditor::SetTextQ(const QString& text) {
    setPlainText(NormalizeLineBreaks(text));
}

void TEditor::Clear() {
    clear();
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

void TEditor::SetShowLineNumbers(bool show) {
    FShowLineNumbers = show;
    FLineNumbers->setVisible(show);
    UpdateMargins();
}

void TEditor::SetTextMargin(int margin) {
    FTextMargin = std::max(0, margin);
    UpdateMargins();
}

int TEditor::LeftMargin() const {
    return FTextMargin +
           (FShowLineNumbers && FLineNumbers != nullptr ? FLineNumbers->BarWidth() : 0);
}

int TEditor::ColumnWidth() const {
    return fontMetrics().averageCharWidth();
}

void TEditor::SetWrapByte(int columns) {
    FWrapByte = std::clamp(columns, MinWrapByte, MaxWrapByte);
}

int TEditor::TopRow() const {
    return firstVisibleBlock().blockNumber();
}

void TEditor::SetTopRow(int row) {
    verticalScrollBar()->setValue(std::clamp(row, 0, std::max(0, LineCount())));
}

void TEditor::UpdateMargins() {
    // The font is set before the bar exists.
    if (FLineNumbers == nullptr) {
        return;
    }
    setViewportMargins(LeftMargin(), 0, 0, 0);
    const QRect area = contentsRect();
    FLineNumbers->setGeometry(area.left(), area.top(), FLineNumbers->BarWidth(), area.height());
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
        UpdateMargins();
    }
}

void TEditor::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!OnDblClick) {
        QPlainTextEdit::mouseDoubleClickEvent(event);
        return;
    }
    setTextCursor(cursorForPosition(event->position().toPoint()));
    OnDblClick(this);
}

void TEditor::wheelEvent(QWheelEvent* event) {
    bool handled = false;
    if (OnMouseWheel) {
        OnMouseWheel(this, event->angleDelta().y(), handled);
    }
    if (handled) {
        event->accept();
        return;
    }
    QPlainTextEdit::wheelEvent(event);
}
