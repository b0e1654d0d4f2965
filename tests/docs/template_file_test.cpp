/*
 * Checks how the link and page templates are written to one file and read back, and how a missing
 * file is told from an invalid one. A test fills a TTemplateLibrary or lays down raw bytes, calls
 * Write or Read on a file in its own folder, and compares the bytes or the text of both lists.
 * Templates are escaped before they go into a list and unescaped after they come out, since an
 * entry takes up one line.
 */
#include "docs/template_file.h"

#include "platform/cp932.h"
#include "platform/exe_path.h"
#include "text/escape.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string KeyOpen = "<!--\t\t@__ZT_ID_CODE_BLOCK_TAG__@\t\t-->";
const std::string KeyClose = "<!--/\t\t@__ZT_ID_CODE_BLOCK_TAG__@\t\t-->";
const std::string ContentsOpen = "<!--\t\t@__ZT_CONTENTS_BLOCK_TAG__@\t\t-->";
const std::string ContentsClose = "<!--/\t\t@__ZT_CONTENTS_BLOCK_TAG__@\t\t-->";

// The last part of the key names the kind of file, so a set file's key is refused here although
// the rest is the same.
std::string Key() {
    return Sjis("Vellumo - Quastor 4号vqkTemplate.tmpl");
}

class TemplateFile : public ::testing::Test {
protected:
    void SetUp() override {
        FFolder = fs::temp_directory_path() /
                  ("quastor-templates-" + std::to_string(std::random_device()()));
        fs::create_directories(FFolder);
    }
    void TearDown() override { fs::remove_all(FFolder); }

    // The name matters beyond this fixture: the last test expects TemplateFilePath to give exactly
    // this path.
    fs::path Path() const { return FFolder / "vqkTemplate.tmpl"; }
    void WriteRaw(const std::string& bytes) const {
        std::ofstream(FFolder / "vqkTemplate.tmpl", std::ios::binary) << bytes;
    }
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    std::string ReadRaw() const {
        std::ifstream in(FFolder / "vqkTemplate.tmpl", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path FFolder;
};

TEST_F(TemplateFile, OneLinkTemplateGivesTheDocumentedBytesAndReadsBack) {
    TTemplateLibrary library;
    library.LinkTemplates.SetValue("A", EscapeLineBreaks("x\r\ny"));
    ASSERT_TRUE(library.Write(Path()));
    // The list without entries still gets its pair of tags, and no break stands between the
    // blocks. The break inside the template has become ##CRLF##, so the only CR LF in the block
    // ends the entry.
    const std::string expected = KeyOpen + Key() + KeyClose + ContentsOpen +
                                 "<!--_LinkTemplates_-->A=x##CRLF##y\r\n<!--/_LinkTemplates_-->"
                                 "<!--_PageTemplates_--><!--/_PageTemplates_-->" +
                                 ContentsClose + "\r\n";
    EXPECT_EQ(ReadRaw(), expected);

    TTemplateLibrary back;
    // Read must empty a list even when its block in the file has no entries, so this one has to
    // vanish.
    back.PageTemplates.Add("stale=1");
    ASSERT_EQ(back.Read(Path()), TTemplateFileRead::Loaded);
    EXPECT_EQ(back.LinkTemplates.GetText(), "A=x##CRLF##y\r\n");
    EXPECT_EQ(back.PageTemplates.Count(), 0);
}

TEST_F(TemplateFile, TextsWithBreaksTabsAndDoubleByteCharactersSurviveARoundTrip) {
    // "ソ" and "表" end in 0x5C, the byte of a backslash.
    const std::vector<std::string> texts = {
        Sjis("<a href=\"{$URL}\">{$Name}</a>\t{$Exp}"),
        Sjis("ソ表\r\n\t\tインデント\r\n\r\n空行の後=等号"),
        "single",
    };
    TTemplateLibrary library;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The names hold double-byte characters, and those of the pages a space too. Some texts
        // contain equals signs, which must stay in the value because only the first one on the
        // line ends the name.
        library.LinkTemplates.SetValue(Sjis("リンク") + std::to_string(i),
                                       EscapeLineBreaks(texts[i]));
        library.PageTemplates.SetValue(Sjis("ページ ") + std::to_string(i),
                                       EscapeLineBreaks(texts[i] + "{$Links}"));
    }
    ASSERT_TRUE(library.Write(Path()));
    TTemplateLibrary back;
    ASSERT_EQ(back.Read(Path()), TTemplateFileRead::Loaded);
    EXPECT_EQ(back.LinkTemplates.GetText(), library.LinkTemplates.GetText());
    EXPECT_EQ(back.PageTemplates.GetText(), library.PageTemplates.GetText());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Equal lists could still hold wrongly escaped text, so the templates are also turned back
        // and compared with the originals.
        EXPECT_EQ(
            UnescapeLineBreaks(back.LinkTemplates.GetValue(Sjis("リンク") + std::to_string(i))),
            texts[i]);
    }
}

TEST_F(TemplateFile, ReadAcceptsTheBlocksInAnyOrderAndLineFeedsOnly) {
    struct Case {
        const char* name;
        std::string contents;
        std::string link;
        std::string page;
    };
    const std::vector<Case> cases = {
        {"pages first",
         "<!--_PageTemplates_-->P=p\n<!--/_PageTemplates_-->\n"
         "<!--_LinkTemplates_-->L=l\n<!--/_LinkTemplates_-->",
         "L=l\r\n", "P=p\r\n"},
        {"no page block", "<!--_LinkTemplates_-->L=l\nM=m\n<!--/_LinkTemplates_-->",
         "L=l\r\nM=m\r\n", ""},
        {"no blocks", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No break follows the contents block here, and the reader must do without it. A file with
        // the right key but no template blocks counts as loaded, with both lists empty.
        WriteRaw(KeyOpen + Key() + KeyClose + "\n" + ContentsOpen + c.contents + ContentsClose);
        TTemplateLibrary library;
        EXPECT_EQ(library.Read(Path()), TTemplateFileRead::Loaded);
        // GetText ends each entry with CR LF, whichever break the file used.
        EXPECT_EQ(library.LinkTemplates.GetText(), c.link);
        EXPECT_EQ(library.PageTemplates.GetText(), c.page);
    }
}

TEST_F(TemplateFile, ReadTellsAMissingFileFromAnInvalidOneAndEmptiesTheLibraries) {
    TTemplateLibrary library;
    library.LinkTemplates.Add("old=1");
    library.PageTemplates.Add("old=2");
    // A failed read empties both lists, unlike ReadSetFile, which leaves its target as it was.
    EXPECT_EQ(library.Read(Path()), TTemplateFileRead::Missing);
    EXPECT_EQ(library.LinkTemplates.Count() + library.PageTemplates.Count(), 0);

    const std::vector<std::string> invalid = {
        "",
        "no blocks at all",
        KeyOpen + "Vellumo - Quastor 4vqkTemplate.tmpl" + KeyClose + ContentsOpen +
            "<!--_LinkTemplates_-->L=l<!--/_LinkTemplates_-->" + ContentsClose,
        KeyOpen + Sjis("Vellumo - Quastor 4号VQK_FileType") + KeyClose + ContentsOpen +
            ContentsClose,
    };
    for (const std::string& bytes : invalid) {
        SCOPED_TRACE(bytes);
        WriteRaw(bytes);
        // The round before has emptied the list, so it is filled again; otherwise the count of 0
        // would prove nothing.
        library.LinkTemplates.Add("old=1");
        EXPECT_EQ(library.Read(Path()), TTemplateFileRead::Invalid);
        EXPECT_EQ(library.LinkTemplates.Count() + library.PageTemplates.Count(), 0);
        EXPECT_EQ(ReadRaw(), bytes) << "reading leaves the file alone";
    }
}

TEST_F(TemplateFile, AFolderThatCannotBeWrittenGivesFalseAndKeepsTheOldFile) {
    WriteRaw("old bytes");
    TTemplateLibrary library;
    library.LinkTemplates.Add("A=a");
    // The first path lies in a folder that does not exist and is not created, the second is a
    // folder itself.
    EXPECT_FALSE(library.Write(FFolder / "missing" / "vqkTemplate.tmpl"));
    EXPECT_FALSE(library.Write(FFolder));
    EXPECT_EQ(ReadRaw(), "old bytes");
}

TEST_F(TemplateFile, ItsPathIsBesideAPortableCopy) {
    // The path set for testing holds for the whole process, so the real one is kept and put back
    // for later tests. EXPECT_EQ does not leave the function when it fails, so the last line runs
    // in either case.
    const fs::path real = ExecutablePath();
    SetExecutablePathForTesting(FFolder / "quastor");
    EXPECT_EQ(TemplateFilePath(), Path());
    SetExecutablePathForTesting(real);
}

} // namespace
