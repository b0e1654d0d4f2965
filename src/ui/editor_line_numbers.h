#pragma once

#include <QWidget>

class TEditor;

// The line-number bar left of an input editor's text: three digits, counting from 1. It paints
// only the lines in view, so its cost does not grow with the document.
class TLineNumberBar : public QWidget {
    Q_OBJECT
public:
    explicit TLineNumberBar(TEditor* editor);
    Q_DISABLE_COPY_MOVE(TLineNumberBar)

    int BarWidth() const;
    // Follows the editor's scrolling and repaints.
    void FollowUpdate(const QRect& rect, int dy);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TEditor* FEditor;
};
