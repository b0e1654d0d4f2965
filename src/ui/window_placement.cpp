#include "ui/window_placement.h"

#include <QWidget>

TBounds NormalBounds(const QWidget& window) {
    if (window.isMaximized() || window.isFullScreen()) {
        const QRect normal = window.normalGeometry();
        if (normal.isValid()) {
            // Qt keeps the normal rectangle without the frame; the frame is as wide now as it
            // will be then.
            const QPoint frame = window.geometry().topLeft() - window.pos();
            return {normal.x() - frame.x(), normal.y() - frame.y(), normal.width(),
                    normal.height()};
        }
    }
    return {window.x(), window.y(), window.width(), window.height()};
}

void SetBounds(QWidget& window, const TBounds& bounds) {
    window.move(bounds.Left, bounds.Top);
    window.resize(bounds.Width, bounds.Height);
}
