#pragma once

#include <QWidget>

class TEditor;

// The column ruler above an editor's text: a tick for every column, a longer one every five
// and a gauge mark with its number every ten, the caret's column and the wrap width marked.
// It moves with the text when the text scrolls sideways.
class TEditorRuler : public QWidget {
    Q_OBJECT
public:
    explicit TEditorRuler(TEditor* editor);
    Q_DISABLE_COPY_MOVE(TEditorRuler)

    int BarHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont NumberFont() const;
    TEditor* FEditor;
};
