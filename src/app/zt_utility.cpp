/*
 * Fits each editor's wrap width to its visible area and gives it double-click, resize and wheel
 * handlers. Setup walks the forms, measures each editor once its font is settled, then installs
 * handlers that call back into this object. Resizing runs the same width calculation again, so the
 * wrap follows the window. The list of editors filled during setup lets the destructor detach
 * those handlers.
 */
#include "app/zt_utility.h"

#include "app/message_helpers.h"
#include "platform/casefold.h"
#include "platform/cp932.h"
#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/editor.h"

#include <string_view>

// Half a column is kept free beside the margin and scroll bar. With width 800, margin 40, column 8
// and a scroll bar of 16, 740 pixels remain, or 92 whole columns; the result is 89 with a wrap
// mark and 91 without.
int FittingWrapWidth(const TEditorMetrics& metrics) {
    const int available = metrics.Width - metrics.LeftMargin - metrics.ColumnWidth / 2 -
                          (metrics.VerticalScrollBar ? metrics.VerticalScrollBarWidth : 0);
    return available / metrics.ColumnWidth - (metrics.WrapMark ? 3 : 1);
}

// The handlers capture a raw pointer to this object, so an editor that outlives it would call into
// freed memory. A QPointer turns null when its editor is destroyed, so those are skipped.
TZTUtility::~TZTUtility() {
    for (const QPointer<TEditor>& editor : FEditors) {
        if (editor) {
            editor->OnDblClick = nullptr;
            editor->OnResize = nullptr;
            editor->OnMouseWheel = nullptr;
        }
    }
}

void TZTUtility::SetupEditors() {
    for (TForm* form : Application().Forms()) {
        for (TEditor* editor : form->findChildren<TEditor*>()) {
            SetupEditor(editor);
        }
    }
}

void TZTUtility::SetupEditor(TEditor* editor) {
    // Polishing settles the style and the font the editor is measured with.
    editor->ensurePolished();
    if (editor->ColumnWidth() == 0) {
        return;
    }
    FitWrapWidth(editor);
    editor->OnDblClick = [this](TEditor* sender) { EditorDblClick(sender); };
    editor->OnResize = [this](TEditor* sender) { EditorResize(sender); };
    editor->OnMouseWheel = [this](TEditor* sender, Qt::KeyboardModifiers shift, int delta,
                                  QPoint position, bool& handled) {
        EditorMouseWheel(sender, shift, delta, position, handled);
    };
    FEditors.emplace_back(editor);
}

void TZTUtility::FitWrapWidth(TEditor* editor) {
    const TEditorMetrics metrics = editor->Metrics();
    // Resizes come here without passing the setup's own test, and a zero width would divide by
    // zero.
    if (metrics.ColumnWidth == 0) {
        return;
    }
    editor->SetWrapByte(FittingWrapWidth(metrics));
}

void TZTUtility::EditorResize(TEditor* sender) {
    FitWrapWidth(sender);
}

void TZTUtility::EditorMouseWheel(TEditor* sender, Qt::KeyboardModifiers /*shift*/, int delta,
                                  QPoint /*position*/, bool& /*handled*/) {
    sender->SetTopRow(sender->TopRow() + (delta < 0 ? 1 : -1));
}

void TZTUtility::EditorDblClick(TEditor* sender) {
    switch (sender->TokenKindAtCaret()) {
    case TTokenKind::Url: {
        const std::string url = sender->TokenAtCaret();
        // The desktop opens only what names its scheme; a "www." address is a web address.
        const bool bare = SameTextIgnoreCase(std::string_view(url).substr(0, 4), "www.");
        const std::string target = bare ? "http://" + url : url;
        // A double-click that does nothing visible looks like a broken editor.
        ShowErrorUnless(Sjis("ブラウザーでアドレスを開けませんでした。\r\n\r\n") + target,
                        ShellOpen(target));
        break;
    }
    case TTokenKind::Mail: {
        const std::string target = "mailto:" + sender->TokenAtCaret();
        ShowErrorUnless(Sjis("メールソフトでアドレスを開けませんでした。\r\n\r\n") + target,
                        ShellOpen(target));
        break;
    }
    case TTokenKind::Other:
        sender->SelectTokenAtCaret();
        break;
    }
}
