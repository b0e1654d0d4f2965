// The program as an installed copy runs it: a copy of the built program in a folder with the
// installer's mark and the shipped template file beside it, and a configuration folder of the
// test's own.

#include "program_fixture.h"

#include "platform/app_folders.h"

#include <cstdlib>
#include <optional>

namespace {

class InstalledCopyProgramTest : public BatchProgramTest {
protected:
    // The base comes first because FRoot and Templates() are set up there; bin must exist before
    // anything is copied into it.
    void SetUp() override {
        BatchProgramTest::SetUp();
        fs::create_directories(FRoot / "bin");
        fs::copy_file(QUASTOR_BATCH_PROGRAM, Program());
        std::ofstream(FRoot / "bin" / std::string(InstalledCopyMark)) << "x";
        fs::copy_file(Templates(), Shipped());
        // Copied into a string before setenv, which may invalidate the pointer from getenv. An
        // empty optional means the variable was unset, and TearDown then removes it instead of
        // setting it to nothing.
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            FOldConfigHome = old;
        ::setenv("XDG_CONFIG_HOME", (FRoot / "config").c_str(), 1);
        WriteList("list.txt", Sites(3));
    }
    void TearDown() override {
        if (FOldConfigHome)
            ::setenv("XDG_CONFIG_HOME", FOldConfigHome->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        BatchProgramTest::TearDown();
    }

    fs::path Program() const { return FRoot / "bin" / "quastor-batch"; }
    fs::path Shipped() const { return FRoot / "bin" / "vqkTemplate.tmpl"; }
    // Starts the copy in bin, not the built program, and names no template file, so the program
    // has to find one itself. The fixed seed makes the choice of links repeatable.
    TProgramRun RunInstalled() const {
        return RunCommand({Program().string(), "--seed", "1", "--link-template", "L",
                           "--page-template", "P", "--running-folder", Folder("out"),
                           (FRoot / "list.txt").string()},
                          FRoot);
    }

private:
    std::optional<std::string> FOldConfigHome;
};

TEST_F(InstalledCopyProgramTest, TheFirstRunCopiesTheShippedTemplatesAndWritesWithThem) {
    const TProgramRun run = RunInstalled();
    ASSERT_EQ(run.Exit, 0) << run.Err;
    EXPECT_EQ(ReadAll(FRoot / "config" / "Vellumo" / "Quastor" / "vqkTemplate.tmpl"),
              ReadAll(Shipped()));
    const std::map<std::string, std::string> pages = Files(Folder("out"));
    ASSERT_EQ(pages.size(), 3U);
    // A finished link on the page shows that the fresh copy of the templates was used in this same
    // run, not only made.
    EXPECT_NE(pages.at("s1/link1.html").find("<a href=\"http://s2.example.jp/\">"),
              std::string::npos)
        << pages.at("s1/link1.html");
    // Nothing was written beside the program.
    std::vector<std::string> beside;
    // directory_iterator has no fixed order, so the names are sorted before the comparison with
    // the three files SetUp put there.
    for (const auto& entry : fs::directory_iterator(FRoot / "bin"))
        beside.push_back(entry.path().filename().string());
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(beside, (std::vector<std::string>{"quastor-batch", "quastor-installed.txt",
                                                "vqkTemplate.tmpl"}));
}

TEST_F(InstalledCopyProgramTest, TheUsersTemplateFileIsReadAndKept) {
    TTemplateLibrary mine;
    // The opening bracket marks the user's link template: finding it on a page below shows that
    // this file was read and not the shipped one.
    mine.LinkTemplates.SetValue("L", "[{$Name}]");
    mine.PageTemplates.SetValue("P", "{$Links}");
    const fs::path userFile = FRoot / "config" / "Vellumo" / "Quastor" / "vqkTemplate.tmpl";
    fs::create_directories(userFile.parent_path());
    ASSERT_TRUE(mine.Write(userFile));
    const std::string before = ReadAll(userFile);
    const TProgramRun run = RunInstalled();
    ASSERT_EQ(run.Exit, 0) << run.Err;
    EXPECT_EQ(ReadAll(userFile), before);
    EXPECT_NE(Files(Folder("out")).at("s1/link1.html").find('['), std::string::npos);
}

// The copy that failed is the reason the run has no templates, with the system's reason.
TEST_F(InstalledCopyProgramTest, ACopyThatCannotBeMadeEndsTheRunWithItsReason) {
    // A regular file as configuration home makes creating folders below it fail whatever the
    // user's rights, even for root. TearDown still restores the value saved in SetUp, not this
    // one.
    std::ofstream(FRoot / "file") << "x";
    ::setenv("XDG_CONFIG_HOME", (FRoot / "file").c_str(), 1);
    const TProgramRun run = RunInstalled();
    EXPECT_EQ(run.Exit, 2);
    EXPECT_NE(run.Err.find("付属のファイルを設定フォルダーにコピーできません: " +
                           (FRoot / "file" / "Vellumo" / "Quastor" / "vqkTemplate.tmpl").string()),
              std::string::npos)
        << run.Err;
    EXPECT_NE(run.Err.find("パスの途中にフォルダーではないファイルがあります。"), std::string::npos)
        << run.Err;
    EXPECT_FALSE(fs::exists(Folder("out")));
}

} // namespace
