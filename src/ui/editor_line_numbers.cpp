/*
 * Draws the line numbers beside an editor's text. Each repaint takes block positions, font and
 * scroll offset from the editor, so no layout is kept here. FitLines stores a line count that
 * BarWidth turns into a width, while painting asks the editor for its own count.
 */
#include "ui/editor_line_numbers.h"

#include "ui/editor.h"

#include <QPainter>
#include <QTextBlock>
#include <algorithm>

namespace {
constexpr int MinDigits = 3;
constexpr int Padding = 4;
const QColor BarColour(240, 240, 240);
const QColor NumberColour(96, 96, 96);

// Divides by ten until one digit is left: 1000 takes three steps and gives 4; zero and negative
// numbers give 1.
int DigitsOf(int number) {
    int digits = 1;
    for (; number >= 10; number /= 10) {
        ++digits;
    }
    return digits;
}
} // namespace

TLineNumberBar::TLineNumberBar(TEditor* editor) : QWidget(editor), FEditor(editor) {
    setObjectName(QStringLiteral("LineNumbers"));
}

int TLineNumberBar::BarWidth() const {
    const int digits = std::max(MinDigits, DigitsOf(FLines));
    return 2 * Padding + digits * FEditor->fontMetrics().horizontalAdvance(QLatin1Char('9'));
}

// Compares widths, not counts: from 5 to 999 lines gives false, from 999 to 1000 gives true.
bool TLineNumberBar::FitLines(int lines) {
    const int before = BarWidth();
    FLines = lines;
    return BarWidth() != before;
}

// A scroll shifts the pixels already painted, so only the uncovered strip needs painting.
void TLineNumberBar::FollowUpdate(const QRect& rect, int dy) {
    if (dy != 0) {
        scroll(0, dy);
    } else {
        update(0, rect.y(), width(), rect.height());
    }
}

void TLineNumberBar::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect dirty = event->rect();
    painter.fillRect(dirty, FEditor->palette().color(QPalette::Base));
    const int bar = BarWidth();
    painter.fillRect(QRect(0, dirty.top(), bar, dirty.height()), BarColour);
    painter.setFont(FEditor->font());
    painter.setPen(NumberColour);
    QTextBlock block = FEditor->firstVisibleBlock();
    const QPointF offset = FEditor->contentOffset();
    int top = qRound(FEditor->blockBoundingGeometry(block).translated(offset).top());
    const int lineHeight = FEditor->fontMetrics().height();
    const int lines = std::max(FEditor->LineCount(), 1);
    while (block.isValid() && top <= dirty.bottom()) {
        const int height = qRound(FEditor->blockBoundingRect(block).height());
        // Blocks above the dirty area get no text but still add their height to top.
        if (block.blockNumber() < lines && top + height >= dirty.top()) {
            painter.drawText(0, top, bar - Padding, lineHeight, Qt::AlignRight,
                             QString::number(block.blockNumber() + 1));
        }
        top += height;
        block = block.next();
    }
}
