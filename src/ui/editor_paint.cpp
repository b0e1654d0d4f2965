// How the editor draws what a plain text box does not: link and bracket colours, the line-end,
// end-of-file and wrap marks. Everything here looks only at the lines on screen.

#include "ui/editor.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>
#include <array>

namespace {

const QColor UrlColour(0, 0, 255);
const QColor MailColour(0, 128, 128);
const QColor MarkColour(128, 128, 128);
const QColor WrapColour(192, 192, 192);

QTextCharFormat ColourFormat(const QColor& colour, bool bold) {
    QTextCharFormat format;
    format.setForeground(colour);
    if (bold) {
        format.setFontWeight(QFont::Bold);
    }
    return format;
}

// By pair index: "[" "]" olive bold, "(" ")" red, "▲▲▲" "△△△" blue, "▼▼▼" "▽▽▽" blue bold.
const std::array<QTextCharFormat, 4>& BracketFormats() {
    static const std::array<QTextCharFormat, 4> formats = {
        ColourFormat(QColor(128, 128, 0), true), ColourFormat(QColor(255, 0, 0), false),
        ColourFormat(QColor(0, 0, 255), false), ColourFormat(QColor(0, 0, 255), true)};
    return formats;
}

// Links come after the brackets so that their colour wins where both meet.
QList<QTextLayout::FormatRange> LineFormats(const QString& line) {
    QList<QTextLayout::FormatRange> formats;
    for (const TBracketSpan& span : FindBrackets(line)) {
        formats.append({span.Start, span.Length, BracketFormats()[span.Pair]});
    }
    for (const TTokenSpan& link : FindLinks(line)) {
        formats.append(
            {link.Start, link.Length,
             ColourFormat(link.Kind == TTokenKind::Mail ? MailColour : UrlColour, false)});
    }
    return formats;
}

// A small arrow down and to the left, as a line break is drawn in text editors.
void DrawLineEndMark(QPainter& painter, qreal x, qreal top, qreal height) {
    const qreal right = x + 5;
    const qreal upper = top + height * 0.3;
    const qreal lower = top + height * 0.75;
    painter.drawLine(QPointF(right, upper), QPointF(right, lower));
    painter.drawLine(QPointF(right, lower), QPointF(x + 1, lower));
    painter.drawLine(QPointF(x + 1, lower), QPointF(x + 3, lower - 2));
    painter.drawLine(QPointF(x + 1, lower), QPointF(x + 3, lower + 2));
}

} // namespace

qreal TEditor::ColumnZeroX() const {
    const QTextBlock block = firstVisibleBlock();
    const QTextLayout* layout = block.isValid() ? block.layout() : nullptr;
    if (layout == nullptr || layout->lineCount() == 0) {
        return contentOffset().x() + document()->documentMargin();
    }
    return blockBoundingGeometry(block).translated(contentOffset()).left() + layout->lineAt(0).x();
}

void TEditor::HighlightVisibleLines() {
    // Without word wrap a line is one row at least the font's height, so counting rows finds
    // the lines in view without measuring them: a line not laid out yet then takes its colours
    // into its first layout instead of being laid out twice. A line laid out before is laid
    // out again when drawn; telling the document would walk far more than this line.
    const int rows = viewport()->height() / std::max(1, fontMetrics().height()) + 2;
    QTextBlock block = firstVisibleBlock();
    for (int row = 0; row < rows && block.isValid(); ++row, block = block.next()) {
        QTextLayout* layout = block.layout();
        QList<QTextLayout::FormatRange> formats = LineFormats(block.text());
        if (layout->formats() == formats) {
            continue;
        }
        const bool laidOut = layout->lineCount() > 0;
        layout->setFormats(formats);
        if (laidOut) {
            layout->clearLayout();
        }
    }
}

void TEditor::paintEvent(QPaintEvent* event) {
    HighlightVisibleLines();
    QPlainTextEdit::paintEvent(event);
    QPainter painter(viewport());
    PaintMarks(painter);
}

void TEditor::PaintMarks(QPainter& painter) {
    const QRect area = viewport()->rect();
    if (FShowWrapMark) {
        const qreal x = ColumnZeroX() + FWrapByte * ColumnAdvance();
        painter.setPen(WrapColour);
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
    painter.setPen(MarkColour);
    const QPointF offset = contentOffset();
    QTextBlock block = firstVisibleBlock();
    while (block.isValid()) {
        const QRectF bounds = blockBoundingGeometry(block).translated(offset);
        if (bounds.top() > area.bottom()) {
            break;
        }
        const QTextLayout* layout = block.layout();
        if (layout->lineCount() > 0) {
            const QTextLine line = layout->lineAt(layout->lineCount() - 1);
            const qreal end = bounds.left() + line.x() + line.naturalTextWidth() + 2;
            const qreal top = bounds.top() + line.y();
            if (block.next().isValid()) {
                DrawLineEndMark(painter, end, top, line.height());
            } else {
                painter.drawText(QPointF(end, top + line.ascent()), QStringLiteral("[EOF]"));
            }
        }
        block = block.next();
    }
}
