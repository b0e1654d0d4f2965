// Files named on the command line are the file system's own names: one CP932 cannot spell, one in
// raw CP932 bytes (as old archives unpack), and one in a folder of such a name all open, and a
// message about a file names it as the system spells it.

#include "program_fixture.h"

namespace {

struct TNameCase {
    const char* Label;
    std::string Folder; // below the test's folder; empty for none
    std::string Name;
};

// "サイト" in CP932 bytes: no UTF-8, so no conversion could have made it.
const std::string RawCp932 = "\x83\x54\x83\x43\x83\x67";

const TNameCase NameCases[] = {
    {"accented name", "", "caf\xC3\xA9"},
    {"accented folder", "d\xC3\xA9", "sites"},
    {"raw CP932 bytes", "", RawCp932},
    {"raw CP932 folder", RawCp932, RawCp932},
};

} // namespace

TEST_F(BatchProgramTest, SetFilesAndPlainListsOpenUnderTheSystemsOwnNames) {
    for (const TNameCase& c : NameCases) {
        SCOPED_TRACE(c.Label);
        const fs::path folder = c.Folder.empty() ? FRoot : FRoot / c.Folder;
        fs::create_directories(folder);
        const fs::path set = folder / (c.Name + ".vqk");
        ASSERT_TRUE(WriteSetFile(set, Set(Sites(2))));
        const fs::path list = folder / (c.Name + ".txt");
        std::ofstream(list, std::ios::binary) << Sites(2);
        for (const fs::path& file : {set, list}) {
            const std::string out = Folder(c.Label);
            const TProgramRun run = Run({"--running-folder", out, file.string()});
            EXPECT_EQ(run.Exit, 0) << run.Err;
            EXPECT_EQ(Files(out).size(), list == file ? 2u : 4u) << file;
            fs::remove_all(out);
        }
    }
}

TEST_F(BatchProgramTest, ATemplateFileOpensUnderARawCp932Name) {
    const fs::path templates = FRoot / (RawCp932 + ".tmpl");
    fs::copy_file(Templates(), templates);
    const std::string set = WriteSet("sites.vqk", Set(Sites(2)));
    const TProgramRun run = RunProgram(
        {"--templates", templates.string(), "--running-folder", Folder("out"), set}, FRoot, {});
    EXPECT_EQ(run.Exit, 0) << run.Err;
    EXPECT_EQ(Files(Folder("out")).size(), 4u);
}

TEST_F(BatchProgramTest, AMissingFileIsNamedAsTheSystemSpellsIt) {
    for (const TNameCase& c : NameCases) {
        SCOPED_TRACE(c.Label);
        const fs::path missing = FRoot / c.Folder / (c.Name + ".vqk");
        const TProgramRun run = Run({missing.string()});
        EXPECT_NE(run.Exit, 0);
        // The name's own bytes, never a CP932 reading of them with "?" for what it lacks.
        EXPECT_NE(run.Err.find("ファイルがありません: " + missing.string()), std::string::npos)
            << run.Err;
    }
    const fs::path templates = FRoot / ("caf\xC3\xA9.tmpl");
    const TProgramRun run = RunProgram(
        {"--templates", templates.string(), WriteSet("sites.vqk", Set(Sites(1)))}, FRoot, {});
    EXPECT_NE(run.Err.find("テンプレートファイルがありません: " + templates.string()),
              std::string::npos)
        << run.Err;
}
