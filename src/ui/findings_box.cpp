/*
 * Shows a question above a table of findings and returns Yes or No, with a line number when a row
 * was picked. ShowFindingsBox hands the question to AskResponder when a test responder is
 * installed and otherwise builds a modal dialog. Both give a picked row the same meaning: No
 * together with that row's line.
 */
#include "ui/findings_box.h"

#include "platform/cp932.h"
#include "ui/qt_text.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const char* const GoOnCaption = "このまま作成(&Y)";
const char* const StopCaption = "中止(&N)";

// Zero or a negative number stands for a finding without a line and shows as "-".
QString LineText(int line) {
    return line > 0 ? QString::number(line) : QStringLiteral("-");
}

TFindingsAnswer AskResponder(std::string_view question, const std::vector<TFindingRow>& rows,
                             bool stopFirst) {
    TTestResponder& responder = *InstalledTestResponder();
    TQuestion asked;
    asked.Kind = TQuestionKind::FindingsBox;
    asked.Title = Sjis("確認");
    asked.Text = std::string(question);
    asked.Buttons = {Sjis(GoOnCaption), Sjis(StopCaption)};
    asked.DefaultButton = stopFirst ? asked.Buttons[1] : asked.Buttons[0];
    // Each row becomes one text with tabs between line, severity and message, in the order of the
    // dialog's columns.
    for (const TFindingRow& row : rows) {
        asked.Rows.push_back(FromQString(LineText(row.Line)) + "\t" + row.Severity + "\t" +
                             row.Text);
    }
    const int chosen = responder.TakeChosenRow();
    const TModalResult result =
        responder.AnswerBox(std::move(asked), stopFirst ? TModalResult::No : TModalResult::Yes);
    if (chosen >= 0 && chosen < static_cast<int>(rows.size())) {
        return {TModalResult::No, rows[static_cast<std::size_t>(chosen)].Line};
    }
    return {result, 0};
}

} // namespace

TFindingsAnswer ShowFindingsBox(std::string_view question, const std::vector<TFindingRow>& rows,
                                bool stopFirst) {
    if (InstalledTestResponder() != nullptr) {
        return AskResponder(question, rows, stopFirst);
    }
    QDialog box(QApplication::activeWindow());
    box.setWindowTitle(QString::fromUtf8("確認"));
    box.setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(&box);
    auto* label = new QLabel(ToQString(question), &box);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* table = new QTreeWidget(&box);
    table->setRootIsDecorated(false);
    table->setHeaderLabels(
        {QString::fromUtf8("行"), QString::fromUtf8("種類"), QString::fromUtf8("内容")});
    for (const TFindingRow& row : rows) {
        auto* item = new QTreeWidgetItem(
            table, {LineText(row.Line), ToQString(row.Severity), ToQString(row.Text)});
        // The number is stored beside its text, so a double-click need not parse a cell that may
        // hold "-".
        item->setData(0, Qt::UserRole, row.Line);
        item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    }
    table->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    table->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    table->setToolTip(QString::fromUtf8("ダブルクリックでその行へ移動します"));
    layout->addWidget(table);
    auto* buttons = new QDialogButtonBox(&box);
    // The roles decide the result, not the captions: AcceptRole leads to accept and Yes,
    // RejectRole to reject and No.
    QPushButton* goOn =
        buttons->addButton(QString::fromUtf8(GoOnCaption), QDialogButtonBox::AcceptRole);
    QPushButton* stop =
        buttons->addButton(QString::fromUtf8(StopCaption), QDialogButtonBox::RejectRole);
    (stopFirst ? stop : goOn)->setDefault(true);
    (stopFirst ? stop : goOn)->setFocus();
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    // The handler writes here through a reference while exec runs; 0 stays when no row is
    // double-clicked.
    int chosenLine = 0;
    QObject::connect(table, &QTreeWidget::itemDoubleClicked, &box,
                     [&box, &chosenLine](QTreeWidgetItem* item) {
                         chosenLine = item->data(0, Qt::UserRole).toInt();
                         // Going to a line closes the box as No, so the caller does not carry on
                         // while the user looks at the finding.
                         box.reject();
                     });
    box.resize(640, 360);
    const bool accepted = box.exec() == QDialog::Accepted;
    return {accepted ? TModalResult::Yes : TModalResult::No, chosenLine};
}
