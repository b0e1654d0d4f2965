#pragma once

#include <QIcon>
#include <QList>
#include <QToolBar>
#include <QToolButton>
#include <string>
#include <string_view>

// Pictures for tool buttons, by index.
class TImageList : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Count READ Count)
public:
    TImageList(QObject* owner, const char* name);
    int Count() const { return static_cast<int>(FIcons.size()); }
    void Add(const QIcon& icon) { FIcons.append(icon); }
    // An index outside the list gives no picture.
    QIcon Icon(int index) const { return FIcons.value(index); }

private:
    QList<QIcon> FIcons;
};

// A flat button showing one picture of its tool bar's image list, with its hint on hover.
class TToolButton : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_PROPERTY(QString Hint READ toolTip WRITE setToolTip)
public:
    TToolButton(QWidget* parent, const char* name, const TImageList* images, int imageIndex,
                std::string_view hint);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int index);
    std::string Hint() const;

private:
    const TImageList* FImages;
    int FImageIndex = -1;
};

// A gap between groups of a tool bar, with a thin divider in its middle.
class TToolSeparator : public QWidget {
    Q_OBJECT
public:
    explicit TToolSeparator(QWidget* parent, int width = 8);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// One row of controls; it neither moves nor floats and shows the hints of its buttons.
class TToolBar : public QToolBar {
    Q_OBJECT
public:
    TToolBar(QWidget* parent, const char* name);
    // Adds the control at the right end of the row.
    template <class Control> Control* Add(Control* control) {
        addWidget(control);
        return control;
    }
    void AddSeparator(int width = 8) { addWidget(new TToolSeparator(this, width)); }
};
