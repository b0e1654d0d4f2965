/*
 * Lets the user type a text to search for or a line number to go to, in one field that serves
 * both. Open sets the mode and fits the buttons, validator and starting text to it, and Run later
 * reads that mode to decide what the field means. The editor does the searching, moving and
 * closing, while the bar reports failures and remembers the last search for FindAgain. Opening
 * goes through the editor's ShowFindBar or ShowGoToLineBar, because the margins must be laid out
 * again after Open.
 */
#include "ui/editor_find_bar.h"

#include "ui/editor.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

QToolButton* TextButton(QWidget* parent, const char* name, const char* caption, const char* hint) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(QString::fromUtf8(caption));
    button->setToolTip(QString::fromUtf8(hint));
    button->setAutoRaise(true);
    // A click on the button leaves the focus in the field, so the user can go on typing.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

TEditorFindBar::TEditorFindBar(TEditor* editor)
    : QWidget(editor), FEditor(editor), FCaption(new QLabel(this)), FField(new QLineEdit(this)),
      FPrevious(TextButton(this, "FindPrevious", "前へ", "前を検索 (Shift+F3)")),
      FNext(TextButton(this, "FindNext", "次へ", "次を検索 (F3)")),
      FMatchCase(new QCheckBox(QString::fromUtf8("大文字と小文字を区別"), this)),
      FGo(TextButton(this, "GoToLine", "移動", "この行へ移動")), FStatus(new QLabel(this)),
      FClose(TextButton(this, "CloseFindBar", "閉じる", "閉じる (Esc)")),
      FLineNumbers(new QIntValidator(1, 999999999, this)) {
    setObjectName(QStringLiteral("FindBar"));
    // A child widget paints no background of its own by default, and the editor would show
    // through.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    FField->setObjectName(QStringLiteral("FindField"));
    FField->setFixedWidth(200);
    FMatchCase->setObjectName(QStringLiteral("MatchCase"));
    FMatchCase->setFocusPolicy(Qt::NoFocus);
    FStatus->setObjectName(QStringLiteral("FindStatus"));
    QPalette warning = FStatus->palette();
    warning.setColor(QPalette::WindowText, QColor(160, 0, 0));
    FStatus->setPalette(warning);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(4);
    for (QWidget* part : std::initializer_list<QWidget*>{FCaption, FField, FPrevious, FNext,
                                                         FMatchCase, FGo, FStatus}) {
        row->addWidget(part);
    }
    row->addStretch(1);
    row->addWidget(FClose);

    // textEdited fires only for the user's edits, so the setText in Open starts no search.
    connect(FField, &QLineEdit::textEdited, this, &TEditorFindBar::FindAsTyped);
    connect(FPrevious, &QToolButton::clicked, this, [this] { Run(true); });
    connect(FNext, &QToolButton::clicked, this, [this] { Run(false); });
    connect(FGo, &QToolButton::clicked, this, [this] { Run(false); });
    // Closing goes through the editor, which also lays out the margins again and takes the focus
    // back.
    connect(FClose, &QToolButton::clicked, FEditor, &TEditor::CloseFindBar);
}

void TEditorFindBar::Open(TMode mode, const QString& text) {
    FMode = mode;
    const bool find = mode == TMode::Find;
    FCaption->setText(QString::fromUtf8(find ? "検索:" : "行番号:"));
    FPrevious->setVisible(find);
    FNext->setVisible(find);
    FMatchCase->setVisible(find);
    FGo->setVisible(!find);
    // The field doesn't own its validator, so passing null only detaches it and the bar can set it
    // again later.
    FField->setValidator(find ? nullptr : FLineNumbers);
    FField->setText(find && text.isEmpty() ? FLastSearch : text);
    SetStatus({});
    show();
    // With everything selected, the first key typed replaces the offered text.
    FField->selectAll();
    FField->setFocus();
}

QString TEditorFindBar::Status() const {
    return FStatus->text();
}

void TEditorFindBar::SetStatus(const QString& status) {
    FStatus->setText(status);
}

// Uses the remembered search rather than the field, which may hold a line number. Before the first
// search it opens the bar instead.
void TEditorFindBar::FindAgain(bool backward) {
    if (FLastSearch.isEmpty()) {
        FEditor->ShowFindBar();
        return;
    }
    Search(FLastSearch, backward);
}

void TEditorFindBar::Search(const QString& text, bool backward) {
    const bool found = FEditor->FindQ(text, backward, FMatchCase->isChecked());
    // FindQ also gives false for an empty text, which clears the status instead of reporting a
    // miss.
    SetStatus(found || text.isEmpty() ? QString() : QString::fromUtf8("見つかりません"));
}

void TEditorFindBar::Run(bool backward) {
    if (FMode == TMode::GoToLine) {
        bool number = false;
        const int line = FField->text().toInt(&number);
        if (!number) {
            SetStatus(QString::fromUtf8("行番号を入れてください"));
            return;
        }
        FEditor->GoToLine(line);
        FEditor->CloseFindBar();
        return;
    }
    // Stored before the search runs, so a text that isn't found is still the one F3 repeats, and
    // an emptied field makes F3 open the bar.
    FLastSearch = FField->text();
    Search(FLastSearch, backward);
}

void TEditorFindBar::FindAsTyped() {
    if (FMode != TMode::Find) {
        return;
    }
    // Each letter typed searches again from where the current match starts, so the match
    // grows with the text instead of jumping ahead.
    QTextCursor start = FEditor->textCursor();
    // With "ca" selected from 10 to 12, typing "t" puts the caret back at 10, so "cat" at 10 is
    // found.
    start.setPosition(start.selectionStart());
    // The cursor is a copy and FindQ starts from the editor's own, so it must be set back first.
    FEditor->setTextCursor(start);
    Run(false);
}

// Receives the keys that the field leaves unhandled.
void TEditorFindBar::keyPressEvent(QKeyEvent* event) {
    const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
    switch (event->key()) {
    case Qt::Key_Escape:
        FEditor->CloseFindBar();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Run(shift);
        break;
    case Qt::Key_F3:
        FindAgain(shift);
        break;
    default:
        // Ignores the key, which then passes to the editor as the bar's parent.
        QWidget::keyPressEvent(event);
        return;
    }
    // An accepted key stops here; F3 would otherwise search a second time in the editor.
    event->accept();
}
