/*
 * Starts the tool as an installed copy and checks how the template file beside the executable
 * reaches the user. SetUp points the configuration variable at a temporary home, then puts the
 * installer's mark and a shipped library in place. A test calls Restart after that, because a
 * window reads its templates while starting. Edits and closes then work on the copy under the
 * home, and the bytes kept in ShippedBytes show whether either file has changed.
 */
#include "form1_fixture.h"
#include "template_test_support.h"

#include "docs/template_file.h"
#include "platform/app_folders.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "text/escape.h"
#include "ui/controls.h"
#include "ui/editor.h"
#include "ui/test_responder.h"

#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The variable that names the folder the user's configuration folder is made in.
#ifdef _WIN32
const char* const ConfigHome = "APPDATA";
#else
const char* const ConfigHome = "XDG_CONFIG_HOME";
#endif

// The window of an installed copy: the installer's mark beside the executable, the user's
// configuration folder in a home of the test's own.
class ShippedTemplates : public Form1Test {
protected:
    void SetUp() override {
        Form1Test::SetUp();
        ASSERT_TRUE(Home.isValid());
        // The old value is kept only when the variable exists, so TearDown can tell an unset
        // variable from an empty one and put back exactly that state.
        if (qEnvironmentVariableIsSet(ConfigHome))
            FOldConfigHome = qgetenv(ConfigHome);
        SetConfigHome(Home.path().toStdString());
        WriteBytes(ExePath() / std::string(InstalledCopyMark), "x");

        TTemplateLibrary shipped;
        // The library keeps a template as one Name=text line, so line breaks in the text are
        // escaped before they go in. The page template holds a real one.
        shipped.LinkTemplates.SetValue(Sjis("見本"),
                                       EscapeLineBreaks("<a href=\"{$URL}\">{$Name}</a>"));
        shipped.PageTemplates.SetValue("P", EscapeLineBreaks("<ul>\r\n{$Links}</ul>"));
        ASSERT_TRUE(shipped.Write(Shipped()));
        ShippedBytes = ReadBytes(Shipped());
    }
    void TearDown() override {
        Form1Test::TearDown();
        if (FOldConfigHome)
            qputenv(ConfigHome, *FOldConfigHome);
        else
            qunsetenv(ConfigHome);
    }

    static void SetConfigHome(const std::string& folder) {
        qputenv(ConfigHome, QByteArray::fromStdString(folder));
    }
    fs::path ExePath() const { return PathOfQString(Dir.path()); }
    fs::path Shipped() const { return ExePath() / "vqkTemplate.tmpl"; }
    fs::path UserCopy() const {
        return PathOfQString(Home.path()) / "Vellumo" / "Quastor" / "vqkTemplate.tmpl";
    }

    // A new start of the tool; the old window goes without a close.
    void Restart() {
        // The old window is destroyed before the new one is built, and the recorded questions are
        // cleared in between, so whatever the responder holds afterwards comes from the new start.
        Form.reset();
        Responder.ClearQuestions();
        Form = std::make_unique<TForm1>();
        Form->Startup();
    }

    static std::vector<std::string> Items(const TComboBox& names) {
        std::vector<std::string> items;
        for (int i = 0; i < names.ItemCount(); ++i)
            items.push_back(names.Item(i));
        return items;
    }

    QTemporaryDir Home;
    std::string ShippedBytes;

private:
    std::optional<QByteArray> FOldConfigHome;
};

TEST_F(ShippedTemplates, TheFirstStartShowsTheShippedTemplatesAndTheUserEditsACopy) {
    Restart();
    EXPECT_TRUE(Responder.Questions().empty());
    EXPECT_EQ(Items(*Form->cbLinkTempNames), std::vector<std::string>{Sjis("見本")});
    EXPECT_EQ(Form->edLinkTemplate->Text(), "<a href=\"{$URL}\">{$Name}</a>");
    EXPECT_EQ(Items(*Form->cbPageTempNames), std::vector<std::string>{"P"});
    // Starting is enough to make the copy: the bytes are compared before anything is edited or
    // closed.
    EXPECT_EQ(ReadBytes(UserCopy()), ShippedBytes);

    Form->edLinkTemplate->SetText("{$Name}");
    Form->cbLinkTempNames->SetText("mine");
    Form->tbAddLinkTemp->click();
    ASSERT_TRUE(Form->close());
    EXPECT_EQ(ReadBytes(Shipped()), ShippedBytes) << "the shipped file is never written";

    // Later starts read the user's copy, which the shipped file never replaces.
    Restart();
    // The added template follows the shipped one, so the second start has read the file written by
    // the close.
    EXPECT_EQ(Items(*Form->cbLinkTempNames), (std::vector<std::string>{Sjis("見本"), "mine"}));
    EXPECT_NE(ReadBytes(UserCopy()), ShippedBytes);
}

TEST_F(ShippedTemplates, ACopyThatCannotBeMadeIsToldAndTheWindowStartsWithoutTemplates) {
    // A plain file stands where the configuration folder should be. No folder can be made below
    // it, so the copy must fail on any platform.
    WriteBytes(PathOfQString(Home.path()) / "file", "x");
    SetConfigHome((PathOfQString(Home.path()) / "file").string());
    Restart();
    const std::vector<TQuestion>& questions = Responder.Questions();
    const std::string text = Sjis("付属のファイルを設定フォルダーにコピーできません: ");
    // Only the start of the message is matched, since the path is checked apart from it through
    // FileNames.
    const auto box = std::find_if(questions.begin(), questions.end(),
                                  [&](const TQuestion& q) { return q.Text.starts_with(text); });
    ASSERT_NE(box, questions.end());
    EXPECT_EQ(box->Kind, TQuestionKind::ErrorBox);
    const fs::path userCopy =
        PathOfQString(Home.path()) / "file" / "Vellumo" / "Quastor" / "vqkTemplate.tmpl";
    EXPECT_EQ(box->FileNames, std::vector<fs::path>{userCopy});
    // Told once: the read of the same file that follows adds no second box about it.
    EXPECT_EQ(std::count_if(questions.begin(), questions.end(),
                            [&](const TQuestion& q) {
                                // Boxes are counted by the path they carry, not by their wording,
                                // so a differently worded second report of the same file would
                                // also be caught.
                                return std::find(q.FileNames.begin(), q.FileNames.end(),
                                                 userCopy) != q.FileNames.end();
                            }),
              1);
    EXPECT_EQ(Form->cbLinkTempNames->ItemCount(), 0);
    EXPECT_EQ(Form->cbPageTempNames->ItemCount(), 0);
}

} // namespace
