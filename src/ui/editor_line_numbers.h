#pragma once

#include <QWidget>

class TEditor;

// The strip left of an input editor's text: the line-number bar (at least three digits,
// counting from 1) and the text margin after it. It paints only the lines in view, so
// its cost does not grow with the document.
class TLineNumberBar : public QWidget {
    Q_OBJECT
public:
    explicit TLineNumberBar(TEditor* editor);
    Q_DISABLE_COPY_MOVE(TLineNumberBar)

    // The numbers' part; more than 999 lines widen it rather than cut their numbers.
    int BarWidth() const;
    // Sizes the bar for a line count, before or after the document has that many lines; true
    // when its width changes.
    bool FitLines(int lines);
    // Follows the editor's scrolling and repaints.
    void FollowUpdate(const QRect& rect, int dy);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TEditor* FEditor;
    int FLines = 0;
};
