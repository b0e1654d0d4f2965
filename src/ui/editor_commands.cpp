// What the editor does on the user's commands beyond typing: tokens at the caret, undo within
// its depth, find and go to a line, and its context menu.

#include "ui/editor.h"
#include "ui/editor_find_bar.h"
#include "ui/qt_text.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTextBlock>
#include <algorithm>
#include <memory>

// The span counts from the start of the caret's line, not of the document, so a caller adds the
// block's position before using it on the document. Kind Other means that no link is there.
TTokenSpan TEditor::LinkAtCaret() const {
    const QTextCursor cursor = textCursor();
    return LinkAt(cursor.block().text(), cursor.positionInBlock());
}

TTokenKind TEditor::TokenKindAtCaret() const {
    return LinkAtCaret().Kind;
}

std::string TEditor::TokenAtCaret() const {
    const TTokenSpan link = LinkAtCaret();
    if (link.Kind != TTokenKind::Other) {
        return FromQString(textCursor().block().text().mid(link.Start, link.Length));
    }
    // textCursor() hands out a copy, so selecting the word on it leaves the user's own caret and
    // selection alone.
    QTextCursor word = textCursor();
    word.select(QTextCursor::WordUnderCursor);
    return FromQString(word.selectedText());
}

void TEditor::SelectTokenAtCaret() {
    QTextCursor cursor = textCursor();
    const TTokenSpan link = LinkAtCaret();
    if (link.Kind != TTokenKind::Other) {
        // A link at index 5 of a line that begins at document position 120, 10 characters long, is
        // selected from 125 to 135.
        const int start = cursor.block().position() + link.Start;
        cursor.setPosition(start);
        cursor.setPosition(start + link.Length, QTextCursor::KeepAnchor);
    } else {
        cursor.select(QTextCursor::WordUnderCursor);
    }
    setTextCursor(cursor);
}

bool TEditor::Find(std::string_view text, bool backward, bool matchCase) {
    return FindQ(ToQString(text), backward, matchCase);
}

// Searches in two passes: from the current selection to the end of the document in the search
// direction, then once more from the opposite end. An empty text gives false without moving the
// caret.
bool TEditor::FindQ(const QString& text, bool backward, bool matchCase) {
    if (text.isEmpty()) {
        return false;
    }
    QTextDocument::FindFlags flags;
    if (backward) {
        flags |= QTextDocument::FindBackward;
    }
    if (matchCase) {
        flags |= QTextDocument::FindCaseSensitively;
    }
    // The search runs on the document's characters, so a single-byte text never matches half
    // of a double-byte character.
    QTextCursor found = document()->find(text, textCursor(), flags);
    // The second pass covers the whole document, so when the only match is the one already
    // selected, it is found again and the result is still true.
    if (found.isNull()) {
        QTextCursor around(document());
        around.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
        found = document()->find(text, around, flags);
    }
    // Returning before setTextCursor keeps the caret and selection where they were when nothing
    // matches.
    if (found.isNull()) {
        return false;
    }
    setTextCursor(found);
    return true;
}

void TEditor::GoToLine(int line) {
    // In a text of 10 lines, 0 becomes 1 and 50 becomes 10. The inner max covers a line count of
    // 0, since std::clamp needs an upper bound no lower than the lower one.
    const int target = std::clamp(line, 1, std::max(1, LineCount()));
    QTextCursor cursor(document()->findBlockByNumber(target - 1));
    setTextCursor(cursor);
    centerCursor();
}

void TEditor::ShowFindBar() {
    QString seed = textCursor().selectedText();
    // Qt puts a paragraph separator where a selection crosses a line break. Such a selection can't
    // serve as a one-line search text, so the bar gets an empty seed and falls back to its last
    // search.
    if (seed.contains(QChar::ParagraphSeparator)) {
        seed.clear();
    }
    FFindBar->Open(TEditorFindBar::TMode::Find, seed);
    // Has to follow Open, which shows the bar: the margins are worked out for the bars as they
    // stand.
    MarginsChanged();
}

void TEditor::ShowGoToLineBar() {
    FFindBar->Open(TEditorFindBar::TMode::GoToLine,
                   QString::number(textCursor().blockNumber() + 1));
    MarginsChanged();
}

void TEditor::CloseFindBar() {
    // Without this return, closing a bar that is already hidden would still pull the keyboard
    // focus to the editor.
    if (FFindBar->isHidden()) {
        return;
    }
    FFindBar->hide();
    MarginsChanged();
    setFocus();
}

// Takes the editor's own commands first and leaves every other key to the library. Undo and redo
// go through Undo and Redo here, so that the keys keep to the same depth as the context menu.
void TEditor::keyPressEvent(QKeyEvent* event) {
    const QKeyCombination key = event->keyCombination();
    // A read-only editor lets the library's own handling ignore undo and redo.
    const bool editable = !isReadOnly();
    if (editable && event->matches(QKeySequence::Undo)) {
        Undo();
    } else if (editable && event->matches(QKeySequence::Redo)) {
        Redo();
    } else if (key == QKeyCombination(Qt::ControlModifier, Qt::Key_F)) {
        ShowFindBar();
    } else if (key == QKeyCombination(Qt::ControlModifier, Qt::Key_G)) {
        // Shift is masked out before the comparison, so F3 and Shift+F3 both match, while Ctrl+F3
        // goes to the library.
        ShowGoToLineBar();
    } else if (key.key() == Qt::Key_F3 && (key.keyboardModifiers() & ~Qt::ShiftModifier) == 0) {
        FFindBar->FindAgain((key.keyboardModifiers() & Qt::ShiftModifier) != 0);
    } else if (key == QKeyCombination(Qt::Key_Escape) && !FFindBar->isHidden()) {
        CloseFindBar();
    } else {
        QPlainTextEdit::keyPressEvent(event);
        // Skips the accept below, so a key the library ignored stays ignored and can travel on to
        // the parent widget.
        return;
    }
    event->accept();
}

void TEditor::contextMenuEvent(QContextMenuEvent* event) {
    // The caller owns the menu the library creates. exec below returns only once the menu is
    // closed, so deleting it at the end of this method is soon enough.
    const std::unique_ptr<QMenu> menu(createStandardContextMenu(event->pos()));
    // The menu's own undo and redo would reach past the editor's depth; its captions are the
    // library's English ones.
    const struct {
        const char* Name;
        const char* Caption;
    } captions[] = {
        {"edit-undo", "元に戻す(&U)"},    {"edit-redo", "やり直し(&R)"},
        {"edit-cut", "切り取り(&T)"},     {"edit-copy", "コピー(&C)"},
        {"edit-paste", "貼り付け(&P)"},   {"edit-delete", "削除(&D)"},
        {"select-all", "すべて選択(&A)"}, {"link-copy", "リンクの場所をコピー(&L)"},
    };
    for (QAction* action : menu->actions()) {
        for (const auto& c : captions) {
            // Actions are recognised by object name because their captions change with the
            // language. An action not in the table keeps the library's caption.
            if (action->objectName() == QLatin1String(c.Name)) {
                action->setText(QString::fromUtf8(c.Caption));
            }
        }
        if (action->objectName() == QLatin1String("edit-undo")) {
            // Cuts the library's own slot off first; otherwise one choice would run both its undo
            // and the editor's.
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, &TEditor::Undo);
            action->setEnabled(CanUndo() && !isReadOnly());
        } else if (action->objectName() == QLatin1String("edit-redo")) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, &TEditor::Redo);
            action->setEnabled(CanRedo() && !isReadOnly());
        }
    }
    menu->exec(event->globalPos());
}
