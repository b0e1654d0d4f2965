/*
 * Checks a list of text lines that also reads them as name and value pairs: growth of its slots,
 * index errors, text and comma text, files, streams and the virtual calls between its operations.
 * Many tests fill a list through Fill, run an operation and compare what LinesOf reads back, so a
 * broken Add or Get fails far from its own test. The file tests work in a temporary folder made
 * and removed around each of them. Text outside ASCII is CP932, either made by Sjis or spelt out
 * as bytes.
 */
#include "text/light_strings.h"

#include "platform/cp932.h"
#include "platform/exception.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

// Copies the lines out through Count and Get, so the result stays as a snapshot when the list
// changes later.
Lines LinesOf(const TLightStrings& list) {
    Lines lines;
    for (int i = 0; i < list.Count(); ++i)
        lines.push_back(list.Get(i));
    return lines;
}

// Appends and does not clear first, so a second call on the same list adds to what is there.
void Fill(TLightStrings& list, const Lines& lines) {
    for (const std::string& line : lines)
        list.Add(line);
}

const std::string& IndexMessage() {
    static const std::string message = Sjis("インデックスがリストの範囲を超えています");
    return message;
}

// The list must raise the index error and keep its lines, count and capacity.
void ExpectIndexError(TLightStrings& list, const std::function<void(TLightStrings&)>& action) {
    // The state is taken before the action, since a failing operation must not have half changed
    // the list when it throws.
    const Lines lines = LinesOf(list);
    const int capacity = list.Capacity();
    try {
        action(list);
        // This only records a failure and does not throw, so the checks after the catch still run
        // when the action wrongly succeeds.
        ADD_FAILURE() << "no index error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), IndexMessage());
    }
    EXPECT_EQ(LinesOf(list), lines);
    EXPECT_EQ(list.Capacity(), capacity);
}

TEST(LightStringsGrowth, NewListHasNoSlotsAndAddGrowsInStepsOf32) {
    TLightStrings list("=");
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 0);
    EXPECT_EQ(list.Separator(), "=");
    // Add returns the index of the new line. The first 32 lines fit in one step, and the 33rd,
    // index 32, needs a second one, which makes the capacity 64.
    for (int i = 0; i < 33; ++i)
        EXPECT_EQ(list.Add(std::to_string(i)), i);
    EXPECT_EQ(list.Count(), 33);
    EXPECT_EQ(list.Capacity(), 64);
    EXPECT_EQ(list.Get(32), "32");
}

TEST(LightStringsGrowth, CapacityMovesFreelyBetweenCountAndTheLimit) {
    TLightStrings list("=");
    Fill(list, {"a", "b", "c"});
    // Filling left 32 slots. Going down to exactly Count is the lowest capacity allowed; one less
    // raises the index error, as the error test shows.
    list.SetCapacity(3);
    EXPECT_EQ(list.Capacity(), 3);
    // The whole range is a promise, not an allocation.
    list.SetCapacity(TLightStrings::MaxListSize);
    EXPECT_EQ(list.Capacity(), TLightStrings::MaxListSize);
    list.Add("d");
    EXPECT_EQ(list.Capacity(), TLightStrings::MaxListSize);
    EXPECT_EQ(LinesOf(list), (Lines{"a", "b", "c", "d"}));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 0);
}

TEST(LightStringsGrowth, SetCountAddsEmptyLinesAndDropsLinesBeyondIt) {
    TLightStrings list("=");
    Fill(list, {"a", "b", "c"});
    // The three lines had 32 slots. SetCount asks for exactly the 40 it needs, where growth by Add
    // would have gone to 64.
    list.SetCount(40);
    EXPECT_EQ(list.Count(), 40);
    EXPECT_EQ(list.Capacity(), 40);
    EXPECT_EQ(list.Get(2), "c");
    EXPECT_EQ(list.Get(39), "");
    // Dropping to one line and going back to two must show an empty second line, not the old "b".
    // The slots themselves stay, so the capacity is still 40.
    list.SetCount(1);
    list.SetCount(2);
    EXPECT_EQ(LinesOf(list), (Lines{"a", ""}));
    EXPECT_EQ(list.Capacity(), 40);
}

TEST(LightStringsIndexError, EveryBadIndexOrCountRaisesAndKeepsTheList) {
    const int max = TLightStrings::MaxListSize;
    // Each action runs on a list of the two lines "a" and "b", so Count as an index means 2, the
    // first one past the end. The lambdas can use max without capturing it because it is a
    // compile-time constant.
    const std::vector<std::pair<const char*, std::function<void(TLightStrings&)>>> cases = {
        {"Get -1", [](TLightStrings& l) { (void)l.Get(-1); }},
        {"Get Count", [](TLightStrings& l) { (void)l.Get(l.Count()); }},
        {"At Count", [](TLightStrings& l) { (void)l.At(l.Count()); }},
        {"Put -1", [](TLightStrings& l) { l.Put(-1, "x"); }},
        {"Put Count", [](TLightStrings& l) { l.Put(l.Count(), "x"); }},
        {"Delete -1", [](TLightStrings& l) { l.Delete(-1); }},
        {"Delete Count", [](TLightStrings& l) { l.Delete(l.Count()); }},
        {"Exchange first bad", [](TLightStrings& l) { l.Exchange(l.Count(), 0); }},
        {"Exchange second bad", [](TLightStrings& l) { l.Exchange(0, -1); }},
        {"SetCount -1", [](TLightStrings& l) { l.SetCount(-1); }},
        {"SetCount above limit", [](TLightStrings& l) { l.SetCount(max + 1); }},
        {"SetCapacity above limit", [](TLightStrings& l) { l.SetCapacity(max + 1); }},
        {"SetCapacity below Count", [](TLightStrings& l) { l.SetCapacity(l.Count() - 1); }},
    };
    for (const auto& [name, action] : cases) {
        SCOPED_TRACE(name);
        // A fresh list for each case keeps a failure in one from spoiling the next.
        TLightStrings list("=");
        Fill(list, {"a", "b"});
        ExpectIndexError(list, action);
    }
}

TEST(LightStringsLines, DeleteExchangePutAndIndexOf) {
    TLightStrings list("=");
    Fill(list, {"a", "b", "c", "d"});
    list.Delete(1);
    EXPECT_EQ(LinesOf(list), (Lines{"a", "c", "d"}));
    list.Exchange(0, 2);
    // Exchanging a line with itself must leave it intact, which a swap that moves the text out
    // first could break.
    list.Exchange(1, 1);
    EXPECT_EQ(LinesOf(list), (Lines{"d", "c", "a"}));
    list.Put(1, "x");
    EXPECT_EQ(list.Get(1), "x");
    EXPECT_EQ(list.IndexOf("a"), 2);
    // Whole lines are compared with case, unlike the names that IndexOfName looks for.
    EXPECT_EQ(list.IndexOf("A"), -1);
    EXPECT_EQ(list.IndexOf("b"), -1);
    // The slot left behind by Delete holds nothing that comes back.
    list.SetCount(4);
    EXPECT_EQ(list.Get(3), "");
}

// One input with the lines it must give, used for both plain text and comma text.
struct TextCase {
    std::string text;
    Lines lines;
};

TEST(LightStringsText, SetTextSplitsAtEveryBreakKindAndGetTextEndsEachLineWithCrLf) {
    // CR LF counts as one break, but LF CR as two, so "a\n\rb" has an empty line in the middle. A
    // break at the very end adds no further line, and a zero byte ends the text: "a\0b" gives only
    // "a". In the last case 0x5C is the second byte of a character and must stay with it.
    const std::vector<TextCase> cases = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\r\n", {""}},
        {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\0b"s, {"a"}},
        {"\0a"s, {}},
        {"\x83\x5c\r\n\x81\x81=\x82\xa0", {"\x83\x5c", "\x81\x81=\x82\xa0"}},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        TLightStrings list("=");
        // The old line proves that SetText replaces the content and does not append to it.
        Fill(list, {"old"});
        list.SetText(c.text);
        EXPECT_EQ(LinesOf(list), c.lines);
        EXPECT_EQ(list.Capacity(), list.Count());
        // GetText need not give back the input: "a" comes out as "a\r\n", and lone CR or LF breaks
        // become pairs.
        std::string joined;
        for (const std::string& line : c.lines)
            joined += line + "\r\n";
        EXPECT_EQ(list.GetText(), joined);
    }
}

TEST(LightStringsText, LargeTextRoundTripsLineForLine) {
    std::mt19937 random(7);
    std::string text;
    Lines lines;
    while (text.size() < 10'000'000) {
        // The line's own number at its end makes lines differ, so a lost or shifted line shows up
        // in the comparisons. The fixed seed gives the same text on each run.
        std::string line(random() % 60, 'x');
        line += std::to_string(lines.size());
        text += line + "\r\n";
        lines.push_back(std::move(line));
    }
    TLightStrings list("=");
    list.SetText(text);
    // This has to stop the test on failure, because the expected last line is compared with the
    // one at Count - 1.
    ASSERT_EQ(list.Count(), static_cast<int>(lines.size()));
    EXPECT_EQ(list.Capacity(), list.Count());
    EXPECT_EQ(list.Get(0), lines.front());
    EXPECT_EQ(list.Get(list.Count() - 1), lines.back());
    EXPECT_EQ(list.GetText(), text);
}

TEST(LightStringsNames, IndexOfNameFindsTheFirstNameIgnoringCase) {
    TLightStrings list("=");
    // The order matters: "KEY=1" stands before "key=2" to show that the first match wins, and the
    // full-width name at index 4 stands before the plain "AB" at 6 to show that neither is taken
    // for the other.
    Fill(list, {"a", "KEY=1", "key=2", "=empty", Sjis("ＡＢ=wide"), Sjis("x＝y"), "AB=narrow"});
    EXPECT_EQ(list.IndexOfName("a"), -1) << "a line without separator has no name";
    EXPECT_EQ(list.IndexOfName("Key"), 1);
    EXPECT_EQ(list.IndexOfName(""), 3);
    EXPECT_EQ(list.IndexOfName(Sjis("ａｂ")), 4);
    EXPECT_EQ(list.IndexOfName("ab"), 6) << "widths never fold";
    EXPECT_EQ(list.IndexOfName("x"), -1) << "a full-width equals sign is no separator";
    EXPECT_EQ(list.IndexOfName(Sjis("x＝y")), -1);
    EXPECT_EQ(list.IndexOfName("missing"), -1);
}

TEST(LightStringsNames, SeparatorIsNeverFoundOnATrailByte) {
    // 0x40 is '@' and also the trail byte of the full-width space 0x81 0x40.
    TLightStrings list("@");
    // The second byte, 0x40, belongs to the full-width space, so the separator is the later '@'.
    // The name is the space followed by k, and the value is v.
    Fill(list, {"\x81\x40k@v"});
    EXPECT_EQ(list.IndexOfName("\x81"), -1);
    EXPECT_EQ(list.IndexOfName("\x81\x40k"), 0);
    EXPECT_EQ(list.GetValue("\x81\x40k"), "v");
    // 0x5C is '\' and also the trail byte of "ソ".
    TLightStrings backslash("\\");
    // The bytes are 0x83 0x5C 0x5C and v. The first 0x5C completes the character and only the
    // second one separates.
    Fill(backslash, {"\x83\x5c\\v"});
    EXPECT_EQ(backslash.GetValue("\x83\x5c"), "v");
    EXPECT_EQ(backslash.IndexOfName("\x83"), -1);
}

// Lines to load, the name to ask for and the value expected back.
struct ValueCase {
    Lines lines;
    std::string name;
    std::string value;
};

TEST(LightStringsNames, GetValueSkipsTheNameAndOneSeparator) {
    // The value starts right behind the first separator, so "a==b" gives "=b". A line without a
    // separator is passed over: with "a" and "A=2" the answer is "2". A missing name and an empty
    // value both give an empty string, so GetValue alone cannot tell them apart.
    const std::vector<ValueCase> cases = {
        {{"a=b=c"}, "a", "b=c"}, {{"a==b"}, "a", "=b"},
        {{"x=1"}, "a", ""},      {{"a", "A=2"}, "a", "2"},
        {{"=v"}, "", "v"},       {{Sjis("名前=値")}, Sjis("名前"), Sjis("値")},
        {{"a="}, "a", ""},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        TLightStrings list("=");
        Fill(list, c.lines);
        EXPECT_EQ(list.GetValue(c.name), c.value);
    }
}

TEST(LightStringsNames, SetValueDropsCrLfPairsAndReplacesTheNamedLine) {
    TLightStrings list("=");
    // The name is not there yet, so a line is appended. The CR LF pair is taken out because it
    // would split the line when the text is read back.
    list.SetValue("Key", "x\r\ny");
    EXPECT_EQ(LinesOf(list), (Lines{"Key=xy"}));
    // Removing the inner pair from CR CR LF LF brings the outer CR and LF together, and this new
    // pair is not removed again.
    list.SetValue("other", "\r\r\n\n");
    EXPECT_EQ(list.Get(1), "other=\r\n") << "pairs go in one pass, lone bytes stay";
    // The whole line is replaced, so the name takes on its new spelling too, and the line keeps
    // its place.
    list.SetValue("KEY", "2");
    EXPECT_EQ(list.Get(0), "KEY=2");
    EXPECT_EQ(list.GetValue("key"), "2");
    EXPECT_EQ(list.Count(), 2);
}

TEST(LightStringsNames, LoneLineFeedInAValueSplitsTheLineThroughTheText) {
    TLightStrings list("=");
    list.SetValue("k", "a\nb");
    EXPECT_EQ(list.GetValue("k"), "a\nb");
    // The text is "k=a\nb\r\n", and SetText breaks at the lone LF, so a value that was whole in
    // memory loses its tail on this trip.
    list.SetText(list.GetText());
    EXPECT_EQ(LinesOf(list), (Lines{"k=a", "b"}));
}

TEST(LightStringsNames, GetNamesListsNamesWithoutALeadingJoiner) {
    struct Case {
        std::string joiner;
        std::string names;
    };
    const std::vector<Case> cases = {
        {"\r\n", "b\r\nc\r\nd"},
        {",", "b,c,d"},
        {Sjis("・"), Sjis("b・c・d")},
        {"", "bcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.joiner);
        TLightStrings list("=");
        // "=2" and the empty line have empty names and add neither a name nor a joiner. "c" has no
        // separator and is listed whole, although IndexOfName would not find it.
        Fill(list, {"b=1", "=2", "c", "", "d=4"});
        EXPECT_EQ(list.GetNames(c.joiner), c.names);
    }
    TLightStrings empty("=");
    EXPECT_EQ(empty.GetNames("\r\n"), "");
}

TEST(LightStringsCommaText, QuotesLinesWithSpacesOrCommasAndReadsThemBack) {
    TLightStrings list("=");
    Fill(list, {"a b", "c", ""});
    const std::string comma = list.GetCommaText();
    // The empty last line is only visible as the closing comma. Reading it back drops that line,
    // as a comma at the end starts no new item, so three lines become two.
    EXPECT_EQ(comma, "\"a b\",c,");
    list.SetCommaText(comma);
    EXPECT_EQ(LinesOf(list), (Lines{"a b", "c"}));
    // These go behind the two lines just read back. A quote inside a line does not cause quoting
    // and is written as it is.
    Fill(list, {"x,y", "q\"q"});
    EXPECT_EQ(list.GetCommaText(), "\"a b\",c,\"x,y\",q\"q");
    TLightStrings empty("=");
    EXPECT_EQ(empty.GetCommaText(), "");
}

TEST(LightStringsCommaText, SetCommaTextItemRules) {
    // Outside quotes a quote, a CR or a zero byte ends the item just as a comma does, and only
    // that one byte is used up. So "a\r\nb" leaves the LF at the front of the second item. An
    // opening quote without a closing one takes the rest of the text.
    const std::vector<TextCase> cases = {
        {"", {}},
        {",a", {"", "a"}},
        {"a,b,", {"a", "b"}},
        {"a,,b", {"a", "", "b"}},
        {"\"x,y\",z", {"x,y", "z"}},
        {"a\"b,c", {"a", "b", "c"}},
        {"a\r\nb", {"a", "\nb"}},
        {"a\0b"s, {"a", "b"}},
        {"\"open", {"open"}},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        TLightStrings list("=");
        Fill(list, {"old"});
        list.SetCommaText(c.text);
        EXPECT_EQ(LinesOf(list), c.lines);
    }
}

// Gives each test its own folder, with a random number in the name to keep runs apart, and removes
// it with its content afterwards.
class LightStringsFiles : public ::testing::Test {
protected:
    void SetUp() override {
        FFolder = std::filesystem::temp_directory_path() /
                  ("quastor-lists-" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(FFolder);
    }
    void TearDown() override { std::filesystem::remove_all(FFolder); }
    std::string Path(const std::string& name) const { return (FFolder / name).string(); }

    std::filesystem::path FFolder;
};

TEST_F(LightStringsFiles, SaveWritesTheTextAndLoadReadsLinesBack) {
    TLightStrings list("=");
    Fill(list, {"a=1", Sjis("名前=値"), ""});
    list.SaveToFile(Path("list.txt"));
    // Read in binary mode, since a text mode stream on Windows would turn CR LF into LF and hide
    // what was really written.
    std::ifstream in(FFolder / "list.txt", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(bytes, list.GetText());
    TLightStrings loaded("=");
    Fill(loaded, {"old"});
    loaded.LoadFromFile(Path("list.txt"));
    EXPECT_EQ(LinesOf(loaded), LinesOf(list));
    EXPECT_EQ(loaded.Capacity(), loaded.Count());
}

TEST_F(LightStringsFiles, LoadEndsLinesAtLineFeedsAndKeepsALastLineWithoutBreak) {
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // the list opens it.
    std::ofstream(FFolder / "raw.txt", std::ios::binary) << "a\r\nb\nc\rd\ne";
    TLightStrings list("=");
    list.LoadFromFile(Path("raw.txt"));
    // Unlike SetText, loading a file does not break at a lone CR, so "c\rd" stays one line. The CR
    // in front of an LF is dropped with it.
    EXPECT_EQ(LinesOf(list), (Lines{"a", "b", "c\rd", "e"}));
}

TEST_F(LightStringsFiles, FileErrorsRaiseAndLoadHasClearedTheList) {
    TLightStrings list("=");
    Fill(list, {"kept"});
    try {
        list.LoadFromFile(Path("missing.txt"));
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        // A search from the back limited to position 0 can only match at the start, so this tests
        // the beginning of the message.
        EXPECT_EQ(e.Message().rfind(Sjis("ファイルを開けません"), 0), 0u);
        EXPECT_NE(e.Message().find("missing.txt"), std::string::npos);
    }
    // The list is emptied even though the file could not be opened, so a caller cannot count on
    // its old lines after a failed load.
    EXPECT_EQ(list.Count(), 0);
    Fill(list, {"a"});
    EXPECT_THROW(list.SaveToFile(Path("no-folder/list.txt")), Exception);
    // A folder cannot be opened for writing as a file. A failed save leaves the lines alone,
    // unlike a failed load.
    EXPECT_THROW(list.SaveToFile(FFolder), Exception);
    EXPECT_EQ(LinesOf(list), (Lines{"a"}));
}

TEST(LightStringsStreams, StreamsUseTheCurrentPosition) {
    TLightStrings list("=");
    Fill(list, {"a", "b"});
    std::ostringstream out;
    out << "head";
    list.SaveToStream(out);
    EXPECT_EQ(out.str(), "heada\r\nb\r\n");

    std::istringstream in("skip"
                          "x\ry\n");
    // Moves past "skip", which must not show up in the lines. The lone CR does break here, as in
    // SetText and unlike LoadFromFile.
    in.seekg(4);
    TLightStrings loaded("=");
    loaded.LoadFromStream(in);
    EXPECT_EQ(LinesOf(loaded), (Lines{"x", "y"}));
    // Nothing left to read: the list is only cleared.
    loaded.LoadFromStream(in);
    EXPECT_EQ(loaded.Count(), 0);
}

// Records the calls the list makes to its own virtual operations.
class SpyList : public TLightStrings {
public:
    SpyList() : TLightStrings("=") {}
    void SetCapacity(int capacity) override {
        // Each override notes the call before passing it on, so nested calls appear in the order
        // they begin and the list still works as usual.
        Calls.push_back("SetCapacity " + std::to_string(capacity));
        TLightStrings::SetCapacity(capacity);
    }
    void SetCount(int count) override {
        Calls.push_back("SetCount " + std::to_string(count));
        TLightStrings::SetCount(count);
    }
    void SetText(std::string_view text) override {
        Calls.push_back("SetText " + std::string(text));
        TLightStrings::SetText(text);
    }
    // A fixed answer that no real content gives, so finding it in a stream proves that saving asks
    // this method.
    std::string GetText() const override { return "spy"; }
    // Throws another type than the list's own error, which shows that the override was used. It
    // must not return, as it is marked noreturn.
    [[noreturn]] void IndexError() const override { throw std::out_of_range("spy"); }

    std::vector<std::string> Calls;
};

TEST(LightStringsVirtuals, OperationsGoThroughTheVirtualSlots) {
    SpyList list;
    list.Add("a");
    EXPECT_EQ(list.Calls, (Lines{"SetCapacity 32"}));
    list.Calls.clear();
    list.Clear();
    // The count has to go down first, because a capacity below the current count is an index
    // error.
    EXPECT_EQ(list.Calls, (Lines{"SetCount 0", "SetCapacity 0"}));
    list.Calls.clear();
    std::istringstream in("x\r\ny");
    list.LoadFromStream(in);
    // The text is passed on whole, the slots are given up, the first Add takes 32, and the end
    // trims them to the two lines read.
    EXPECT_EQ(list.Calls,
              (Lines{"SetText x\r\ny", "SetCapacity 0", "SetCapacity 32", "SetCapacity 2"}));
    std::ostringstream out;
    list.SaveToStream(out);
    EXPECT_EQ(out.str(), "spy");
    EXPECT_THROW((void)list.Get(5), std::out_of_range);
    EXPECT_THROW(list.SetCount(-1), std::out_of_range);
}

} // namespace
