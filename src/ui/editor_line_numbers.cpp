#include "ui/editor_line_numbers.h"

#include "ui/editor.h"

#include <QPainter>
#include <QTextBlock>

namespace {
constexpr int Digits = 3;
constexpr int Padding = 4;
} // namespace

TLineNumberBar::TLineNumberBar(TEditor* editor) : QWidget(editor), FEditor(editor) {
    setObjectName(QStringLiteral("LineNumbers"));
}

int TLineNumberBar::BarWidth() const {
    return 2 * Padding + Digits * FEditor->fontMetrics().horizontalAdvance(QLatin1Char('9'));
}

void TLineNumberBar::FollowUpdate(const QRect& rect, int dy) {
    if (dy != 0) {
        scroll(0, dy);
    } else {
        update(0, rect.y(), width(), rect.height());
    }
}

void TLineNumberBar::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(240, 240, 240));
    painter.setFont(FEditor->font());
    painter.setPen(QColor(96, 96, 96));
    QTextBlock block = FEditor->firstVisibleBlock();
    const QPointF offset = FEditor->contentOffset();
    int top = qRound(FEditor->blockBoundingGeometry(block).translated(offset).top());
    const int lineHeight = FEditor->fontMetrics().height();
    const int lines = FEditor->LineCount();
    while (block.isValid() && top <= event->rect().bottom()) {
        const int height = qRound(FEditor->blockBoundingRect(block).height());
        if (block.blockNumber() < std::max(lines, 1) && top + height >= event->rect().top()) {
            painter.drawText(0, top, width() - Padding, lineHeight, Qt::AlignRight,
                             QString::number(block.blockNumber() + 1));
        }
        top += height;
        block = block.next();
    }
}
