/*
 * Paints a column scale over an editor's text. Origin, column width, caret and wrap position are
 * read from the editor on every paint, so nothing is cached and the ruler must be repainted when
 * one of them changes. The caret cell goes down first, then the ticks and numbers over it, and the
 * wrap mark last.
 */
#include "ui/editor_ruler.h"

#include "ui/editor.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace {
const QColor RulerColour(240, 240, 240);
const QColor TickColour(96, 96, 96);
const QColor CaretColour(0, 0, 128);
const QColor WrapColour(192, 192, 192);
constexpr int NumberPixels = 9;
} // namespace

TEditorRuler::TEditorRuler(TEditor* editor) : QWidget(editor), FEditor(editor) {
    setObjectName(QStringLiteral("Ruler"));
}

// The fixed pixel size keeps BarHeight independent of the editor's font size.
QFont TEditorRuler::NumberFont() const {
    QFont font = FEditor->font();
    font.setPixelSize(NumberPixels);
    return font;
}

int TEditorRuler::BarHeight() const {
    return QFontMetrics(NumberFont()).height() + 4;
}

void TEditorRuler::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), RulerColour);
    const int bottom = height() - 1;
    painter.setPen(TickColour);
    painter.drawLine(0, bottom, width(), bottom);

    // Ruler x = text-area x + the left margin, which lies under the line-number bar.
    const qreal zero = FEditor->LeftMargin() + FEditor->ColumnZeroX();
    const qreal column = FEditor->ColumnAdvance();
    const int left = FEditor->LeftMargin();
    if (column <= 0) {
        return;
    }
    // Columns scrolled off to the left must not show above the line-number bar.
    painter.setClipRect(left, 0, width() - left, height());

    const QRect caret = FEditor->cursorRect();
    // Rounds because the caret's pixel is whole while a column may be fractional: 22 pixels at 7.5
    // a column is 2.93, so column 3.
    const int caretColumn =
        static_cast<int>(std::lround((FEditor->LeftMargin() + caret.left() - zero) / column));
    painter.fillRect(QRectF(zero + caretColumn * column, 0, column, bottom), CaretColour);

    // Scrolled 80 pixels sideways with columns of 8, painting starts at column 10.
    const int first = std::max(0, static_cast<int>((left - zero) / column));
    const int last = static_cast<int>((width() - zero) / column) + 1;
    painter.setFont(NumberFont());
    const QFontMetrics numbers(NumberFont());
    for (int c = first; c <= last; ++c) {
        const int x = static_cast<int>(std::lround(zero + c * column));
        const int tick = c % 10 == 0 ? bottom : (c % 5 == 0 ? 5 : 3);
        // White keeps the tick visible on the dark caret cell.
        painter.setPen(c == caretColumn ? Qt::white : TickColour);
        painter.drawLine(x, bottom - tick, x, bottom);
        if (c % 10 == 0 && c > 0) {
            painter.setPen(TickColour);
            painter.drawText(x + 2, 1 + numbers.ascent(), QString::number(c));
        }
    }
    if (FEditor->ShowWrapMark()) {
        const int x = static_cast<int>(std::lround(zero + FEditor->WrapByte() * column));
        painter.setPen(QPen(WrapColour.darker(150), 2));
        painter.drawLine(x, 0, x, bottom);
    }
}
