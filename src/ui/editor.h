#pragma once

#include <QPlainTextEdit>
#include <functional>
#include <string>
#include <string_view>

class TLineNumberBar;
class TEditor;

using TEditorEvent = std::function<void(TEditor* sender)>;
// delta: the wheel's signed step; handled: set it to stop the editor's own scrolling.
using TEditorWheelEvent = std::function<void(TEditor* sender, int delta, bool& handled)>;

// The multi-line text editor. Its text is the lines joined by CR LF, with no line break after
// the last line unless that line is empty; setting the text splits it at CR LF, lone CR and lone
// LF. An empty last line is not counted as a line. All texts are CP932.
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
    void SetModified(bool modified) { FModified = modified; }

    bool ShowLineNumbers() const { return FShowLineNumbers; }
    void SetShowLineNumbers(bool show);
    int TextMargin() const { return FTextMargin; }
    void SetTextMargin(int margin);
    // Pixels left of the text: the text margin plus the line-number bar when shown.
    int LeftMargin() const;
    // Width of one single-byte column in pixels.
    int ColumnWidth() const;
    int WrapByte() const { return FWrapByte; }
    void SetWrapByte(int columns);
    int TopRow() const;
    void SetTopRow(int row);

    TEditorEvent OnChange;
    // Runs instead of the editor's own word selection; the caret stands where the user clicked.
    TEditorEvent OnDblClick;
    TEditorEvent OnResize;
    TEditorWheelEvent OnMouseWheel;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString TextQ() const;
    void SetTextQ(const QString& text);
    void ContentsChanged(int position, int removed, int added);
    void UpdateMargins();

    friend class TLineNumberBar;
    TLineNumberBar* FLineNumbers = nullptr;
    bool FModified = false;
    bool FShowLineNumbers = false;
    int FTextMargin = 0;
    int FWrapByte = 80;
};

// The editors' font: "ＭＳ ゴシック" where it exists, a Japanese monospace face elsewhere.
QFont EditorFont();
