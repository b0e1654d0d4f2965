/*
 * Sets up fixed-size icon buttons, dividers and the row that holds them. A button takes its
 * picture from an image list it does not own, so the list must outlive every later SetImageIndex
 * call.
 */
#include "ui/toolbar.h"

#include "ui/qt_text.h"

#include <QPainter>
#include <QStyleOption>

TImageList::TImageList(QObject* owner, const char* name) : QObject(owner) {
    setObjectName(QString::fromLatin1(name));
}

TToolButton::TToolButton(QWidget* parent, const char* name, const TImageList* images,
                         int imageIndex, std::string_view hint)
    : QToolButton(parent), FImages(images) {
    setObjectName(QString::fromLatin1(name));
    setAutoRaise(true);
    // Reachable with Tab, so every command works without a mouse.
    setFocusPolicy(Qt::TabFocus);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setFixedSize(23, 22);
    setIconSize(QSize(16, 16));
    setToolTip(ToQString(hint));
    SetImageIndex(imageIndex);
}

void TToolButton::SetImageIndex(int index) {
    FImageIndex = index;
    // The icon is fetched once, here: a picture added to the list afterwards appears only when
    // SetImageIndex is called again, and without a list the button gets an empty icon.
    setIcon(FImages != nullptr ? FImages->Icon(index) : QIcon());
}

std::string TToolButton::Hint() const {
    return FromQString(toolTip());
}

TToolSeparator::TToolSeparator(QWidget* parent, int width) : QWidget(parent) {
    setFixedWidth(width);
}

void TToolSeparator::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    // The flag describes the tool bar's direction, so the style draws the divider upright.
    option.state |= QStyle::State_Horizontal;
    style()->drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &option, &painter, this);
}

TToolBar::TToolBar(QWidget* parent, const char* name) : QToolBar(parent) {
    setObjectName(QString::fromLatin1(name));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 16));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}
