#include "app/form1.h"

#include "ui/controls.h"
#include "ui/qt_text.h"
#include "ui/toolbar.h"

#include <QKeySequence>
#include <QShortcut>

namespace {

// The button's hint with its shortcut after it, as the desktop writes shortcuts.
void NameShortcut(TToolButton* button, const QKeySequence& keys) {
    const QString hint = button->toolTip();
    const QString shortcut = keys.toString(QKeySequence::NativeText);
    button->setToolTip(hint.isEmpty() ? shortcut
                                      : hint + QStringLiteral(" (") + shortcut + QLatin1Char(')'));
}

} // namespace

void TForm1::BuildShortcuts() {
    const auto bind = [this](const QKeySequence& keys, auto command) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, command);
    };
    // Each key clicks its button, so a key runs exactly what the button runs.
    const std::pair<TToolButton*, QKeySequence> buttons[] = {
        {tbOpenFile, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {tbVQKSave, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {tbVQKSaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {tbTombola, QKeySequence(Qt::Key_F5)},
        {tbAbout, QKeySequence(Qt::Key_F1)},
    };
    for (const auto& [button, keys] : buttons) {
        // While a run goes the run button stops it; only the button and Esc should.
        bind(keys, [this, button] {
            if (button != tbTombola || !IsRunning()) {
                button->click();
            }
        });
        NameShortcut(button, keys);
    }
    const auto turnPage = [this](int step) {
        const int count = PageControl1->count();
        PageControl1->setCurrentIndex((PageControl1->currentIndex() + step + count) % count);
    };
    bind(QKeySequence(Qt::CTRL | Qt::Key_Tab), [turnPage] { turnPage(1); });
    // Shift turns Tab into Backtab; some keyboards report the Shift, some do not.
    bind(QKeySequence(Qt::CTRL | Qt::Key_Backtab), [turnPage] { turnPage(-1); });
    bind(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), [turnPage] { turnPage(-1); });
}
