/*
 * Properties of a sample component are read and written as text, by name, which is how their
 * values can be kept in a settings file. Plain kinds convert directly; a grid's rows become blocks
 * tagged with the row names, with a folder marker or scrambling applied where a row asks for it.
 * The first fixture supplies the component, the derived one fills its grid with four rows of
 * different kinds, and the tests compare both the text and the resulting state.
 */
#include "docs/blocks.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "settings/prop_text.h"
#include "settings/scrambler.h"
#include "stock_sample.h"
#include "test_folder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class PropTextTest : public TestFolder {
protected:
    TStockSample Sample{"Sample1"};
};

TEST_F(PropTextTest, EveryPlainKindRoundTripsByNameIgnoringCase) {
    const struct {
        const char* Name;
        std::string Text;
    } cases[] = {
        {"count", "-42"},
        {"FLAG", "True"},
        {"Ratio", "2.5"},
        {"caption", Sjis("表示\tテキスト")},
        {"Lines", Sjis("一行目\r\n\r\n三行目\r\n")},
        {"mood", "moAway"},
    };
    // The text is written and read back under a name in other letter case. The final line break in
    // Lines ends the third line and adds no fourth, as the list compared below shows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SetPropText(&Sample, c.Name, "", c.Text);
        EXPECT_EQ(GetPropText(&Sample, c.Name, ""), c.Text);
    }
    EXPECT_EQ(Sample.Count, -42);
    EXPECT_TRUE(Sample.Flag);
    EXPECT_EQ(Sample.Ratio, 2.5);
    EXPECT_EQ(Sample.Lines, (QStringList{QString::fromUtf8("一行目"), "", "三行目"}));
    EXPECT_EQ(Sample.Mood, TStockSample::moAway);
}

TEST_F(PropTextTest, TextsThatDoNotFitGiveZeroOrLeaveTheProperty) {
    // Starting from values other than zero shows that the failed conversions really write zero,
    // whereas Mood keeps what it had.
    Sample.Count = 7;
    Sample.Ratio = 1.5;
    Sample.Mood = TStockSample::moBusy;
    SetPropText(&Sample, "Count", "", "seven");
    SetPropText(&Sample, "Ratio", "", "1,5x");
    SetPropText(&Sample, "Mood", "", "moAsleep");
    SetPropText(&Sample, "Flag", "", "yes");
    EXPECT_EQ(Sample.Count, 0);
    EXPECT_EQ(Sample.Ratio, 0.0);
    EXPECT_EQ(Sample.Mood, TStockSample::moBusy) << "an unknown identifier changes nothing";
    EXPECT_FALSE(Sample.Flag);
}

TEST_F(PropTextTest, UnsupportedKindsAndUnknownNamesReadEmptyAndIgnoreWrites) {
    // The values are set beforehand so that a write of "1" that got through would be noticed.
    Sample.Big = 5;
    Sample.Letter = QChar('x');
    QObject buddy;
    Sample.Buddy = &buddy;
    for (const char* name : {"Big", "Letter", "Buddy", "NoSuchProperty"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(GetPropText(&Sample, name, ""), "");
        SetPropText(&Sample, name, "", "1");
    }
    EXPECT_EQ(Sample.Big, 5);
    EXPECT_EQ(Sample.Letter, QChar('x'));
    EXPECT_EQ(Sample.Buddy, &buddy);
    EXPECT_EQ(GetPropText(nullptr, "Count", ""), "");
}

class GridTextTest : public PropTextTest {
protected:
    // One row for each way of keeping text: the shown value, a folder path, separate data, and a
    // password.
    void SetUp() override {
        PropTextTest::SetUp();
        TPropGridItems& items = Sample.Items;
        items.Add("Host").SetValue("example.jp");
        TPropGridItem& folder = items.Add("Folder");
        folder.IsFolder = true;
        // The second path holds the program's folder in capitals, so it is replaced by the marker
        // only if letter case is ignored.
        folder.SetValue(ExeFolder + "/out;" + Upper(ExeFolder) + "/log");
        TPropGridItem& data = items.Add("Data");
        data.UseData = true;
        data.SetValue("shown");
        data.SetData("kept");
        TPropGridItem& pass = items.Add("Pass");
        pass.IsPassword = true;
        // Sixteen symbols, the smallest number the scrambler accepts.
        pass.Alphabet = "0123456789abcdef";
        pass.SetPassword(Sjis("秘密"));
    }

    static std::string Upper(std::string text) {
        for (char& c : text) {
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        }
        return text;
    }
};

TEST_F(GridTextTest, AllRowsReadAsBlocksTaggedWithTheirNames) {
    const std::string marker = "\t{$RunningFolder}\t";
    const std::string scrambled =
        ScrambleText(Sjis("秘密"), "0123456789abcdef", smScramble).value();
    // Blocks follow the order of the rows with nothing between them. Data gives its kept text
    // rather than "shown", and both paths in Folder carry the marker.
    EXPECT_EQ(GetPropText(&Sample, "Items", ""),
              WrapBlock("Host", "example.jp") +
                  WrapBlock("Folder", marker + "/out;" + marker + "/log") +
                  WrapBlock("Data", "kept") + WrapBlock("Pass", scrambled));
}

TEST_F(GridTextTest, AllRowsComeBackAndARowWithoutABlockGetsTheEmptyText) {
    const std::string text = GetPropText(&Sample, "items", "");
    ASSERT_TRUE(ForceDirectories(Folder / "moved"));
    // The program's folder changes after the text was read, so the marker must now turn into the
    // new folder, as it would after an installation was moved.
    SetExecutablePathForTesting(Folder / "moved" / "quastor");
    Sample.Items.ItemByName("Pass").SetPassword("changed");
    std::vector<std::string> shown;
    // One signal is expected. Host gets the text it already has, Data takes its text into the part
    // that is not shown, and Pass keeps the same placeholder; Folder alone shows something new.
    Sample.Items.OnItemChanged = [&](TPropGridItem& item) { shown.push_back(item.Value()); };
    SetPropText(&Sample, "Items", "", text);
    const std::string moved = ExeFolderIn("moved") + "/out;" + ExeFolderIn("moved") + "/log";
    EXPECT_EQ(Sample.Items.ItemByName("Folder").Value(), moved);
    EXPECT_EQ(shown, std::vector<std::string>{moved}) << "the grid never shows the marker";
    EXPECT_EQ(Sample.Items.ItemByName("Data").Data(), "kept");
    EXPECT_EQ(Sample.Items.ItemByName("Pass").Password(), Sjis("秘密"));

    // This text has a block for Data alone, so Host is emptied rather than left as it was.
    SetPropText(&Sample, "Items", "", WrapBlock("Data", "new"));
    EXPECT_EQ(Sample.Items.ItemByName("Data").Data(), "new");
    EXPECT_EQ(Sample.Items.ItemByName("Host").Value(), "");
}

TEST_F(GridTextTest, ASubNameMeansOneRowWhateverPropertyNameTheRowsWereRegisteredUnder) {
    // The row is found regardless of case and outer blanks, and MoreItems reaches the same rows as
    // Items.
    EXPECT_EQ(GetPropText(&Sample, "MoreItems", " host "), "example.jp");
    SetPropText(&Sample, "MoreItems", "HOST", "example.com");
    EXPECT_EQ(Sample.Items.ItemByName("Host").Value(), "example.com");
    EXPECT_EQ(GetPropText(&Sample, "Items", "Nobody"), "") << "a missing row reads empty";
    // Writing to a missing row is ignored and adds none, so the count stays at four.
    SetPropText(&Sample, "Items", "Nobody", "x");
    EXPECT_EQ(Sample.Items.Count(), 4);
}

TEST_F(GridTextTest, AFolderRowThatKeepsDataGetsItsFolderBackInData) {
    TPropGridItem& data = Sample.Items.ItemByName("Data");
    data.IsFolder = true;
    data.SetData(ExeFolder + "/x");
    const std::string text = GetPropText(&Sample, "Items", "Data");
    EXPECT_EQ(text, "\t{$RunningFolder}\t/x");
    // Emptied first, so that the text read back must come from the write. The shown value has to
    // stay untouched throughout.
    data.SetData("");
    SetPropText(&Sample, "Items", "Data", text);
    EXPECT_EQ(data.Data(), ExeFolder + "/x");
    EXPECT_EQ(data.Value(), "shown");
}

TEST_F(GridTextTest, APasswordWithAShortAlphabetIsKeptEmptyAfterTheError) {
    // Five symbols are too few to scramble with. Reading the row then shows one error and yields
    // the empty text instead of the plain password.
    Sample.Items.ItemByName("Pass").Alphabet = "short";
    EXPECT_EQ(GetPropText(&Sample, "Items", "Pass"), "");
    ASSERT_EQ(Responder.Questions().size(), 1u);
    EXPECT_EQ(Responder.Questions()[0].Text, "ZTPasswordError!!!");
}

} // namespace
