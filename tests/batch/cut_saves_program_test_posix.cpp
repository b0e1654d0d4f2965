// POSIX only: hard links, fork and kills.
//
// A hard-linked set file or template file whose save was cut off holds part of it, through
// every name: the program refuses it rather than run a list of new lines, old lines and a
// broken one.

#include "program_fixture.h"

#include "platform/safety_file.h"
#include "platform/write_steps.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class CutSavesProgramTest : public BatchProgramTest {
protected:
    void SetUp() override {
        BatchProgramTest::SetUp();
        // The program started by the test finds the journals here too.
        ::setenv("XDG_STATE_HOME", (FRoot / "state").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("XDG_STATE_HOME");
        BatchProgramTest::TearDown();
    }

    // Saves in a child that is killed once `after` bytes of the file itself went in.
    static void CutSave(const std::string& file, const std::function<bool()>& save,
                        std::uint64_t after) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            static std::uint64_t cutAfter;
            static std::string target;
            cutAfter = after;
            target = file;
            SetWriteStepHook([](TWriteStep step, const char* name) {
                if (step == TWriteStep::Write && std::string_view(name) == target)
                    SetWriteCutPoint(cutAfter);
                return 0;
            });
            save();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
    }
};

TEST_F(CutSavesProgramTest, AFileHoldingPartOfACutSaveIsRefusedThroughEveryName) {
    const std::string set = WriteSet("a.vqk", Set(Sites(40)));
    fs::create_hard_link(set, FRoot / "b.vqk");
    fs::create_hard_link(Templates(), FRoot / "t2.tmpl");
    const std::string whole = ReadAll(set);
    TSetFile longer = Set(Sites(60));
    // New lines first, so that the cut file differs from the whole one.
    longer.SiteList.insert(0, "x,http://x.example.jp/,,{$RunningFolder}x\r\n");
    CutSave(
        set, [&] { return WriteSetFile(set, longer); }, 700);
    const std::string cut = ReadAll(set);
    ASSERT_NE(cut, whole);
    for (const char* name : {"a.vqk", "b.vqk"}) {
        SCOPED_TRACE(name);
        const TProgramRun run = Run({(FRoot / name).string()});
        EXPECT_EQ(run.Exit, 2);
        EXPECT_NE(run.Err.find("途中で止まった"), std::string::npos) << run.Err;
        EXPECT_TRUE(Files(Folder("s1")).empty());
        EXPECT_EQ(ReadAll(FRoot / name), cut) << "left for the window to give back";
    }

    TTemplateLibrary library;
    library.LinkTemplates.SetValue("L", std::string(3000, 'x'));
    CutSave(
        Templates(), [&] { return library.Write(Templates()); }, 400);
    ASSERT_TRUE(HasSafetyFile(FRoot / "t2.tmpl"));
    const std::string list = WriteList("l.txt", Sites(3));
    const TProgramRun run = RunProgram({"--templates", (FRoot / "t2.tmpl").string(), list}, FRoot);
    EXPECT_EQ(run.Exit, 2);
    EXPECT_NE(run.Err.find("途中で止まった"), std::string::npos) << run.Err;
}

} // namespace
