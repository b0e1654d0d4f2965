/*
 * Breaks saved set files and template files on purpose and checks that reading reports the damage
 * and its place instead of passing off a part as the whole. Each damage test first saves a good
 * document, takes its raw bytes, makes broken copies of them and writes each copy to a second file
 * that is then read. The set file tests also cover what can be salvaged from a cut file, and which
 * unusual layouts or foreign texts must not be called damaged. All files live in a temporary
 * folder that the fixture creates and removes around each test.
 */
#include "docs/file_damage.h"
#include "docs/set_file.h"
#include "docs/template_file.h"

#include "platform/cp932.h"
#include "text/escape.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The braces pick the string's iterator constructor, as stream iterators cannot be turned into a
// list of characters. Binary mode keeps the byte offsets equal to those on disk.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces any earlier content. The stream is a temporary that is flushed and closed at the end of
// the statement, so the caller can read the file at once.
void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// One broken copy of a whole file: cut after so many bytes, or with one end tag spoilt.
struct TBroken {
    // Shown in the failure trace, to tell which of the copies went wrong.
    std::string Name;
    std::string Bytes;
};

// Every tenth of the file, and the file with each end tag's last letter changed.
std::vector<TBroken> BrokenCopies(const std::string& whole, const std::vector<std::string>& ends) {
    std::vector<TBroken> copies;
    // Neither 0 nor 10 is tried: the full length is no damage, and for a set file empty text
    // counts as another key, as a later test shows.
    for (int tenth = 1; tenth <= 9; ++tenth) {
        // Multiplying before dividing keeps the cuts evenly spread: nine tenths of 1003 bytes is
        // 902 this way, but 900 if the division came first.
        const std::size_t size = whole.size() * static_cast<std::size_t>(tenth) / 10;
        copies.push_back({"cut at " + std::to_string(size), whole.substr(0, size)});
    }
    for (const std::string& end : ends) {
        std::string bytes = whole;
        // Each end tag must occur in the file, and its first occurrence is the one spoilt. EXPECT
        // is used because ASSERT cannot stand in a function that returns a value.
        const std::size_t at = bytes.find(end);
        EXPECT_NE(at, std::string::npos) << end;
        // Hits the character just before the three that close the tag. In the site close tag of 20
        // characters that is index 16, a tab; in the link templates' tag it is the last
        // underscore. The length stays the same, so the rest of the file keeps its offsets.
        bytes[at + end.size() - 4] = 'X';
        copies.push_back({"spoilt " + end, bytes});
    }
    return copies;
}

class FileDamage : public ::testing::Test {
protected:
    void SetUp() override {
        FFolder = fs::temp_directory_path() /
                  ("quastor-damage-" + std::to_string(std::random_device{}()));
        fs::create_directories(FFolder);
    }
    void TearDown() override {
        // Entries cannot be removed from a folder its owner may not write to, so the owner's
        // rights are given back before the removal.
        fs::permissions(FFolder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(FFolder);
    }
    std::string Path(const char* name) const { return (FFolder / name).string(); }

    fs::path FFolder;
};

TSetFile Sample() {
    TSetFile set;
    for (int i = 1; i <= 12; ++i)
        set.SiteList += Sjis("サイト") + std::to_string(i) + ",http://s" + std::to_string(i) +
                        ".example.jp/,x,out" + std::to_string(i) + "\r\n";
    // Drops the last CR LF, since reading strips outer line breaks and the salvaged list is
    // compared with this one exactly.
    set.SiteList.resize(set.SiteList.size() - 2);
    // This number and the stem below appear literally in the settings text that the salvage test
    // expects.
    set.LinkCounts = 7;
    set.LinkFileName = "page";
    set.LinkTempName = "L";
    set.PageTempName = "P";
    return set;
}

TEST_F(FileDamage, EveryCutOrSpoiltEndOfASetFileIsRefusedWithItsPlace) {
    ASSERT_TRUE(WriteSetFile(Path("whole.vqk"), Sample()));
    const std::string whole = Read(FFolder / "whole.vqk");
    // Nine cuts and four spoilt tags make 13 copies, which between them break each block's end at
    // least once.
    const auto copies = BrokenCopies(whole, {"<!--/\t\t@__ZT_ID_CODE_BLOCK_TAG__@\t\t-->",
                                             "<!--/\t_SiteData_\t-->", "<!--/\t_SoftData_\t-->",
                                             "<!--/\t\t@__ZT_CONTENTS_BLOCK_TAG__@\t\t-->"});
    for (const TBroken& copy : copies) {
        SCOPED_TRACE(copy.Name);
        Write(FFolder / "cut.vqk", copy.Bytes);
        TSetFile setFile;
        // A marker for the caller's document: a failed read must leave it as it was.
        setFile.SiteList = "kept";
        const TFileRead read = ReadSetFile(Path("cut.vqk"), setFile);
        EXPECT_EQ(read.State, TReadState::Damaged);
        EXPECT_EQ(setFile.SiteList, "kept") << "never read as an empty document";
        EXPECT_LE(read.At.Offset, copy.Bytes.size());
        // Offsets count bytes, and End lies at the end of what was there, even when a tag in the
        // middle is what was spoilt.
        EXPECT_EQ(read.End.Offset, copy.Bytes.size());
        // The message must contain the place in the same words that PlaceText gives for it.
        EXPECT_NE(DamageText(read).find(PlaceText(read.At)), std::string::npos);
        // The parser has to reach the same verdict from the bytes alone, without a file.
        EXPECT_EQ(ParseSetFile(copy.Bytes, setFile).State, TReadState::Damaged);
        EXPECT_EQ(Read(FFolder / "cut.vqk"), copy.Bytes) << "reading leaves the file alone";
    }
}

TEST_F(FileDamage, ACutSetFileTellsWhatCouldBeRead) {
    ASSERT_TRUE(WriteSetFile(Path("whole.vqk"), Sample()));
    const std::string whole = Read(FFolder / "whole.vqk");
    // Inside the fifth site line: four whole lines, no settings.
    const std::size_t fifth = whole.find(Sjis("サイト5"));
    // The three characters before the 5 take two bytes each, so five bytes reach into the middle
    // of the third. The salvage has to cope with half a character as well as half a line.
    Write(FFolder / "cut.vqk", whole.substr(0, fifth + 5));
    TSetFileSalvage cut = SalvageSetFile(Path("cut.vqk"));
    EXPECT_EQ(cut.Read.State, TReadState::Damaged);
    EXPECT_EQ(cut.Read.Part, Sjis("サイトリストのブロック"));
    EXPECT_EQ(cut.Read.At.Line, 1);
    EXPECT_EQ(cut.Read.End.Line, 5);
    EXPECT_FALSE(cut.SiteListWhole);
    // The 2 taken off is the CR LF between the fourth and the fifth site, which is not part of the
    // salvaged list.
    EXPECT_EQ(cut.SiteList,
              Sample().SiteList.substr(0, Sample().SiteList.find(Sjis("サイト5")) - 2));
    EXPECT_FALSE(cut.SettingsFound);
    // Inside the settings, after the stem: the site list whole, three entries.
    const std::size_t stem = whole.find("LinkFileName=page\r\n") + 19;
    // Four bytes of the next entry remain in the file; they must be missing from the salvaged
    // settings below, which end with the last complete line.
    Write(FFolder / "cut.vqk", whole.substr(0, stem + 4));
    cut = SalvageSetFile(Path("cut.vqk"));
    EXPECT_TRUE(cut.SiteListWhole);
    EXPECT_EQ(cut.SiteList, Sample().SiteList);
    EXPECT_TRUE(cut.SettingsFound);
    EXPECT_FALSE(cut.SettingsWhole);
    EXPECT_EQ(cut.Settings, "LinkCounts=7\r\nPageCounts=1\r\nLinkFileName=page\r\n");
}

// Guards against calling too much damaged. The accepted files have text before the key block, the
// two data blocks swapped, the key block last, no data blocks at all, or no settings and a line
// break at the end.
TEST_F(FileDamage, WhatTheFormatAcceptsStaysWhole) {
    const std::string key = Sjis("Vellumo - Quastor 4号VQK_FileType");
    const std::string head = "<!--\t\t@__ZT_ID_CODE_BLOCK_TAG__@\t\t-->" + key +
                             "<!--/\t\t@__ZT_ID_CODE_BLOCK_TAG__@\t\t-->";
    const std::string open = "<!--\t\t@__ZT_CONTENTS_BLOCK_TAG__@\t\t-->";
    const std::string close = "<!--/\t\t@__ZT_CONTENTS_BLOCK_TAG__@\t\t-->";
    const std::string site = "<!--\t_SiteData_\t-->a\nb<!--/\t_SiteData_\t-->";
    const std::string soft = "<!--\t_SoftData_\t-->LinkCounts=3<!--/\t_SoftData_\t-->";
    for (const std::string& bytes :
         {head + open + site + soft + close, "text" + head + "\n" + open + soft + site + close,
          open + soft + close + head, head + open + close, head + open + site + close + "\n"}) {
        SCOPED_TRACE(bytes);
        TSetFile setFile;
        EXPECT_TRUE(ParseSetFile(bytes, setFile).Whole());
    }
    // Another key or no keyed file at all is no damage: it keeps its own text.
    const std::vector<std::string> others = {
        "", "plain list",
        "<!--\t\t@__ZT_ID_CODE_BLOCK_TAG__@\t\t-->x<!--/\t\t@__ZT_ID_CODE_BLOCK_TAG__@\t\t-->"};
    for (const std::string& bytes : others) {
        TSetFile setFile;
        // OtherKey keeps these apart from damage: nothing in them shows a set file that was cut,
        // not even the last one, whose key block is complete but holds a different key.
        EXPECT_EQ(ParseSetFile(bytes, setFile).State, TReadState::OtherKey);
    }
}

// Unlike a damaged set file, a damaged template library may still hand over templates, so the test
// checks both the verdict and each template that was kept.
TEST_F(FileDamage, EveryCutOrSpoiltEndOfATemplateFileIsDamagedAndKeepsOnlyWholeTemplates) {
    TTemplateLibrary library;
    library.LinkTemplates.SetValue("A", EscapeLineBreaks("<a href=\"{$URL}\">{$Name}</a>"));
    library.LinkTemplates.SetValue("B", EscapeLineBreaks("{$Name}\r\n{$Exp}"));
    library.PageTemplates.SetValue("P", EscapeLineBreaks("<html>\r\n{$Links}\r\n</html>"));
    ASSERT_TRUE(library.Write(Path("whole.tmpl")));
    const std::string whole = Read(FFolder / "whole.tmpl");
    const auto copies = BrokenCopies(whole, {"<!--/_LinkTemplates_-->", "<!--/_PageTemplates_-->",
                                             "<!--/\t\t@__ZT_CONTENTS_BLOCK_TAG__@\t\t-->"});
    for (const TBroken& copy : copies) {
        SCOPED_TRACE(copy.Name);
        Write(FFolder / "cut.tmpl", copy.Bytes);
        TTemplateLibrary back;
        // Read's own result gives just the kind of failure; the place comes back through this
        // optional second argument.
        TFileRead problem;
        EXPECT_EQ(back.Read(Path("cut.tmpl"), &problem), TTemplateFileRead::Damaged);
        EXPECT_EQ(problem.End.Offset, copy.Bytes.size());
        // Whatever is kept is a template exactly as saved.
        for (const TLightStrings* kept : {&back.LinkTemplates, &back.PageTemplates}) {
            // A copy cut early may keep no template at all, and the loop then has nothing to
            // check.
            for (int i = 0; i < kept->Count(); ++i) {
                const std::string& line = kept->At(i);
                // The added line break is what exposes a shortened template: its beginning alone
                // would be found in the saved text, but not with a line end right after it.
                EXPECT_NE((library.LinkTemplates.GetText() + library.PageTemplates.GetText())
                              .find(line + "\r\n"),
                          std::string::npos)
                    << line;
            }
        }
    }
}

} // namespace
