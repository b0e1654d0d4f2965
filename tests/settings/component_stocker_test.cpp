/*
 * Drives a component stocker over a sample component: Add ties a property to a key and a kind,
 * SaveToText turns the entries into blocks in the order they were added, and LoadFromText finds
 * each block by its key and applies it. Scrambled and running-folder values are changed on their
 * way into the text and back, while own-file values go to separate files during the same two
 * calls. Where a path matters, the executable path must be set before the stocker that uses it is
 * made.
 */
#include "docs/blocks.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "settings/component_stocker.h"
#include "settings/scrambler.h"
#include "stock_sample.h"
#include "test_folder.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Stands in a kept value where the executable's folder stood at its start.
const std::string Marker = "\t{$RunningFolder}\t";

// The line break follows each block, the last one too, so the expected text of a save is these
// strings joined in the order of the Add calls.
std::string Block(const std::string& key, const std::string& value) {
    return WrapBlock(key + "\t_Props_\t", value) + "\r\n";
}

// A file that cannot be read gives a text no test expects, so it is not mistaken for an empty file
// and the failure shows the reason.
std::string FileText(const std::filesystem::path& path) {
    std::string bytes;
    return ReadWholeFile(path, bytes) ? bytes : "(unreadable)";
}

class ComponentStockerTest : public TestFolder {
protected:
    // The base goes first: the tests expect the stock folder to be the test folder, so that has to
    // stand before the stocker is made.
    void SetUp() override {
        TestFolder::SetUp();
        Stocker = std::make_unique<TZTComponentStocker>();
    }

    // Declared before the stocker, so it is destroyed after it and the entries never outlast this
    // component.
    TStockSample Sample{"Sample1"};
    std::unique_ptr<TZTComponentStocker> Stocker;
};

// Without a key name the key is the component's name, a dot, the property and the sub-name in
// brackets, as in Sample1.Items[Port]. An own file puts a dash for the dot and adds .prop, and a
// given key name replaces the whole key. The kind, even an unknown one, changes nothing else, and
// the property's letter case stays as typed.
TEST_F(ComponentStockerTest, KeysFollowTheKindSubNameAndKeyName) {
    const struct {
        const char* Prop;
        const char* Sub;
        TZTStockKind Kind;
        const char* KeyName;
        const char* Key;
    } cases[] = {
        {"Caption", "", skPlain, "", "Sample1.Caption"},
        {"Caption", "", skScrambled, "", "Sample1.Caption"},
        {"caption", "", skRunningFolder, "", "Sample1.caption"},
        {"Caption", "", static_cast<TZTStockKind>(3), "", "Sample1.Caption"},
        {"Items", "Port", skPlain, "", "Sample1.Items[Port]"},
        {"Caption", "", skOwnFile, "", "Sample1-Caption.prop"},
        {"Items", "Port", skOwnFile, "", "Sample1-Items[Port].prop"},
        {"Caption", "", skOwnFile, "caption.dat", "caption.dat"},
        {"Caption", "", skPlain, "My Key", "My Key"},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Key);
        // Add answers the position of the new entry, counted from 0. The first two cases share one
        // key and still get positions 0 and 1: a repeated key neither replaces an entry nor is
        // refused.
        EXPECT_EQ(Stocker->Add(&Sample, c.Prop, c.Sub, c.Kind, c.KeyName), index);
        const TZTCompStockData& entry = Stocker->Item(index++);
        EXPECT_EQ(entry.Key, c.Key);
        EXPECT_EQ(entry.Alphabet, DefaultStockAlphabet);
    }
}

TEST_F(ComponentStockerTest, TheDefaultAlphabetHasSixteenDistinctPrintableSymbolsButNoUnderscore) {
    ASSERT_EQ(DefaultStockAlphabet.size(), 16u);
    for (std::size_t i = 0; i < DefaultStockAlphabet.size(); ++i) {
        const char symbol = DefaultStockAlphabet[i];
        // The two bounds shut out the space, control characters and bytes from 0x80 up, whether
        // char is signed or not: a signed one is negative and fails here, an unsigned one fails
        // the next check.
        EXPECT_GT(symbol, ' ');
        EXPECT_LT(symbol, '\x7F');
        EXPECT_NE(symbol, '_');
        // find gives the first position of a symbol, which equals i only when the symbol has not
        // stood earlier.
        EXPECT_EQ(DefaultStockAlphabet.find(symbol), i) << symbol << " twice";
    }
}

TEST_F(ComponentStockerTest, SaveGivesOneBlockPerEntryAndLoadAppliesThemAll) {
    Stocker->Add(&Sample, "Count", "", skPlain, "");
    Stocker->Add(&Sample, "Flag", "", skPlain, "");
    Stocker->Add(&Sample, "Ratio", "", skPlain, "");
    Stocker->Add(&Sample, "Caption", "", skPlain, "");
    Stocker->Add(&Sample, "Lines", "", skPlain, "");
    Stocker->Add(&Sample, "Mood", "", skPlain, "");
    Stocker->Add(&Sample, "Items", "", skPlain, "");
    Stocker->Add(&Sample, "Big", "", skPlain, "");
    Sample.Count = 113;
    Sample.Flag = true;
    Sample.Ratio = -0.25;
    Sample.Caption = QString::fromUtf8("リンク");
    // Each line is written with its own line break, so these five become five breaks with a and b
    // between them. Loading strips the breaks at both ends, which leaves a, an empty line and b.
    Sample.Lines = {"", "a", "", "b", ""};
    Sample.Mood = TStockSample::moBusy;
    Sample.Items.Add("Port").SetValue("8080");
    Sample.Big = 9;

    const std::string text = Stocker->SaveToText();
    EXPECT_EQ(text, Block("Sample1.Count", "113") + Block("Sample1.Flag", "True") +
                        Block("Sample1.Ratio", "-0.25") + Block("Sample1.Caption", Sjis("リンク")) +
                        Block("Sample1.Lines", "\r\na\r\n\r\nb\r\n\r\n") +
                        Block("Sample1.Mood", "moBusy") +
                        Block("Sample1.Items", WrapBlock("Port", "8080")) +
                        Block("Sample1.Big", ""));

    // It bears the same name as the saved sample, since the name is part of the key and another
    // one would find no block.
    TStockSample fresh("Sample1");
    fresh.Items.Add("Port");
    // Differs from the saved 9 and from zero, so a write of either would show.
    fresh.Big = 4;
    TZTComponentStocker other;
    for (int i = 0; i < Stocker->Count(); ++i) {
        other.Add(&fresh, Stocker->Item(i).PropName, "", skPlain, "");
    }
    other.LoadFromText(text);
    EXPECT_EQ(fresh.Count, 113);
    EXPECT_TRUE(fresh.Flag);
    EXPECT_EQ(fresh.Ratio, -0.25);
    EXPECT_EQ(fresh.Caption, QString::fromUtf8("リンク"));
    EXPECT_EQ(fresh.Lines, (QStringList{"a", "", "b"})) << "the outer empty lines are lost";
    EXPECT_EQ(fresh.Mood, TStockSample::moBusy);
    EXPECT_EQ(fresh.Items.ItemByName("Port").Value(), "8080");
    EXPECT_EQ(fresh.Big, 4) << "an unsupported kind is not written";
}

TEST_F(ComponentStockerTest, AMissingKeyKeepsTheValueAndABrokenBlockGivesTheEmptyText) {
    Stocker->Add(&Sample, "Count", "", skPlain, "");
    Stocker->Add(&Sample, "Caption", "", skPlain, "");
    // A key that is nowhere in the text leaves its property alone. A key that is there without a
    // proper pair of tags gives the empty text, which turns Count into 0 and clears Caption. In
    // the fourth and fifth cases only Count's key occurs, so Caption stays; in the last one the
    // line breaks around 12 are dropped before it is read as a number.
    const struct {
        std::string Text;
        int Count;
        const char* Caption;
    } cases[] = {
        {"", 5, "kept"},
        {Block("Other.Count", "9"), 5, "kept"},
        {"Sample1.Count Sample1.Caption", 0, ""},
        {"<!--Sample1.Count\t_Props_\t-->9", 0, "kept"},
        {"<!--/Sample1.Count\t_Props_\t-->9<!--Sample1.Count\t_Props_\t-->", 0, "kept"},
        {Block("Sample1.Count", "\r\n12\r\n"), 12, "kept"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        Sample.Count = 5;
        Sample.Caption = "kept";
        Stocker->LoadFromText(c.Text);
        EXPECT_EQ(Sample.Count, c.Count);
        EXPECT_EQ(Sample.Caption, QString::fromLatin1(c.Caption));
    }
}

TEST_F(ComponentStockerTest, ScrambledEntriesAreKeptScrambled) {
    const int index = Stocker->Add(&Sample, "Caption", "", skScrambled, "");
    Sample.Caption = QString::fromUtf8("パスワード");
    const std::string kept = Stocker->ReadProperty(index);
    // Scrambling works on the CP932 bytes, not on the UTF-8 ones of the source literal.
    EXPECT_EQ(kept, ScrambleText(Sjis("パスワード"), DefaultStockAlphabet, smScramble));
    EXPECT_EQ(Stocker->SaveToText(), Block("Sample1.Caption", kept));
    Sample.Caption.clear();
    Stocker->LoadFromText(Block("Sample1.Caption", kept));
    EXPECT_EQ(Sample.Caption, QString::fromUtf8("パスワード"));

    // The error is shown and the empty text kept; nothing else breaks.
    Stocker->Item(index).Alphabet = "short";
    EXPECT_EQ(Stocker->ReadProperty(index), "");
    EXPECT_EQ(Responder.Questions().size(), 1u);
    // The text is a good one, but the entry's alphabet still has five symbols, so unscrambling
    // fails as well and asks the second question.
    Stocker->WriteProperty(index, kept);
    EXPECT_EQ(Sample.Caption, "") << "the empty text is applied";
    EXPECT_EQ(Responder.Questions().size(), 2u);
}

TEST_F(ComponentStockerTest, TheRunningFolderIsKeptAsAMarkerInItsExactLetterCase) {
    const int index = Stocker->Add(&Sample, "Caption", "", skRunningFolder, "");
    // Only a folder at the very start becomes the marker. In the second case the one after the
    // semicolon is kept as it is, and a value that does not begin with the folder is untouched.
    const struct {
        std::string Value;
        std::string Kept;
    } cases[] = {
        {ExeFolder + "/out", Marker + "/out"},
        {ExeFolder + "/a;" + ExeFolder + "/b", Marker + "/a;" + ExeFolder + "/b"},
        {"elsewhere", "elsewhere"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value);
        Sample.Caption = ToQString(c.Value);
        EXPECT_EQ(Stocker->ReadProperty(index), c.Kept);
    }
    std::string upper = ExeFolder;
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // A folder path without small letters would make the check below compare the folder with
    // itself.
    ASSERT_NE(upper, ExeFolder);
    Sample.Caption = ToQString(upper + "/out");
    EXPECT_EQ(Stocker->ReadProperty(index), upper + "/out");

    // Where the executable has moved to by the next start is where the path comes back.
    ASSERT_TRUE(ForceDirectories(Folder / "moved"));
    SetExecutablePathForTesting(Folder / "moved" / "quastor");
    TZTComponentStocker moved;
    moved.Add(&Sample, "Caption", "", skRunningFolder, "");
    // The way back follows the same rule: the leading marker becomes the new folder, a later one
    // stays in the value as plain text.
    moved.WriteProperty(0, Marker + "/out;" + Marker);
    EXPECT_EQ(FromQString(Sample.Caption), ExeFolderIn("moved") + "/out;" + Marker);
}

TEST_F(ComponentStockerTest, AnUnknownKindIsKeptPlain) {
    const int index = Stocker->Add(&Sample, "Caption", "", static_cast<TZTStockKind>(2), "");
    // The value starts with the executable's folder, so a kind wrongly handled as the running
    // folder would show the marker.
    Sample.Caption = ToQString(ExeFolder + "/x");
    EXPECT_EQ(Stocker->ReadProperty(index), ExeFolder + "/x");
}

TEST_F(ComponentStockerTest, OwnFilesHoldTheWholeValueAndStayOutOfTheText) {
    Stocker->Add(&Sample, "Caption", "", skOwnFile, "");
    Stocker->Add(&Sample, "Count", "", skPlain, "");
    Stocker->Add(&Sample, "Lines", "", skOwnFile, "lines.txt");
    // A full path is used as it stands, while a bare name such as lines.txt lands in the stock
    // folder. Both folders are the same here.
    Stocker->Add(&Sample, "Ratio", "", skOwnFile, ExeFolder + "/sub.prop");
    Sample.Caption = "one line";
    Sample.Count = 3;
    Sample.Lines = {"a", "b"};
    Sample.Ratio = 1.5;
    // The save has two results: the returned text, with Count alone in it, and the three files
    // checked below.
    EXPECT_EQ(Stocker->SaveToText(), Block("Sample1.Count", "3"));
    EXPECT_EQ(Stocker->StockFolder(), Folder / "");
    EXPECT_EQ(FileText(Folder / "Sample1-Caption.prop"), "one line\r\n");
    EXPECT_EQ(FileText(Folder / "lines.txt"), "a\r\nb\r\n");
    EXPECT_EQ(FileText(Folder / "sub.prop"), "1.5\r\n");

    Sample.Caption.clear();
    Sample.Lines.clear();
    Sample.Ratio = 0;
    // Own files are read even though the text is empty, as their entries do not look for a block.
    Stocker->LoadFromText("");
    EXPECT_EQ(Sample.Caption, "one line\r\n") << "the file's last line break comes along";
    EXPECT_EQ(Sample.Lines, (QStringList{"a", "b"}));
    EXPECT_EQ(Sample.Ratio, 1.5);

    ASSERT_TRUE(DeleteFile(Folder / "lines.txt"));
    Sample.Lines = {"kept"};
    Stocker->LoadFromText("");
    EXPECT_EQ(Sample.Lines, QStringList{"kept"}) << "a missing own file changes nothing";
}

TEST_F(ComponentStockerTest, AnOwnFileThatCannotBeWrittenLosesNoOtherEntry) {
    // A folder under the file's name makes the write fail. Its entry is added first, so the two
    // after it prove that the save goes on.
    ASSERT_TRUE(ForceDirectories(Folder / "Sample1-Caption.prop"));
    Stocker->Add(&Sample, "Caption", "", skOwnFile, "");
    Stocker->Add(&Sample, "Count", "", skPlain, "");
    Stocker->Add(&Sample, "Lines", "", skOwnFile, "lines.txt");
    Sample.Count = 3;
    Sample.Lines = {"a"};
    EXPECT_EQ(Stocker->SaveToText(), Block("Sample1.Count", "3"));
    EXPECT_EQ(FileText(Folder / "lines.txt"), "a\r\n");
}

TEST_F(ComponentStockerTest, TheStockFolderIsMadeWhenMissing) {
    // A copy whose folder is missing counts as installed, so this portable one gets its folder
    // first; the stock folder made when missing is the one set below.
    ASSERT_TRUE(ForceDirectories(Folder / "new" / "folder"));
    SetExecutablePathForTesting(Folder / "new" / "folder" / "quastor");
    TZTComponentStocker stocker;
    // The empty last part gives the path a closing separator, and path comparison tells folder/
    // from folder.
    EXPECT_EQ(stocker.StockFolder(), Folder / "new" / "folder" / "");
    EXPECT_EQ(stocker.ExeFolder(), ExeFolderIn("new/folder"));
    stocker.SetStockFolder(Folder / "stock" / "deep" / "");
    EXPECT_TRUE(DirectoryExists(Folder / "stock" / "deep"));
    EXPECT_EQ(stocker.StockFolder(), Folder / "stock" / "deep" / "");
}

TEST_F(ComponentStockerTest, AnEntryWhoseComponentIsGoneReadsEmptyAndIgnoresWrites) {
    auto gone = std::make_unique<TStockSample>("Gone");
    Stocker->Add(gone.get(), "Count", "", skPlain, "");
    Stocker->Add(&Sample, "Count", "", skPlain, "");
    // The component goes before the save, while its entry stays in the list with the key made by
    // Add. Saving therefore still gives a block under Gone.Count, with nothing in it, and loading
    // passes over the 1 meant for it and goes on to the next entry.
    gone.reset();
    Sample.Count = 2;
    EXPECT_EQ(Stocker->SaveToText(), Block("Gone.Count", "") + Block("Sample1.Count", "2"));
    Stocker->LoadFromText(Block("Gone.Count", "1") + Block("Sample1.Count", "8"));
    EXPECT_EQ(Sample.Count, 8);
}

} // namespace
