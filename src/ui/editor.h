#pragma once

#include "ui/editor_tokens.h"

#include <QPlainTextEdit>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TEditorFindBar;
class TEditorRuler;
class TLineNumberBar;
class TEditor;

using TEditorEvent = std::function<void(TEditor* sender)>;
// shift: the modifier keys held; delta: the wheel's signed step; position: the mouse in the
// editor's coordinates; handled: set it to say the message needs nothing more.
using TEditorWheelEvent = std::function<void(TEditor* sender, Qt::KeyboardModifiers shift,
                                             int delta, QPoint position, bool& handled)>;

// What the editor tells about its size, in pixels.
struct TEditorMetrics {
    int Width = 0;
    // The text margin plus the line-number bar when shown.
    int LeftMargin = 0;
    // One single-byte column, in whole pixels.
    int ColumnWidth = 0;
    bool VerticalScrollBar = false;
    int VerticalScrollBarWidth = 0;
    bool WrapMark = false;
};

// The multi-line text editor. Its text is the lines joined by CR LF, with no line break after
// the last line unless that line is empty; setting the text splits it at CR LF, lone CR and lone
// LF. An empty last line is not counted as a line. All texts are CP932.
//
// It reads like a programmer's editor: a column ruler, line-end, end-of-file and wrap marks,
// links and bracket pairs in colour (worked out only for the lines on screen, so a text of
// 100,000 lines costs no more to show than a short one), a find bar (Ctrl+F, F3, Shift+F3) and
// a go-to-line bar (Ctrl+G).
class TEditor : public QPlainTextEdit {
    Q_OBJECT
    Q_PROPERTY(QString Text READ TextQ WRITE SetTextQ)
    Q_PROPERTY(bool Modified READ Modified WRITE SetModified)
    Q_PROPERTY(bool ReadOnly READ isReadOnly WRITE setReadOnly)
    Q_PROPERTY(int WrapByte READ WrapByte WRITE SetWrapByte)
    Q_PROPERTY(int TopRow READ TopRow WRITE SetTopRow)
    Q_PROPERTY(bool ShowLineNumbers READ ShowLineNumbers WRITE SetShowLineNumbers)
    Q_PROPERTY(int TextMargin READ TextMargin WRITE SetTextMargin)

public:
    static constexpr int MinWrapByte = 20;
    static constexpr int MaxWrapByte = 250;
    static constexpr int TabColumns = 8;
    static constexpr int UndoDepth = 64;

    TEditor(QWidget* parent, const char* name);
    Q_DISABLE_COPY_MOVE(TEditor)

    std::string Text() const;
    void SetText(std::string_view text);
    void Clear();
    int LineCount() const;
    // The line at a 0-based index; an index outside the document gives an empty text.
    std::string Lines(int index) const;
    // Adds the text as the new last line; line breaks inside it make further lines. A batch of
    // lines joined by CR LF goes in as one document operation.
    void AppendLine(std::string_view text);
    std::string SelectedText() const;

    // Set by every change of the text, by the program too; only SetModified(false) clears it.
    bool Modified() const { return FModified; }
    // Clearing the flag also makes the text the saved one (MarkSaved); setting it makes the text
    // differ from any saved one until it is marked again.
    void SetModified(bool modified);
    // Whether the text differs from the one last marked as saved. Unlike Modified, undoing back
    // to the saved text counts as unchanged; a text the program put in counts as changed.
    bool ChangedSinceSaved() const;
    // Makes the text as it is now the saved one, leaving the modified flag alone: for a text
    // taken from where it is kept, which nothing would lose.
    void MarkSaved();

    bool ShowLineNumbers() const { return FShowLineNumbers; }
    void SetShowLineNumbers(bool show);
    // Lines holding any of these words (CP932) are drawn in red over their other colours, so
    // that failures stand out in a long log.
    void SetAlertWords(const std::vector<std::string>& words);
    int TextMargin() const { return FTextMargin; }
    void SetTextMargin(int margin);
    // Pixels left of the text: the text margin plus the line-number bar when shown.
    int LeftMargin() const;
    // Width of one single-byte column in whole pixels (the exact advance rounded up); a
    // double-byte character takes two columns.
    int ColumnWidth() const;
    qreal ColumnAdvance() const;
    TEditorMetrics Metrics() const;
    bool ShowWrapMark() const { return FShowWrapMark; }
    void SetShowWrapMark(bool show);
    // The wrap position in single-byte columns, always within MinWrapByte to MaxWrapByte. Word
    // wrap stays off; the wrap mark shows where it stands.
    int WrapByte() const { return FWrapByte; }
    void SetWrapByte(int columns);
    int TopRow() const;
    // Limited to 0 through the line count.
    void SetTopRow(int row);

    // The token at the caret: a URL or mail address that holds the character after the caret
    // (or ends right before it), else the word there.
    TTokenKind TokenKindAtCaret() const;
    std::string TokenAtCaret() const;
    void SelectTokenAtCaret();

    // Undo and redo reach back UndoDepth steps at most.
    bool CanUndo() const { return FUndoSteps > 0; }
    bool CanRedo() const { return FRedoSteps > 0; }
    void Undo();
    void Redo();

    // Selects the next (or previous) occurrence of the text after (before) the selection,
    // going round the end of the document; false when there is none. Letter case is ignored
    // unless matchCase is set.
    bool Find(std::string_view text, bool backward = false, bool matchCase = false);
    bool FindQ(const QString& text, bool backward, bool matchCase);
    // Puts the caret at the start of a 1-based line, limited to the lines there are, and
    // brings it into view.
    void GoToLine(int line);
    void ShowFindBar();
    void ShowGoToLineBar();
    void CloseFindBar();
    TEditorFindBar* FindBar() const { return FFindBar; }

    TEditorEvent OnChange;
    // Runs instead of the editor's own word selection; the caret stands before the character
    // the user clicked.
    TEditorEvent OnDblClick;
    // Runs when the control or its text area changes size.
    TEditorEvent OnResize;
    // Runs for every vertical wheel message and then stands for the editor's own scrolling:
    // with a handler, one message moves the text only as the handler moves it.
    TEditorWheelEvent OnMouseWheel;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString TextQ() const;
    void SetTextQ(const QString& text);
    // The text with every line break one LF already.
    void SetLines(const QString& lines);
    void ContentsChanged(int position, int removed, int added);
    void FollowUndoStack();
    // Lays out the bars around the text; true when the text area changed its width.
    bool UpdateMargins();
    // After a bar changed: a text area of another width is a resize too.
    void MarginsChanged();
    void UpdateTabStops();
    void HighlightVisibleLines();
    void PaintMarks(QPainter& painter);
    // The viewport x of column 0 of the text, scrolling included.
    qreal ColumnZeroX() const;
    TTokenSpan LinkAtCaret() const;

    friend class TLineNumberBar;
    friend class TEditorRuler;
    TLineNumberBar* FLineNumbers = nullptr;
    TEditorRuler* FRuler = nullptr;
    TEditorFindBar* FFindBar = nullptr;
    bool FModified = false;
    bool FShowLineNumbers = false;
    bool FShowWrapMark = true;
    int FTextMargin = 0;
    int FWrapByte = 80;
    int FUndoSteps = 0;
    int FRedoSteps = 0;
};

// The editors' font: "ＭＳ ゴシック" where it exists, a Japanese monospace face elsewhere,
// 13 pixels high.
QFont EditorFont();
