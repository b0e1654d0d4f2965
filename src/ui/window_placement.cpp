#include "ui/window_placement.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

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

namespace {

// The frame's share of the window's outer size. Before the window is first shown the window
// manager has not framed it yet, so a title bar and borders of the style's size are assumed.
QSize FrameSize(const QWidget& window) {
    const QSize frame = window.frameGeometry().size() - window.geometry().size();
    if (frame.width() > 0 || frame.height() > 0) {
        return frame;
    }
    const QStyle* style = window.style();
    const int border = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &window);
    return {2 * border, style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window) + border};
}

const QScreen* ScreenFor(const QWidget& window, QPoint corner) {
    if (const QScreen* screen = QGuiApplication::screenAt(corner)) {
        return screen;
    }
    // Off every screen: the nearest one takes the window.
    const QScreen* nearest = window.screen();
    qint64 best = -1;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        const qint64 dx = std::max({0, area.left() - corner.x(), corner.x() - area.right()});
        const qint64 dy = std::max({0, area.top() - corner.y(), corner.y() - area.bottom()});
        const qint64 distance = dx * dx + dy * dy;
        if (best < 0 || distance < best) {
            best = distance;
            nearest = screen;
        }
    }
    return nearest;
}

} // namespace

TBounds FitToScreen(const QWidget& window, const TBounds& bounds) {
    const QScreen* screen = ScreenFor(window, QPoint(bounds.Left, bounds.Top));
    if (screen == nullptr) {
        return bounds;
    }
    const QRect area = screen->availableGeometry();
    const QSize frame = FrameSize(window);
    TBounds fitted = bounds;
    fitted.Width = std::max(1, std::min(bounds.Width, area.width() - frame.width()));
    fitted.Height = std::max(1, std::min(bounds.Height, area.height() - frame.height()));
    const int outerWidth = fitted.Width + frame.width();
    const int outerHeight = fitted.Height + frame.height();
    fitted.Left = std::clamp(bounds.Left, area.left(),
                             std::max(area.left(), area.left() + area.width() - outerWidth));
    fitted.Top = std::clamp(bounds.Top, area.top(),
                            std::max(area.top(), area.top() + area.height() - outerHeight));
    return fitted;
}
