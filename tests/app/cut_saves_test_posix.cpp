// POSIX only: hard links, fork and kills.
//
// A configuration file rewritten in place (it has other names) whose save was cut off at a close
// is offered back whole at the next start, before it is read: the half-written file is never
// taken for the library or the settings.

#include "form1_fixture.h"

#include "docs/template_file.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/write_steps.h"
#include "settings/ini_file.h"
#include "text/light_strings.h"
#include "ui/controls.h"
#include "ui/editor.h"
#include "ui/toolbar.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class CutSavesTest : public Form1Test {
protected:
    void SetUp() override {
        ::setenv("XDG_STATE_HOME", (Dir.path().toStdString() + "/state").c_str(), 1);
        Form1Test::SetUp();
    }
    void TearDown() override {
        Form1Test::TearDown();
        ::unsetenv("XDG_STATE_HOME");
    }
    fs::path Folder() const { return fs::path(Dir.path().toStdString()); }
    void Restart() {
        Form.reset();
        Form = std::make_unique<TForm1>();
        Form->Startup();
    }
};

// Writes the file in a child that is killed once `after` bytes of the file itself went in.
void CutWrite(const fs::path& path, const std::function<bool()>& write, std::uint64_t after) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        static std::uint64_t cutAfter;
        static std::string target;
        cutAfter = after;
        target = path.filename().string();
        SetWriteStepHook([](TWriteStep step, const char* name) {
            if (step == TWriteStep::Write && std::string_view(name).ends_with(target))
                SetWriteCutPoint(cutAfter);
            return 0;
        });
        write();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
}

TEST_F(CutSavesTest, AHardLinkedTemplateFileCutOffAtACloseIsOfferedBackWholeAtTheNextStart) {
    Form->edLinkTemplate->SetText("<a href=\"{$URL}\">{$Name}</a>");
    Form->cbLinkTempNames->SetText("A");
    Form->tbAddLinkTemp->click();
    ASSERT_TRUE(Form->close());
    const fs::path file = Folder() / "vqkTemplate.tmpl";
    fs::create_directories(Folder() / "snapshot");
    fs::create_hard_link(file, Folder() / "snapshot" / "vqkTemplate.tmpl");

    // The next close, with a second template, is cut off in the middle of the file.
    TLightStrings link("=");
    TLightStrings page("=");
    link.Add("A=<a href=\"{$URL}\">{$Name}</a>");
    link.Add("B=" + std::string(5000, 'b'));
    CutWrite(
        file, [&] { return WriteTemplateFile(file, link, page); }, 300);
    ASSERT_EQ(fs::hard_link_count(file), 2u);

    Responder.ClearQuestions();
    Restart();
    ASSERT_EQ(Responder.Questions().size(), 1U);
    const TQuestion& question = Responder.Questions()[0];
    EXPECT_EQ(question.Kind, TQuestionKind::ConfirmBox);
    EXPECT_NE(question.Text.find(Sjis("途中で止まった")), std::string::npos);
    ASSERT_EQ(question.FileNames.size(), 2U);
    EXPECT_EQ(question.FileNames[0], file);
    // The default answer takes the whole version back, through both names.
    EXPECT_EQ(Form->cbLinkTempNames->ItemCount(), 1);
    TLightStrings readLink("=");
    TLightStrings readPage("=");
    EXPECT_EQ(ReadTemplateFile(Folder() / "snapshot" / "vqkTemplate.tmpl", readLink, readPage),
              TTemplateFileRead::Loaded);
    EXPECT_EQ(readLink.Count(), 1);
}

TEST_F(CutSavesTest, AHardLinkedSettingsFileCutOffAtACloseIsOfferedBackWholeAtTheNextStart) {
    Form->edFileName->SetText("kept");
    ASSERT_TRUE(Form->close());
    const fs::path file = SettingsFileName();
    ASSERT_TRUE(fs::exists(file));
    fs::create_hard_link(file, Folder() / "settings-copy.ini");
    const std::string whole = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    std::string next = whole;
    next.insert(next.size() / 2, std::string(20000, 'x'));
    CutWrite(
        file, [&] { return WriteWholeFileAtomic(file, next); }, 2000);

    Responder.ClearQuestions();
    Restart();
    ASSERT_FALSE(Responder.Questions().empty());
    EXPECT_EQ(Responder.Questions()[0].Kind, TQuestionKind::ConfirmBox);
    EXPECT_EQ(Form->edFileName->Text(), "kept");
}

} // namespace
