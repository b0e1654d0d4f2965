/*
 * Shows modal message boxes and turns the way each was closed into a TModalResult. Each Show
 * function first looks for an installed test responder; if there is one, the question goes to it
 * as a TQuestion in CP932 and no window opens. Otherwise a QMessageBox is built over the active
 * window, run, and its clicked button compared with the ones added. The confirmation box is split
 * into creating and running, so the two halves must agree on its object names and its close flag.
 */
#include "ui/message_boxes.h"

#include "platform/cp932.h"
#include "ui/application.h"
#include "ui/qt_path.h"
#include "ui/qt_text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>

namespace {

const char* const YesCaption = "はい(&Y)";
const char* const NoCaption = "いいえ(&N)";
const char* const OkCaption = "OK";

// Closing by the title bar must give Cancel, while Esc answers No. QMessageBox would treat both
// as its escape button, so the box remembers a close request itself.
class TConfirmBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    // Set by closeEvent and read by RunConfirmBox after exec; it has to be reset before each run.
    bool ClosedByTitleBar = false;

protected:
    // The base class still handles the event and records the escape button, here No, as clicked.
    // The flag is therefore the one thing that tells a title bar close from Esc.
    void closeEvent(QCloseEvent* event) override {
        ClosedByTitleBar = true;
        QMessageBox::closeEvent(event);
    }
};

// Null when no window of the application is active; the box then opens without a parent.
QWidget* BoxParent() {
    return QApplication::activeWindow();
}

// Call this only with a responder installed, as the pointer is used unchecked. The texts must
// already be CP932, and defaultButton should be one of the captions in buttons. defaultAnswer is
// the result that belongs to that button, so the two have to be chosen together.
TModalResult AskResponder(TQuestionKind kind, std::string title, std::string_view text,
                          std::vector<std::string> buttons, std::string defaultButton,
                          TModalResult defaultAnswer, const TFileNames& fileNames = {}) {
    TQuestion question;
    question.Kind = kind;
    question.Title = std::move(title);
    question.Text = std::string(text);
    question.Buttons = std::move(buttons);
    question.DefaultButton = std::move(defaultButton);
    question.FileNames = fileNames;
    return InstalledTestResponder()->AnswerBox(std::move(question), defaultAnswer);
}

TModalResult ShowOkBox(QMessageBox::Icon icon, const std::string& title, std::string_view text,
                       const TFileNames& fileNames) {
    QMessageBox box(icon, ToQString(title), TextWithFileNames(text, fileNames),
                    QMessageBox::NoButton, BoxParent());
    QPushButton* ok = box.addButton(QString::fromUtf8(OkCaption), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    // With OK as the escape button, Esc and the title bar also close the box, and the result is OK
    // whichever way was used.
    box.setEscapeButton(ok);
    box.exec();
    return TModalResult::OK;
}

} // namespace

TModalResult ShowErrorBox(std::string_view text, const TFileNames& fileNames) {
    const std::string title = Sjis("エラー");
    if (InstalledTestResponder() != nullptr) {
        return AskResponder(TQuestionKind::ErrorBox, title, text, {Sjis(OkCaption)},
                            Sjis(OkCaption), TModalResult::OK, fileNames);
    }
    return ShowOkBox(QMessageBox::Critical, title, text, fileNames);
}

TModalResult ShowSaveChangesBox(std::string_view text, const TFileNames& fileNames) {
    // The captions are shared by both paths: the responder gets them through Sjis, Qt through
    // fromUtf8.
    const char* const save = "保存(&S)";
    const char* const discard = "保存しない(&N)";
    const char* const cancel = "キャンセル";
    if (InstalledTestResponder() != nullptr) {
        return AskResponder(TQuestionKind::SaveChangesBox, Sjis("確認"), text,
                            {Sjis(save), Sjis(discard), Sjis(cancel)}, Sjis(save),
                            TModalResult::Yes, fileNames);
    }
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8("確認"),
                    TextWithFileNames(text, fileNames), QMessageBox::NoButton, BoxParent());
    QPushButton* yes = box.addButton(QString::fromUtf8(save), QMessageBox::AcceptRole);
    QPushButton* no = box.addButton(QString::fromUtf8(discard), QMessageBox::DestructiveRole);
    QPushButton* back = box.addButton(QString::fromUtf8(cancel), QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(back);
    box.exec();
    if (box.clickedButton() == yes) {
        return TModalResult::Yes;
    }
    // Whatever is neither of the first two buttons counts as Cancel, so an unclear ending never
    // leads to saving or discarding.
    return box.clickedButton() == no ? TModalResult::No : TModalResult::Cancel;
}

TModalResult ShowChoiceBox(std::string_view text, const std::array<std::string, 3>& captions) {
    if (InstalledTestResponder() != nullptr) {
        // The third caption is passed as the default button together with Cancel, matching the
        // default and escape button of the real box below.
        return AskResponder(TQuestionKind::ChoiceBox, Sjis("確認"), text,
                            {captions[0], captions[1], captions[2]}, captions[2],
                            TModalResult::Cancel);
    }
    QMessageBox box(QMessageBox::Question, QString::fromUtf8("確認"), ToQString(text),
                    QMessageBox::NoButton, BoxParent());
    QPushButton* first = box.addButton(ToQString(captions[0]), QMessageBox::YesRole);
    QPushButton* second = box.addButton(ToQString(captions[1]), QMessageBox::NoRole);
    QPushButton* third = box.addButton(ToQString(captions[2]), QMessageBox::RejectRole);
    box.setDefaultButton(third);
    box.setEscapeButton(third);
    box.exec();
    if (box.clickedButton() == first) {
        return TModalResult::Yes;
    }
    return box.clickedButton() == second ? TModalResult::No : TModalResult::Cancel;
}

TModalResult ShowPlainBox(std::string_view text) {
    // Read at each call, so the box follows a changed application title.
    const std::string title = Application().Title();
    if (InstalledTestResponder() != nullptr) {
        return AskResponder(TQuestionKind::PlainBox, title, text, {Sjis(OkCaption)},
                            Sjis(OkCaption), TModalResult::OK);
    }
    return ShowOkBox(QMessageBox::NoIcon, title, text, {});
}

TModalResult ShowConfirmBox(std::string_view text, bool defaultNo, const TFileNames& fileNames) {
    if (InstalledTestResponder() != nullptr) {
        const std::string yes = Sjis(YesCaption);
        const std::string no = Sjis(NoCaption);
        // Button and answer follow the same flag: with defaultNo the responder is offered
        // "いいえ(&N)" and No, otherwise "はい(&Y)" and Yes.
        return AskResponder(TQuestionKind::ConfirmBox, Sjis("確認"), text, {yes, no},
                            defaultNo ? no : yes, defaultNo ? TModalResult::No : TModalResult::Yes,
                            fileNames);
    }
    std::unique_ptr<QMessageBox> box = CreateConfirmBox(text, defaultNo, fileNames);
    return RunConfirmBox(*box);
}

// The caller owns the box and may inspect it or click its buttons before or while it runs. Both
// buttons are added by hand, so they carry the Japanese captions rather than Qt's standard ones.
std::unique_ptr<QMessageBox> CreateConfirmBox(std::string_view text, bool defaultNo,
                                              const TFileNames& fileNames) {
    auto box = std::make_unique<TConfirmBox>(QMessageBox::Question, QString::fromUtf8("確認"),
                                             TextWithFileNames(text, fileNames),
                                             QMessageBox::NoButton, BoxParent());
    QPushButton* yes = box->addButton(QString::fromUtf8(YesCaption), QMessageBox::YesRole);
    QPushButton* no = box->addButton(QString::fromUtf8(NoCaption), QMessageBox::NoRole);
    box->setObjectName(QStringLiteral("ConfirmBox"));
    // RunConfirmBox recognises the buttons by these names; renaming one here alone would turn its
    // answer into Cancel.
    yes->setObjectName(QStringLiteral("Yes"));
    no->setObjectName(QStringLiteral("No"));
    // The escape button stays No whatever defaultNo says; the flag moves only the focus and what
    // Enter answers.
    box->setEscapeButton(no);
    box->setDefaultButton(defaultNo ? no : yes);
    return box;
}

TModalResult RunConfirmBox(QMessageBox& box) {
    // A box of another class can be run too, but then a title bar close is not told apart from its
    // escape button.
    auto* confirm = dynamic_cast<TConfirmBox*>(&box);
    if (confirm != nullptr) {
        // Clears what an earlier run left, so the same box can be shown again.
        confirm->ClosedByTitleBar = false;
    }
    box.exec();
    // This must come before the button check: after a title bar close clickedButton is No, and
    // testing it first would answer No instead of Cancel.
    if (confirm != nullptr && confirm->ClosedByTitleBar) {
        return TModalResult::Cancel;
    }
    QAbstractButton* clicked = box.clickedButton();
    if (clicked != nullptr && clicked->objectName() == QLatin1String("Yes")) {
        return TModalResult::Yes;
    }
    if (clicked != nullptr && clicked->objectName() == QLatin1String("No")) {
        return TModalResult::No;
    }
    // Reached when no button was recorded or its name is neither Yes nor No.
    return TModalResult::Cancel;
}
