#pragma once

#include <QWidget>

class QCheckBox;
class QIntValidator;
class QLabel;
class QLineEdit;
class QToolButton;
class TEditor;

// The small bar under an editor's text for finding a text (Ctrl+F; Enter and F3 find the next,
// Shift+Enter and Shift+F3 the previous) or going to a line (Ctrl+G; Enter goes). Esc closes it
// and gives the keyboard back to the text. Finding ignores letter case unless asked.
class TEditorFindBar : public QWidget {
    Q_OBJECT
public:
    enum class TMode { Find, GoToLine };

    explicit TEditorFindBar(TEditor* editor);
    Q_DISABLE_COPY_MOVE(TEditorFindBar)

    // Shows the bar in the mode with the text in its field, selected and focused.
    void Open(TMode mode, const QString& text);
    TMode Mode() const { return FMode; }
    QLineEdit* Field() const { return FField; }
    QCheckBox* MatchCase() const { return FMatchCase; }
    // What the last search or jump said: empty when it went as asked.
    QString Status() const;

    // Finds the last searched text again, or opens the bar when nothing was searched yet.
    void FindAgain(bool backward);
    // Runs the field: finds in Find mode, jumps in GoToLine mode.
    void Run(bool backward);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FindAsTyped();
    void Search(const QString& text, bool backward);
    void SetStatus(const QString& status);

    TEditor* FEditor;
    TMode FMode = TMode::Find;
    QLabel* FCaption;
    QLineEdit* FField;
    QToolButton* FPrevious;
    QToolButton* FNext;
    QCheckBox* FMatchCase;
    QToolButton* FGo;
    QLabel* FStatus;
    QToolButton* FClose;
    QIntValidator* FLineNumbers;
    QString FLastSearch;
};
