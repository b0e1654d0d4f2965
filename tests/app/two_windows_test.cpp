/*
 * Drives two main windows started on one configuration folder and checks what is left on the disk
 * once both have closed. The fixture starts both windows from the same saved library, so each
 * begins with the same templates and learns of the other's work only through the file. The tests
 * then change templates or settings through the windows' own controls, close the windows in a
 * chosen order, and read the result back with a fresh library or a third window. The order of the
 * closes matters throughout: the second close meets a file the first has already changed.
 */
#include "form1_fixture.h"
#include "template_test_support.h"

#include "docs/template_file.h"
#include "platform/cp932.h"
#include "ui/controls.h"
#include "ui/editor.h"
#include "ui/spin_edit.h"
#include "ui/toolbar.h"

#include <filesystem>
#include <optional>

namespace {

namespace fs = std::filesystem;

enum class TKind { Link, Page };

// Two windows of the tool at once, both started on the same configuration folder: Form (the
// fixture's) and Other.
class TwoWindows : public Form1Test {
protected:
    fs::path TemplatePath() const { return PathOfQString(Dir.path()) / "vqkTemplate.tmpl"; }

    // Goes through the same controls a user would: the text into the editor, the name into the
    // box, then a click on the add button. A name the library already has gets its text replaced
    // in place, so storing L1 as "1a" over "1" yields L1=1a in L1's old position.
    static void Store(TForm1& form, TKind kind, const std::string& name, const std::string& text) {
        TEditor* editor = kind == TKind::Link ? form.edLinkTemplate : form.edPageTemplate;
        TComboBox* names = kind == TKind::Link ? form.cbLinkTempNames : form.cbPageTempNames;
        editor->SetText(text);
        names->SetText(name);
        (kind == TKind::Link ? form.tbAddLinkTemp : form.tbAddPageTemp)->click();
    }
    // Every question on the way is answered yes, as the scripted responder does by default.
    static void Remove(TForm1& form, TKind kind, const std::string& name) {
        (kind == TKind::Link ? form.cbLinkTempNames : form.cbPageTempNames)->SetText(name);
        (kind == TKind::Link ? form.tbDelLinkTemp : form.tbDelPageTemp)->click();
    }

    // A library written by an earlier run, then both windows started on it.
    void StartBoth() {
        // Tests call this once per table row within one folder, so the library the previous row
        // left has to go first. Without this its LA or LB would turn up in the next row's result.
        fs::remove(TemplatePath());
        Form = std::make_unique<TForm1>();
        Form->Startup();
        Store(*Form, TKind::Link, "L1", "1");
        Store(*Form, TKind::Link, "L2", "2");
        Store(*Form, TKind::Link, "L3", "3");
        Store(*Form, TKind::Page, "P1", "p1");
        Store(*Form, TKind::Page, "P2", "p2");
        // This close puts L1 to L3, P1 and P2 on the disk, which is the common starting point of
        // both windows below.
        ASSERT_TRUE(Form->close());
        Form = std::make_unique<TForm1>();
        Form->Startup();
        // Other starts before Form has changed or closed anything, so both hold the same five
        // templates. Starting it later could let it read a change that the test means to bring
        // into conflict.
        Other = std::make_unique<TForm1>();
        Other->Startup();
        Responder.ClearQuestions();
    }

    // Other is a member of this class and would otherwise live on until the destructor, after the
    // fixture's own teardown has run. Resetting it here ends the second window first.
    void TearDown() override {
        Other.reset();
        Form1Test::TearDown();
    }

    std::unique_ptr<TForm1> Other;
};

// The two windows touch different templates, so the second close has to merge without asking. Form
// changes L1, adds LA and deletes P1; Other changes L2, deletes L3 and adds LB and PB. With Form
// closing first, the links become L1=1a, L2=2b, then LA, then LB; the other order swaps only the
// last two.
TEST_F(TwoWindows, EveryTemplateChangeOfBothWindowsSurvivesBothClosesInEitherOrder) {
    const struct {
        const char* name;
        bool formFirst;
        std::string links;
    } cases[] = {
        // The file's order stays; each window's new templates come after it.
        {"the first window closes first", true, "L1=1a\r\nL2=2b\r\nLA=a\r\nLB=b\r\n"},
        {"the second window closes first", false, "L1=1a\r\nL2=2b\r\nLB=b\r\nLA=a\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartBoth();
        Store(*Form, TKind::Link, "L1", "1a");
        Store(*Form, TKind::Link, "LA", "a");
        Remove(*Form, TKind::Page, "P1");
        Store(*Other, TKind::Link, "L2", "2b");
        Remove(*Other, TKind::Link, "L3");
        Store(*Other, TKind::Link, "LB", "b");
        Store(*Other, TKind::Page, "PB", "pb");
        Responder.ClearQuestions();

        // The conditional picks one of the two owning pointers by reference, so no window changes
        // hands and both stay alive until the next row replaces them.
        ASSERT_TRUE((c.formFirst ? Form : Other)->close());
        ASSERT_TRUE((c.formFirst ? Other : Form)->close());
        EXPECT_TRUE(Responder.Questions().empty()) << "no template was changed by both";
        TTemplateLibrary back;
        ASSERT_EQ(back.Read(TemplatePath()), TTemplateFileRead::Loaded);
        EXPECT_EQ(back.LinkTemplates.GetText(), c.links);
        EXPECT_EQ(back.PageTemplates.GetText(), "P2=p2\r\nPB=pb\r\n");
    }
}

// Here both windows change the same template, so the second close cannot settle it alone and must
// ask. In each row, first is what Form does and is in the file by the time Other closes; second is
// what Other does. Yes keeps the closing window's version, No keeps the file's, and a closed box
// keeps both where there are two texts: L1=x stays and y is added as "L1 (2)".
TEST_F(TwoWindows, ATemplateBothChangedIsAskedAboutAndTheClosedBoxLosesNothing) {
    const std::string both = Sjis("両方残す");
    // The window closing first writes its change; the one closing second is asked.
    const struct {
        const char* name;
        TKind kind;
        std::optional<std::string> first; // nothing: deleted
        std::optional<std::string> second;
        std::optional<TModalResult> answer; // nothing: the box is closed
        std::string expected;
    } cases[] = {
        {"both changed, this window's kept", TKind::Link, "x", "y", TModalResult::Yes,
         "L1=y\r\nL2=2\r\nL3=3\r\n"},
        {"both changed, the file's kept", TKind::Link, "x", "y", TModalResult::No,
         "L1=x\r\nL2=2\r\nL3=3\r\n"},
        {"both changed, box closed", TKind::Link, "x", "y", std::nullopt,
         "L1=x\r\nL2=2\r\nL3=3\r\nL1 (2)=y\r\n"},
        {"changed there, deleted here, box closed", TKind::Link, "x", std::nullopt, std::nullopt,
         "L1=x\r\nL2=2\r\nL3=3\r\n"},
        {"changed there, deleted here, the delete kept", TKind::Link, "x", std::nullopt,
         TModalResult::Yes, "L2=2\r\nL3=3\r\n"},
        {"deleted there, changed here, box closed", TKind::Link, std::nullopt, "y", std::nullopt,
         "L2=2\r\nL3=3\r\nL1=y\r\n"},
        {"deleted there, changed here, the delete kept", TKind::Link, std::nullopt, "y",
         TModalResult::No, "L2=2\r\nL3=3\r\n"},
        {"a page template, box closed", TKind::Page, "x", "y", std::nullopt,
         "P1=x\r\nP2=p2\r\nP1 (2)=y\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartBoth();
        const bool page = c.kind == TKind::Page;
        const std::string name = page ? "P1" : "L1";
        for (const auto& [form, text] : {std::pair{Form.get(), c.first}, {Other.get(), c.second}}) {
            if (text)
                Store(*form, c.kind, name, *text);
            else
                Remove(*form, c.kind, name);
        }
        // Form always closes first here, so its change is the one in the file and the question can
        // only come from Other's close.
        ASSERT_TRUE(Form->close());
        Responder.ClearQuestions();
        if (c.answer)
            Responder.QueueAnswer(*c.answer);
        ASSERT_TRUE(Other->close());

        // Exactly one question: the templates neither window touched, such as L2 and L3, must not
        // be asked about.
        ASSERT_EQ(Responder.Questions().size(), 1U);
        const TQuestion& question = Responder.Questions()[0];
        EXPECT_EQ(question.Kind, TQuestionKind::ChoiceBox);
        // The line break after the name is part of the search, so the name has to end its line: a
        // question about "L1 (2)" would not match.
        EXPECT_NE(question.Text.find(
                      (page ? Sjis("ページテンプレート：") : Sjis("リンクテンプレート：")) + name +
                      "\r\n"),
                  std::string::npos)
            << "the question names the template and its kind";
        ASSERT_EQ(question.Buttons.size(), 3U);
        // The button that keeps both is the default as well as the third, which is why closing the
        // box loses no text.
        EXPECT_EQ(question.DefaultButton, both);
        EXPECT_EQ(question.Buttons[2], both);
        TTemplateLibrary back;
        ASSERT_EQ(back.Read(TemplatePath()), TTemplateFileRead::Loaded);
        EXPECT_EQ((page ? back.PageTemplates : back.LinkTemplates).GetText(), c.expected);
    }
}

// Half a library must not pass for one in which the other templates were deleted. The close has to
// refuse, leave the damaged bytes as they are and keep the window open with its change still in
// memory.
TEST_F(TwoWindows, AFileTheOtherWindowLeftDamagedIsNotWrittenOver) {
    StartBoth();
    Store(*Form, TKind::Link, "L4", "4");
    const std::string whole = ReadBytes(TemplatePath());
    const std::string cut = whole.substr(0, whole.size() / 2);
    WriteBytes(TemplatePath(), cut);
    // Two boxes are expected in this order: OK dismisses the error that names the file, then No
    // declines to quit with the templates unsaved, so close() returns false.
    Responder.QueueAnswer(TModalResult::OK);
    Responder.QueueAnswer(TModalResult::No);
    EXPECT_FALSE(Form->close());
    ASSERT_EQ(Responder.Questions().size(), 2U);
    EXPECT_EQ(Responder.Questions()[0].Kind, TQuestionKind::ErrorBox);
    EXPECT_EQ(Responder.Questions()[0].FileNames, TFileNames{TemplatePath()});
    EXPECT_EQ(Responder.Questions()[1].Text,
              Sjis("テンプレート保存に失敗しました。このまま終了しますか？"));
    EXPECT_EQ(ReadBytes(TemplatePath()), cut);

    // Once the file reads whole again, the same window's close carries its change over.
    WriteBytes(TemplatePath(), whole);
    Responder.ClearQuestions();
    ASSERT_TRUE(Form->close());
    EXPECT_TRUE(Responder.Questions().empty());
    TTemplateLibrary back;
    ASSERT_EQ(back.Read(TemplatePath()), TTemplateFileRead::Loaded);
    EXPECT_EQ(back.LinkTemplates.GetText(), "L1=1\r\nL2=2\r\nL3=3\r\nL4=4\r\n");
}

// Settings are merged one by one. The link count is changed only in Form, the page count only in
// Other, and the file name in both, so it alone depends on the order of the closes. The window
// position is changed by neither and must come through both closes.
TEST_F(TwoWindows, EachSettingKeepsTheLastChangeMadeToItAndOneNeitherChangedStays) {
    const struct {
        const char* name;
        bool formFirst;
        std::string stem;
    } cases[] = {
        {"the first window closes first", true, "second"},
        {"the second window closes first", false, "first"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartBoth();
        // A value both windows leave alone, but an earlier run set.
        Form->move(12, 34);
        ASSERT_TRUE(Form->close());
        // Both windows are started anew because the Other made by StartBoth began before the move
        // was saved. Now both begin with 12, 34 as the stored position.
        Form = std::make_unique<TForm1>();
        Form->Startup();
        Other = std::make_unique<TForm1>();
        Other->Startup();

        Form->seLinkCounts->SetValue(7);
        Form->edFileName->SetText("first");
        Other->seLinkPages->SetValue(3);
        Other->edFileName->SetText("second");
        ASSERT_TRUE((c.formFirst ? Form : Other)->close());
        ASSERT_TRUE((c.formFirst ? Other : Form)->close());

        // A third window started on the same folder shows what the two closes stored, rather than
        // what either window still holds in memory.
        TForm1 next;
        next.Startup();
        EXPECT_EQ(next.seLinkCounts->Value(), 7) << "changed in the first window only";
        EXPECT_EQ(next.seLinkPages->Value(), 3) << "changed in the second window only";
        EXPECT_EQ(next.edFileName->Text(), c.stem) << "the window closed last wins";
        EXPECT_EQ(next.pos(), QPoint(12, 34)) << "changed by neither";
        ASSERT_TRUE(next.close());
    }
}

} // namespace
