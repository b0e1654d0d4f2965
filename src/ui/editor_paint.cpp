// How the editor draws what a plain text box does not: link and bracket colours, the line-end,
// end-of-file and wrap marks. Everything here looks only at the lines on screen.

#include "ui/editor.h"

#include "ui/editor_colours.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>

namespace {

const QColor MarkColour(128, 128, 128);
const QColor WrapColour(192, 192, 192);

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
    // Lines edited since their first layout are coloured anew here. Without word wrap a line is
    // one row at least the font's height, so counting rows finds the lines in view without
    // laying them out first.
    const auto* layout = qobject_cast<TEditorDocumentLayout*>(document()->documentLayout());
    if (layout == nullptr) {
        return;
    }
    const int rows = viewport()->height() / std::max(1, fontMetrics().height()) + 2;
    QTextBlock block = firstVisibleBlock();
    for (int row = 0; row < rows && block.isValid(); ++row, block = block.next()) {
        layout->ColourLine(block);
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
