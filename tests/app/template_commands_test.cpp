/*
 * Runs the display, add and delete buttons of the template editors through the same tests for link
 * and page templates. KindAccess holds member pointers to the controls and accessors of one kind,
 * and the fixture applies them to the current window. A test fills the library with Store, queues
 * the answers it wants, clicks a button with a typed name, and then compares the questions asked,
 * the library's raw text, the editor and the shown name. The typed name in the combo box and the
 * shown name are separate states, and many cases depend on the difference.
 */
#include "form1_fixture.h"
#include "template_test_support.h"

#include "platform/cp932.h"
#include "text/escape.h"
#include "text/light_strings.h"
#include "ui/controls.h"
#include "ui/editor.h"
#include "ui/toolbar.h"

#include <vector>

namespace {

// The controls, library and texts of one template kind, so that every command is tested on
// both kinds alike.
struct KindAccess {
    // Becomes the suffix of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // Pointers to members need no window, so the table can be a constant built before any form
    // exists and used again for the new form of each test.
    TComboBox* TForm1::*names;
    TEditor* TForm1::*editor;
    TToolButton* TForm1::*display;
    TToolButton* TForm1::*add;
    TToolButton* TForm1::*remove;
    TLightStrings* (TForm1::*library)() const;
    const std::string& (TForm1::*shownName)() const;
    // This text and kindLabel are UTF-8 here; the tests pass them through Sjis before comparing
    // them with what the window says.
    const char* noName;
    const char* kindLabel;
};

// The values are matched to the fields by position. Most pointers of a row share a type, so two
// swapped buttons would still compile and test the wrong command.
const KindAccess Kinds[] = {
    {"Link", &TForm1::cbLinkTempNames, &TForm1::edLinkTemplate, &TForm1::tbDispLinkTemp,
     &TForm1::tbAddLinkTemp, &TForm1::tbDelLinkTemp, &TForm1::LinkTemplates, &TForm1::LinkTempName,
     "リンクテンプレート名が設定されていません", "リンクテンプレート："},
    {"Page", &TForm1::cbPageTempNames, &TForm1::edPageTemplate, &TForm1::tbDispPageTemp,
     &TForm1::tbAddPageTemp, &TForm1::tbDelPageTemp, &TForm1::PageTemplates, &TForm1::PageTempName,
     "ページテンプレート名が設定されていません", "ページテンプレート："},
};

const char* const DisplayDiscard = "現在編集中ですが、編集内容を破棄しますか？";
const char* const AddOverwrite = "タグが変更されています。上書きされますがよろしいですか？";
const char* const DeleteDiscard =
    "タグが変更されています。編集中の場合は、\r\n編集内容も破棄されますがよろしいですか？";

class TemplateCommands : public Form1Test, public ::testing::WithParamInterface<KindAccess> {
protected:
    // The window is reached through get() because unique_ptr has no ->* operator.
    TComboBox& Names() { return *(Form.get()->*GetParam().names); }
    TEditor& Editor() { return *(Form.get()->*GetParam().editor); }
    TLightStrings& Library() { return *(Form.get()->*GetParam().library)(); }
    const std::string& Shown() { return (Form.get()->*GetParam().shownName)(); }

    // The command takes its name from the combo box, so the typed text has to be there before the
    // click.
    void Click(TToolButton* TForm1::*button, const std::string& typed) {
        Names().SetText(typed);
        (Form.get()->*button)->click();
    }
    void Display(const std::string& typed) { Click(GetParam().display, typed); }
    void Add(const std::string& typed) { Click(GetParam().add, typed); }
    void Remove(const std::string& typed) { Click(GetParam().remove, typed); }

    // Adds the templates one after another, as a user types and stores them.
    void Store(const std::vector<std::pair<std::string, std::string>>& templates) {
        // A stored template becomes the shown one, so the last pair is the one shown afterwards,
        // with its editor unmodified. Tests rely on this: after storing A and B, B is shown.
        for (const auto& [name, text] : templates) {
            Editor().SetText(text);
            Add(name);
        }
        Responder.ClearQuestions();
    }

    std::vector<std::string> Items() {
        std::vector<std::string> items;
        for (int i = 0; i < Names().ItemCount(); ++i) {
            items.push_back(Names().Item(i));
        }
        return items;
    }

    // The texts of the questions and errors asked since the last look, in order.
    std::vector<std::string> Asked() {
        // The texts are copied before the record is cleared, so a second call reports only what
        // was asked in between.
        std::vector<std::string> texts;
        for (const TQuestion& q : Responder.Questions()) {
            texts.push_back(q.Text);
        }
        Responder.ClearQuestions();
        return texts;
    }
};

using Texts = std::vector<std::string>;

TEST_P(TemplateCommands, EveryCommandRefusesAnEmptyName) {
    Store({{"A", "a"}});
    // Nothing, a plain space, and full-width spaces around a plain one all count as no name. The
    // refusal leaves the edits, the shown name and the library alone.
    for (const std::string& typed : {std::string(), std::string(" "), Sjis("　 　")}) {
        for (auto button : {GetParam().display, GetParam().add, GetParam().remove}) {
            Editor().SetText("edited");
            Click(button, typed);
            EXPECT_EQ(Asked(), Texts{Sjis(GetParam().noName)});
            EXPECT_EQ(Editor().Text(), "edited");
            EXPECT_EQ(Shown(), "A");
            EXPECT_EQ(Library().GetText(), "A=a\r\n");
        }
    }
}

TEST_P(TemplateCommands, DisplayOfTheShownNameThrowsEditsAwayWithoutAsking) {
    Store({{"A", "a\r\n\tb"}, {"B", "b"}});
    // B is shown after Store, so this click switches to A, and the later click on A meets edits to
    // the template already shown.
    Display("A");
    Editor().SetText("edits");
    Display("A");
    EXPECT_TRUE(Asked().empty());
    EXPECT_EQ(Editor().Text(), "a\r\n\tb");
    EXPECT_FALSE(Editor().Modified());
}

TEST_P(TemplateCommands, DisplayOfAnotherNameAsksOnlyWhenThereAreEdits) {
    Store({{"A", "a"}, {"B", "b"}});
    Editor().SetText("edits");
    // The answer is queued before the click, because the question is asked while the click is
    // being handled.
    Responder.QueueAnswer(TModalResult::No);
    Display("A");
    EXPECT_EQ(Asked(), Texts{Sjis(DisplayDiscard)});
    EXPECT_EQ(Editor().Text(), "edits");
    EXPECT_EQ(Shown(), "B");
    EXPECT_TRUE(Editor().Modified());
    EXPECT_EQ(Names().Text(), "A") << "the typed name stays";

    // Cancel has the same effect as No: the template shown is still B.
    Responder.QueueAnswer(TModalResult::Cancel);
    Display("A");
    EXPECT_EQ(Asked(), Texts{Sjis(DisplayDiscard)});
    EXPECT_EQ(Shown(), "B");

    Responder.QueueAnswer(TModalResult::Yes);
    Display("A");
    EXPECT_EQ(Asked(), Texts{Sjis(DisplayDiscard)});
    EXPECT_EQ(Editor().Text(), "a");
    EXPECT_EQ(Shown(), "A");
    EXPECT_FALSE(Editor().Modified());

    Display("B");
    EXPECT_TRUE(Asked().empty()) << "nothing edited, nothing asked";
    EXPECT_EQ(Editor().Text(), "b");
}

TEST_P(TemplateCommands, DisplayLooksUpTheTrimmedNameIgnoringCase) {
    Store({{Sjis("テンプレ"), "t"}, {"Other", "o"}});
    Display(Sjis(" 　テンプレ　 "));
    EXPECT_EQ(Editor().Text(), "t");
    EXPECT_EQ(Shown(), Sjis("テンプレ"));
    EXPECT_EQ(Names().Text(), Sjis(" 　テンプレ　 ")) << "the combo box keeps what was typed";
    Display(Sjis("　OTHER"));
    EXPECT_EQ(Editor().Text(), "o");
    // The shown name takes the typed case, while the text comes from the entry stored as "Other".
    EXPECT_EQ(Shown(), "OTHER");
}

TEST_P(TemplateCommands, DisplayOfAnUnknownNameEmptiesTheEditorAndShowsThatName) {
    Store({{"A", "a"}});
    // An unknown name is no error. It gives an empty, unmodified editor under that name, from
    // which a new template can be written.
    Display("new");
    EXPECT_TRUE(Asked().empty());
    EXPECT_EQ(Editor().Text(), "");
    EXPECT_EQ(Shown(), "new");
    EXPECT_FALSE(Editor().Modified());
    EXPECT_EQ(Items(), Texts{"A"}) << "display never adds";
}

TEST_P(TemplateCommands, AddUnderANewNameAppendsAndSelectsIt) {
    Store({{"B", "b"}, {"A", "a"}});
    Editor().SetText(Sjis("ソ\r\n\tx"));
    Add(Sjis(" 新しい "));
    EXPECT_TRUE(Asked().empty());
    EXPECT_EQ(Items(), (Texts{"B", "A", Sjis("新しい")}));
    EXPECT_EQ(Names().currentIndex(), 2);
    EXPECT_EQ(Shown(), Sjis("新しい"));
    EXPECT_FALSE(Editor().Modified());
    // The raw value is one line: the line break and the tab are stored as marks. The second byte
    // of "ソ" in CP932 is a backslash and must pass through the escaping unchanged.
    EXPECT_EQ(Library().GetValue(Sjis("新しい")), Sjis("ソ##CRLF####TAB##x"));
}

TEST_P(TemplateCommands, AddOverAnotherExistingTemplateAsksAndNoChangesNothing) {
    Store({{"A", "a"}, {"B", "b"}});
    Editor().SetText("new text");
    Responder.QueueAnswer(TModalResult::No);
    // B is shown and "a" matches the stored "A" without regard to case, so this would overwrite a
    // template other than the one being edited.
    Add("a");
    EXPECT_EQ(Asked(), Texts{Sjis(AddOverwrite)});
    EXPECT_EQ(Library().GetText(), "A=a\r\nB=b\r\n");
    EXPECT_EQ(Shown(), "B");
    EXPECT_TRUE(Editor().Modified());

    Responder.QueueAnswer(TModalResult::Yes);
    Add("a");
    EXPECT_EQ(Asked(), Texts{Sjis(AddOverwrite)});
    // The entry keeps its position but takes the typed spelling, so the combo box also lists "a"
    // first.
    EXPECT_EQ(Library().GetText(), "a=new text\r\nB=b\r\n") << "replaced in its place";
    EXPECT_EQ(Items(), (Texts{"a", "B"}));
    EXPECT_EQ(Names().currentIndex(), 0);
    EXPECT_EQ(Shown(), "a");
    EXPECT_FALSE(Editor().Modified());

    Editor().SetText("again");
    Add("a");
    EXPECT_TRUE(Asked().empty()) << "storing the shown template again never asks";
    EXPECT_EQ(Library().GetValue("A"), "again");
}

TEST_P(TemplateCommands, AddWhileNothingIsShownReplacesInPlaceUnderTheTypedCase) {
    Store({{"Alpha", "1"}, {"Beta", "2"}});
    // No answer is queued here. The assertion on the empty shown name makes sure that the deletion
    // went through before the test goes on.
    Remove("Beta");
    Asked();
    ASSERT_EQ(Shown(), "");
    Editor().SetText("3");
    // "ALPHA" matches the stored "Alpha", yet there is no overwrite question, because no template
    // is shown. The entry is replaced, not doubled.
    Add("ALPHA");
    EXPECT_TRUE(Asked().empty());
    EXPECT_EQ(Library().GetText(), "ALPHA=3\r\n");
    EXPECT_EQ(Items(), Texts{"ALPHA"});
    EXPECT_EQ(Names().Text(), "ALPHA");
    EXPECT_EQ(Shown(), "ALPHA");
}

TEST_P(TemplateCommands, AddRefusesANameTheLibraryCouldNotKeep) {
    Store({{"a", "1"}});
    // The first "=" of a stored line ends the name. A template "a=b" would be kept as "a=b=text"
    // and read back as "a" with the text "b=text".
    for (const std::string& typed : {std::string("a=b"), std::string("=x"), std::string("x=")}) {
        SCOPED_TRACE(typed);
        Editor().SetText("text");
        Add(typed);
        EXPECT_EQ(Asked(), Texts{Sjis("テンプレート名に「=」は使えません")});
        EXPECT_EQ(Library().GetText(), "a=1\r\n");
        EXPECT_EQ(Items(), Texts{"a"});
        EXPECT_EQ(Shown(), "a");
        EXPECT_TRUE(Editor().Modified());
    }
    // In CP932 the full-width sign is two bytes, neither of them the ASCII "=", so it cannot split
    // a line.
    Add(Sjis("全角＝等号"));
    EXPECT_TRUE(Asked().empty()) << "a full-width equals sign is an ordinary character";
    EXPECT_EQ(Library().GetValue(Sjis("全角＝等号")), "text");
}

TEST_P(TemplateCommands, DeleteOfTheShownTemplateAsksOnlyTheDeleteQuestion) {
    Store({{"A", "a"}, {"B", "b"}});
    const std::string question =
        Sjis("指定したテンプレートを削除します\r\n\r\n") + Sjis(GetParam().kindLabel) + "B";
    // No to the delete question must leave the library, the editor and the shown name as they
    // were.
    Responder.QueueAnswer(TModalResult::No);
    Remove("B");
    EXPECT_EQ(Asked(), Texts{question});
    EXPECT_EQ(Library().GetText(), "A=a\r\nB=b\r\n");
    EXPECT_EQ(Editor().Text(), "b");
    EXPECT_EQ(Shown(), "B");

    Responder.QueueAnswer(TModalResult::Yes);
    Remove("B");
    EXPECT_EQ(Asked(), Texts{question});
    EXPECT_EQ(Library().GetText(), "A=a\r\n");
    EXPECT_EQ(Items(), Texts{"A"});
    EXPECT_EQ(Editor().Text(), "");
    // Deleting clears the typed name along with the shown name and the editor, so no control still
    // refers to the removed template.
    EXPECT_EQ(Names().Text(), "");
    EXPECT_EQ(Shown(), "");
    EXPECT_FALSE(Editor().Modified());
}

TEST_P(TemplateCommands, DeleteOfAnotherTemplateAsksTheDiscardQuestionFirstAndEmptiesTheEditor) {
    Store({{"A", "a"}, {"B", "b"}});
    ASSERT_FALSE(Editor().Modified());
    Responder.QueueAnswer(TModalResult::No);
    Remove("a");
    EXPECT_EQ(Asked(), Texts{Sjis(DeleteDiscard)}) << "asked even without edits";
    EXPECT_EQ(Library().GetText(), "A=a\r\nB=b\r\n");

    // Two answers are used in the order of the questions: first the discard, then the deletion.
    // After the No above, the second question was never reached.
    Responder.QueueAnswer(TModalResult::Yes);
    Responder.QueueAnswer(TModalResult::Yes);
    Remove("a");
    EXPECT_EQ(Asked(),
              (Texts{Sjis(DeleteDiscard), Sjis("指定したテンプレートを削除します\r\n\r\n") +
                                              Sjis(GetParam().kindLabel) + "a"}));
    EXPECT_EQ(Library().GetText(), "B=b\r\n");
    EXPECT_EQ(Editor().Text(), "") << "B was shown, and is gone from the editor too";
    EXPECT_EQ(Shown(), "");
}

TEST_P(TemplateCommands, DeleteOfAnUnknownNameNamesItInBrackets) {
    Store({{"A", "a"}});
    // The one queued Yes is for the discard question. That question comes before the lookup, so it
    // is asked even when there is nothing to delete.
    Responder.QueueAnswer(TModalResult::Yes);
    Remove(Sjis(" ソ表 "));
    EXPECT_EQ(Asked(), (Texts{Sjis(DeleteDiscard),
                              Sjis("指定したテンプレートは存在しません\r\n\r\n[ソ表]")}));
    EXPECT_EQ(Library().GetText(), "A=a\r\n");
    // Agreeing to the discard does not empty the editor by itself; the shown template stays when
    // the name is not found.
    EXPECT_EQ(Editor().Text(), "a");
    EXPECT_EQ(Shown(), "A");
}

// Every TEST_P above runs once for each row of Kinds, with "Link" or "Page" at the end of its
// name.
INSTANTIATE_TEST_SUITE_P(Kinds, TemplateCommands, ::testing::ValuesIn(Kinds),
                         [](const ::testing::TestParamInfo<KindAccess>& kind) {
                             return std::string(kind.param.name);
                         });

} // namespace
