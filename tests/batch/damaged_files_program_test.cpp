// Damaged set and template files through the built program: a run and the check refuse them
// with their place and leave them as they were.

#include "program_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Every tenth of the file, and the file with each end tag's last letter changed.
std::vector<std::pair<std::string, std::string>> BrokenCopies(const std::string& whole,
                                                              std::vector<std::string> ends) {
    std::vector<std::pair<std::string, std::string>> copies;
    // Multiplying before dividing keeps the cut exact to the byte: 1234 bytes at tenth 3 give 3702
    // / 10 = 370. It stops at 9, since 10 would be the undamaged file.
    for (std::size_t tenth = 1; tenth <= 9; ++tenth)
        copies.emplace_back("cut at " + std::to_string(tenth) + "0%",
                            whole.substr(0, whole.size() * tenth / 10));
    for (const std::string& end : ends) {
        std::string bytes = whole;
        const std::size_t at = bytes.find(end);
        EXPECT_NE(at, std::string::npos) << end;
        // The byte overwritten is the one before the three closing characters of the tag, 4 from
        // its end. The length stays the same, so only the tag itself betrays the damage. For a tag
        // that was not found the index would wrap around, hence the condition.
        if (at != std::string::npos)
            bytes[at + end.size() - 4] = 'X';
        copies.emplace_back("spoilt " + end, bytes);
    }
    return copies;
}

} // namespace

TEST_F(BatchProgramTest, ADamagedSetFileOrTemplateFileIsRefusedWithItsPlace) {
    const std::string contentsEnd = "<!--/\t\t@__ZT_CONTENTS_BLOCK_TAG__@\t\t-->";
    const auto sets =
        BrokenCopies(ReadAll(WriteSet("whole.vqk", Set(Sites(3)))),
                     {"<!--/\t\t@__ZT_ID_CODE_BLOCK_TAG__@\t\t-->", "<!--/\t_SiteData_\t-->",
                      "<!--/\t_SoftData_\t-->", contentsEnd});
    const auto templates = BrokenCopies(
        ReadAll(Templates()), {"<!--/_LinkTemplates_-->", "<!--/_PageTemplates_-->", contentsEnd});
    const std::string list = WriteList("l.txt", Sites(2));
    // The place is tested only by the fixed words between its numbers, because the line and the
    // offset differ from copy to copy.
    const auto told = [](const TProgramRun& run, const char* what) {
        EXPECT_NE(run.Err.find(what), std::string::npos) << run.Err;
        EXPECT_NE(run.Err.find("行目（先頭から"), std::string::npos) << run.Err;
    };
    for (const auto& [name, bytes] : sets) {
        SCOPED_TRACE("set file " + name);
        const std::string cut = WriteList("cut.vqk", bytes);
        // A run cannot start on a damaged file and ends with 2; the check reports the damage as a
        // finding and ends with 1, counting one error and no follow-up ones.
        const TProgramRun run = Run({cut});
        EXPECT_EQ(run.Exit, 2);
        told(run, "セットファイルが壊れている");
        const TProgramRun check = Run({"--check", cut});
        EXPECT_EQ(check.Exit, 1);
        EXPECT_NE(check.Err.find("エラー: "), std::string::npos) << check.Err;
        told(check, "セットファイルが壊れている");
        EXPECT_NE(check.Out.find("エラー 1 件"), std::string::npos) << check.Out;
        // Read after both programs, so neither the run nor the check may have repaired or
        // rewritten the file.
        EXPECT_EQ(ReadAll(cut), bytes);
    }
    for (const auto& [name, bytes] : templates) {
        SCOPED_TRACE("template file " + name);
        const std::string cut = WriteList("cut.tmpl", bytes);
        // The list is sound, so the refusal has to come from the template file named here.
        const TProgramRun run = RunProgram({"--templates", cut, list}, FRoot);
        EXPECT_EQ(run.Exit, 2);
        told(run, "テンプレートファイルが壊れている");
        const TProgramRun check = RunProgram({"--templates", cut, "--check", list}, FRoot);
        EXPECT_EQ(check.Exit, 1);
        EXPECT_NE(check.Err.find("エラー: "), std::string::npos) << check.Err;
        told(check, "テンプレートファイルが壊れている");
        EXPECT_NE(check.Out.find("エラー 1 件"), std::string::npos) << check.Out;
        EXPECT_EQ(ReadAll(cut), bytes);
    }
}
