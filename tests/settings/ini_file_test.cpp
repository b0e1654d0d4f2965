/*
 * Saves and loads settings files in the test folder and compares both their bytes and the values
 * that come back. A settings object holds named values, set one by one, and the registered
 * properties of components; Save writes them as key-value, multi-line and component divisions, in
 * that order, each closed by a marker. Load takes a whole file or nothing: a damaged one is moved
 * aside and its values are not applied. What was saved is mostly read back through a second
 * object, so values still in memory cannot pass for values from the file.
 */
#include "docs/blocks.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "settings/ini_file.h"
#include "stock_sample.h"
#include "test_folder.h"

#include <gtest/gtest.h>
#include <memory>
#include <regex>
#include <vector>

namespace {

// The tabs belong to the marker, so the same words without them end no division.
const std::string KeyValues = "\t#_ZTDivKeyValues_#\t";
const std::string MultiLine = "\t#_ZTDivMultiLine_#\t";
const std::string Component = "\t#_ZTDivComponent_#\t";

// One registered property in the component division. No line break is added, as the file has
// breaks only between these blocks and none after the last.
std::string Props(const std::string& key, const std::string& value) {
    return WrapBlock(key + "\t_Props_\t", value);
}

// One named value in the multi-line division, where blocks follow each other without a break.
std::string Tags(const std::string& name, const std::string& value) {
    return WrapBlock(name + "\t_ZTTags_\t", value);
}

class IniFileTest : public TestFolder {
protected:
    void SetUp() override {
        TestFolder::SetUp();
        Ini = std::make_unique<TZTIniFile>();
        Ini->RegisterProperty(&Sample, "Count", skPlain, "");
        // Registered with a small c, and the key keeps that spelling: the block in the file is
        // Sample1.caption.
        Ini->RegisterProperty(&Sample, "caption", skPlain, "");
        // Tests in which nothing may be applied look for 4 and link afterwards.
        Sample.Count = 4;
        Sample.Caption = "link";
    }

    std::filesystem::path FilePath() const { return Folder / "quastor.ini"; }

    // A failed ASSERT leaves only this helper, not the test that called it.
    void WriteFile(const std::string& bytes) const {
        ASSERT_TRUE(WriteWholeFileAtomic(FilePath(), bytes));
    }

    std::string ReadFile() const {
        std::string bytes;
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that gives one back.
        EXPECT_TRUE(ReadWholeFile(FilePath(), bytes));
        return bytes;
    }

    // Declared before the settings object, so it is destroyed after it and outlives the
    // registrations that point to it.
    TStockSample Sample{"Sample1"};
    std::unique_ptr<TZTIniFile> Ini;
};

TEST_F(IniFileTest, TheFileIsTheExecutablesNameWithIniInTheConfigurationFolder) {
    EXPECT_EQ(Ini->FileName(), FilePath());
    // Only the last extension of the file name is replaced, so quastor.2.bin gives quastor.2.ini.
    // A dot in the folder's name, as in q.d, is not taken for an extension.
    const struct {
        const char* Exe;
        const char* Ini;
    } cases[] = {
        {"q/quastor", "q/quastor.ini"},
        {"q/quastor.exe", "q/quastor.ini"},
        {"q/quastor.2.bin", "q/quastor.2.ini"},
        {"q.d/quastor", "q.d/quastor.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Exe);
        // Portable copies: the folder exists and can be written, so the file stays beside them.
        const std::filesystem::path exe = Folder / c.Exe;
        ASSERT_TRUE(ForceDirectories(exe.parent_path()));
        SetExecutablePathForTesting(exe);
        EXPECT_EQ(SettingsFileName(), Folder / c.Ini);
    }
}

TEST_F(IniFileTest, WithoutAFileLoadSaysSoAndChangesNothing) {
    // The answer is false only because the file is absent: a damaged file, as further tests show,
    // still gives true.
    EXPECT_FALSE(Ini->Load());
    EXPECT_EQ(Sample.Count, 4);
    EXPECT_EQ(Sample.Caption, "link");
    EXPECT_EQ(Ini->Text(), "");
}

TEST_F(IniFileTest, SaveWritesTheThreeDivisionsEachEndedByItsMarker) {
    Ini->SetValue("Form1.Pos", "0\t-8\t776\t480");
    Ini->SetValue("Empty", "");
    Sample.Count = 12;
    Sample.Caption = QString::fromUtf8("リンク");
    ASSERT_TRUE(Ini->Save());
    // Line breaks stand between entries and not before a marker, except the one that closes the
    // file. An empty value keeps its line as Empty=, and the multi-line division is empty because
    // neither value has a line break.
    EXPECT_EQ(ReadFile(), "Form1.Pos=0\t-8\t776\t480\r\nEmpty=" + KeyValues + MultiLine +
                              Props("Sample1.Count", "12") + "\r\n" +
                              Props("Sample1.caption", Sjis("リンク")) + Component + "\r\n");
}

TEST_F(IniFileTest, WhatIsSavedIsLoadedBack) {
    Ini->SetValue("Form1.Pos", "1\t2\t3\t4");
    // The line break sends this value to the multi-line division, while Form1.Pos stays in the
    // first one, so both ways back are tried.
    Ini->SetValue("Note", "a\r\nb");
    Sample.Count = 12;
    Sample.Caption = "stem";
    ASSERT_TRUE(Ini->Save());

    TStockSample fresh("Sample1");
    TZTIniFile next;
    next.RegisterProperty(&fresh, "Count", skPlain, "");
    next.RegisterProperty(&fresh, "Caption", skPlain, "");
    // The key keeps the property name as registered, so another spelling is another key.
    next.RegisterProperty(&fresh, "caption", skPlain, "");
    ASSERT_TRUE(next.Load());
    EXPECT_EQ(next.Text(), ReadFile());
    EXPECT_EQ(next.GetValue("form1.pos"), "1\t2\t3\t4") << "names ignore letter case";
    EXPECT_EQ(next.GetValue("Note"), "a\r\nb");
    EXPECT_EQ(fresh.Count, 12);
    EXPECT_EQ(fresh.Caption, "stem");
}

// With its three markers the file is whole, however little it holds. No property finds its key, so
// both keep their values, and Load still answers true.
TEST_F(IniFileTest, AFileOfOnlyTheThreeMarkersAppliesNothing) {
    WriteFile(KeyValues + MultiLine + Component + "\r\n");
    EXPECT_TRUE(Ini->Load());
    EXPECT_EQ(Sample.Count, 4);
    EXPECT_EQ(Sample.Caption, "link");
    EXPECT_EQ(Ini->GetValue("Form1.Pos"), "");
    EXPECT_EQ(Ini->MultiLine(), "");
}

TEST_F(IniFileTest, MissingMarkersEmptyTheirDivisions) {
    const std::string props = Props("Sample1.Count", "7");
    // Each of the first three markers left out counts as damage, even if the divisions before it
    // are complete: without the component marker a=1 is not taken either. A line without an equals
    // sign is no damage, it just gives no value.
    const struct {
        const char* Case;
        std::string File;
        const char* Value;
        std::string MultiLine;
        int Count;
        // A file missing a marker ends before its format says: it is damaged, applies nothing
        // and is moved aside whole.
        bool Damaged = false;
    } cases[] = {
        {"complete", "a=1" + KeyValues + Tags("m", "x") + MultiLine + props + Component, "1",
         Tags("m", "x"), 7},
        {"no key-value marker", "a=1" + Tags("m", "x") + MultiLine + props + Component, "", "", 4,
         true},
        {"no multi-line marker", "a=1" + KeyValues + Tags("m", "x") + props + Component, "", "", 4,
         true},
        {"no component marker", "a=1" + KeyValues + MultiLine + props, "", "", 4, true},
        {"the marker of a file that could not be read", "#FileLoadError#", "", "", 4, true},
        {"a line without =", "a" + KeyValues + MultiLine + Component, "", "", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        Sample.Count = 4;
        // A new object for each case, so that no value, problem or backup name of the case before
        // is left in it.
        TZTIniFile fresh;
        fresh.RegisterProperty(&Sample, "Count", skPlain, "");
        WriteFile(c.File);
        // Load answers true for the damaged files too; the state in LoadProblem is what tells them
        // from whole ones.
        EXPECT_TRUE(fresh.Load());
        EXPECT_EQ(fresh.GetValue("a"), c.Value);
        EXPECT_EQ(fresh.MultiLine(), c.MultiLine);
        EXPECT_EQ(Sample.Count, c.Count);
        EXPECT_EQ(fresh.LoadProblem().State == TReadState::Damaged, c.Damaged);
        if (c.Damaged) {
            EXPECT_FALSE(FileExists(FilePath())) << "moved aside before anything is written";
            std::string kept;
            ASSERT_TRUE(ReadWholeFile(fresh.BackupName(), kept));
            EXPECT_EQ(kept, c.File);
        }
    }
}

TEST_F(IniFileTest, EveryLoadReplacesBothDivisionsAndAppliesLateRegistrations) {
    WriteFile("a=1" + KeyValues + Tags("m", "x") + MultiLine + Props("Sample1.Flag", "True") +
              Component);
    // One value for each division, set in memory only: the load must drop both, as the file has
    // neither.
    Ini->SetValue("b", "2");
    Ini->SetValue("n", "y\r\nz");
    ASSERT_TRUE(Ini->Load());
    EXPECT_EQ(Ini->GetValue("b"), "");
    EXPECT_EQ(Ini->GetValue("n"), "");
    EXPECT_FALSE(Sample.Flag);
    // Count and caption took positions 0 and 1 in SetUp. The file already holds True for Flag, but
    // the value arrives only with the next load.
    EXPECT_EQ(Ini->RegisterProperty(&Sample, "Flag", skPlain, ""), 2);
    EXPECT_FALSE(Sample.Flag) << "registering reads nothing";
    ASSERT_TRUE(Ini->Load());
    EXPECT_TRUE(Sample.Flag);
}

TEST_F(IniFileTest, AMultiLineValueLosesItsOuterLineBreaksAndIsKeptOnceAtTheEnd) {
    Ini->SetValue("Note", "first\r\nvalue");
    Ini->SetValue("Other", "o\r\nther");
    // Setting a multi-line value again removes its old block and adds the new one at the end,
    // which puts Other first. The outer line breaks are stored, as MultiLine shows, and are taken
    // off only when the value is read.
    Ini->SetValue("Note", "\r\n\r\nsecond\r\nvalue\r\n");
    EXPECT_EQ(Ini->GetValue("Note"), "second\r\nvalue");
    EXPECT_EQ(Ini->MultiLine(),
              Tags("Other", "o\r\nther") + Tags("Note", "\r\n\r\nsecond\r\nvalue\r\n"));

    // A one-line value replaces neither block but is the one read; a later multi-line value
    // takes the one-line entry away again.
    Ini->SetValue("Note", "single");
    EXPECT_EQ(Ini->GetValue("Note"), "single");
    // If the one-line entry stayed, it would go on hiding the block and the next read would still
    // give single.
    Ini->SetValue("Note", "multi\r\nline");
    EXPECT_EQ(Ini->GetValue("Note"), "multi\r\nline");
    EXPECT_EQ(Ini->MultiLine(), Tags("Other", "o\r\nther") + Tags("Note", "multi\r\nline"));
}

TEST_F(IniFileTest, ALoneLineBreakCannotSmuggleAnotherValueIntoTheFile) {
    // Written as a plain line, the part after the break would be read back as a Form1.Pos entry of
    // its own. A single LF or CR therefore counts as a line break: the value goes to the
    // multi-line division and comes back with CRLF.
    Ini->SetValue("a", "x\nForm1.Pos=1\t1\t1\t1");
    Ini->SetValue("b", "y\rz");
    EXPECT_EQ(Ini->GetValue("Form1.Pos"), "");
    ASSERT_TRUE(Ini->Save());
    TZTIniFile next;
    ASSERT_TRUE(next.Load());
    EXPECT_EQ(next.GetValue("Form1.Pos"), "");
    EXPECT_EQ(next.GetValue("a"), "x\r\nForm1.Pos=1\t1\t1\t1");
    EXPECT_EQ(next.GetValue("b"), "y\r\nz");
}

TEST_F(IniFileTest, AFileThatCannotBeWrittenIsReportedAndWhatWasThereStays) {
    ASSERT_TRUE(ForceDirectories(FilePath()));
    // The file inside keeps the folder from being empty, so it can be neither replaced nor removed
    // as an empty one without the loss showing.
    ASSERT_TRUE(WriteWholeFileAtomic(FilePath() / "inside", "kept"));
    EXPECT_FALSE(Ini->Save());
    std::string inside;
    ASSERT_TRUE(ReadWholeFile(FilePath() / "inside", inside));
    EXPECT_EQ(inside, "kept");
    EXPECT_FALSE(Ini->Load()) << "a folder is no settings file";
}

// Nothing a value holds may turn the file into another one when it is read back: such a save is
// refused with the value named, and that value alone keeps what the file held.
TEST_F(IniFileTest, ValuesThatWouldReadBackDifferentAreRefusedAndTheFileKept) {
    struct Case {
        const char* Title;
        // For the first three cases the property holds the offending text; in the last it is
        // harmless and Note holds it.
        QString Caption;
        std::string Note; // a one-line value, or nothing
        std::string Message;
    };
    const std::string refused =
        Sjis("このまま保存すると読み戻したときに内容が変わるため、保存しませんでした。");
    const Case cases[] = {
        {"the component marker cuts every value after it", QString::fromStdString("x" + Component),
         "",
         Sjis("設定ファイルの値「Sample1.caption」に、ファイルの区切りに使う文字列"
              "「<TAB>#_ZTDivComponent_#<TAB>」があります。")},
        {"its own close tag cuts the value",
         QString::fromStdString("x<!--/Sample1.caption\t_Props_\t-->"), "",
         Sjis("設定ファイルの値「Sample1.caption」に、ファイルの区切りに使う文字列"
              "「<!--/Sample1.caption<TAB>_Props_<TAB>-->」があります。")},
        {"a zero byte ends the file", QString::fromUtf8("li\0nk", 5), "",
         Sjis("設定ファイルの値「Sample1.caption」に、ファイルに書けない文字 (NUL、0x00) "
              "があります。")},
        {"the key-value marker in a named value", "link", "a" + KeyValues + "b",
         Sjis("設定ファイルの値「Note」に、ファイルの区切りに使う文字列「<TAB>#_ZTDivKeyValues_#<"
              "TAB>」"
              "があります。")},
    };
    // Puts link and no Note into the file, the state a refused value has to fall back to.
    ASSERT_TRUE(Ini->Save());
    ASSERT_TRUE(Ini->Load());
    int count = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title);
        Sample.Caption = c.Caption;
        // A new number for each case, 21 to 24, proves that this very save reached the file and
        // not an earlier one.
        Sample.Count = ++count;
        Ini->SetValue("Note", c.Note);
        EXPECT_EQ(Ini->SaveRefusal(), c.Message + refused);
        // False does not mean that nothing was written: the file is saved with the refused value
        // left as it was.
        EXPECT_FALSE(Ini->Save());
        // The refused value alone keeps what the file held; every other value is saved.
        TStockSample back("Sample1");
        TZTIniFile next;
        next.RegisterProperty(&back, "Count", skPlain, "");
        next.RegisterProperty(&back, "caption", skPlain, "");
        ASSERT_TRUE(next.Load());
        // The text that was refused would have cut the file or one of its values, so the file must
        // also read as whole.
        EXPECT_TRUE(next.LoadProblem().Whole());
        EXPECT_EQ(back.Count, count);
        EXPECT_EQ(back.Caption, c.Note.empty() ? QString("link") : c.Caption);
        EXPECT_EQ(next.GetValue("Note"), "");
    }
    // Markers the reader has passed before the value stands are harmless there, and kept.
    Sample.Caption = QString::fromStdString("a" + KeyValues + MultiLine + "b");
    // This marker stands ahead of the key-value marker. Note comes back complete only if the
    // reader looks for the multi-line marker after it has found the key-value one.
    Ini->SetValue("Note", "n" + MultiLine);
    EXPECT_EQ(Ini->SaveRefusal(), "");
    ASSERT_TRUE(Ini->Save());
    TStockSample fresh("Sample1");
    TZTIniFile next;
    next.RegisterProperty(&fresh, "caption", skPlain, "");
    ASSERT_TRUE(next.Load());
    EXPECT_EQ(fresh.Caption, Sample.Caption);
    EXPECT_EQ(next.GetValue("Note"), "n" + MultiLine);
}

// The window's file: its rectangle and five control values, written as every close writes it.
// Cut at every tenth or with one marker or end tag spoilt, it is refused with its place, moved
// aside whole before anything is written, and applies nothing.
TEST_F(IniFileTest, EveryCutOrSpoiltMarkerOfTheWindowsFileIsRefusedAndKeptAside) {
    TStockSample list("lvSiteList"), panel("Panel1"), links("seLinkCounts"), pages("seLinkPages"),
        stem("edFileName");
    // The writer and each reader register the same keys through this one function, so a value that
    // is not applied cannot be blamed on a missing registration.
    const auto registered = [&](TZTIniFile& ini) {
        for (TStockSample* sample : {&list, &panel, &links, &pages})
            ini.RegisterProperty(sample, "Count", skPlain, "");
        ini.RegisterProperty(&stem, "Caption", skPlain, "");
    };
    list.Count = 150;
    panel.Count = 180;
    links.Count = 7;
    pages.Count = 3;
    stem.Caption = QString::fromUtf8("ページ");
    TZTIniFile writer;
    registered(writer);
    writer.SetValue("Form1.Pos", "40\t60\t700\t480");
    ASSERT_TRUE(writer.Save());
    const std::string whole = ReadFile();

    struct TBroken {
        std::string Name;
        std::string Bytes;
    };
    std::vector<TBroken> copies;
    // Multiplying before dividing keeps the cuts even: for 255 bytes the third is at 76, where
    // dividing first would give 75. Even the longest copy lacks the end of the file, where the
    // component marker stands.
    for (std::size_t tenth = 1; tenth <= 9; ++tenth)
        copies.push_back(
            {"cut at " + std::to_string(tenth) + "0%", whole.substr(0, whole.size() * tenth / 10)});
    for (const std::string& end :
         {KeyValues, MultiLine, Component, CloseTag("lvSiteList.Count\t_Props_\t"),
          CloseTag("seLinkPages.Count\t_Props_\t"), CloseTag("edFileName.Caption\t_Props_\t")}) {
        std::string bytes = whole;
        const std::size_t at = bytes.find(end);
        // Position npos would make the index below point to a wrong byte.
        ASSERT_NE(at, std::string::npos) << end;
        // Changes one character and keeps the length. In a marker it is the last letter of the
        // word, the s of KeyValues; in a close tag it is the tab before the closing characters.
        bytes[at + end.size() - 4] = 'X';
        copies.push_back({"spoilt " + end, bytes});
    }
    for (const TBroken& copy : copies) {
        SCOPED_TRACE(copy.Name);
        // Also replaces the file that the save at the end of the previous round left behind.
        WriteFile(copy.Bytes);
        for (TStockSample* sample : {&list, &panel, &links, &pages})
            sample->Count = 1;
        stem.Caption = "link";
        TZTIniFile ini;
        registered(ini);
        EXPECT_TRUE(ini.Load());
        const TFileRead& problem = ini.LoadProblem();
        ASSERT_EQ(problem.State, TReadState::Damaged);
        // The end is the length of the damaged file, while the place of the break may lie anywhere
        // up to it, the end included.
        EXPECT_EQ(problem.End.Offset, copy.Bytes.size());
        EXPECT_LE(problem.At.Offset, copy.Bytes.size());
        EXPECT_NE(DamageText(problem).find(PlaceText(problem.At)), std::string::npos);
        // Nothing of a broken file is taken, not even what stands before the break.
        EXPECT_EQ(ini.GetValue("Form1.Pos"), "");
        // Four counts of 1, set before the load. The values in the file would add up to 340, and a
        // single one applied would already change the sum.
        EXPECT_EQ(list.Count + panel.Count + links.Count + pages.Count, 4);
        EXPECT_EQ(stem.Caption, "link");

        EXPECT_FALSE(ini.Kept());
        EXPECT_FALSE(FileExists(FilePath())) << "moved aside before anything is written";
        std::string kept;
        ASSERT_TRUE(ReadWholeFile(ini.BackupName(), kept));
        EXPECT_EQ(kept, copy.Bytes);
        // The backup stays beside the settings file, with .ini replaced by .bak and digits put
        // before the name.
        EXPECT_EQ(ini.BackupName().parent_path(), FilePath().parent_path());
        EXPECT_TRUE(std::regex_match(ini.BackupName().filename().string(),
                                     std::regex(R"(\d{14}_\d{3}_quastor\.bak)")))
            << ini.BackupName();
        // The damaged file has left its name free, so this save succeeds and has nothing to
        // overwrite.
        EXPECT_TRUE(ini.Save());
        ASSERT_TRUE(ReadWholeFile(ini.BackupName(), kept));
        EXPECT_EQ(kept, copy.Bytes) << "the save writes a new file, never over the old bytes";
        // Leaves no backup for the next copy, so the one found there can only come from its own
        // load.
        ASSERT_TRUE(DeleteFile(ini.BackupName()));
    }
}

} // namespace
