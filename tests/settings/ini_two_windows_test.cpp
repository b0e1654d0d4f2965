/*
 * Two settings objects open the same ini file, change different values and save in turn, and the
 * resulting file is compared byte for byte. The point is that a save merges into what the file
 * holds at that moment, so the later save keeps what the earlier one wrote. A second test lets the
 * file become incomplete between load and save, and expects the old bytes in a backup beside a
 * freshly written file.
 */
#include "docs/blocks.h"
#include "platform/files.h"
#include "settings/ini_file.h"
#include "stock_sample.h"
#include "test_folder.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Each divider closes its section: one-line values, then tagged blocks, then component properties.
// An empty section still leaves its divider in the file.
const std::string KeyValues = "\t#_ZTDivKeyValues_#\t";
const std::string MultiLine = "\t#_ZTDivMultiLine_#\t";
const std::string Component = "\t#_ZTDivComponent_#\t";

std::string Props(const std::string& key, const std::string& value) {
    return WrapBlock(key + "\t_Props_\t", value);
}

std::string Tags(const std::string& name, const std::string& value) {
    return WrapBlock(name + "\t_ZTTags_\t", value);
}

// One window's settings: its own controls, its own copy of the file's values.
struct TWindowSettings {
    // The order of registration, Count and then Caption, is also the order of the blocks in the
    // expected files.
    TWindowSettings() {
        Ini.RegisterProperty(&Sample, "Count", skPlain, "");
        Ini.RegisterProperty(&Sample, "Caption", skPlain, "");
    }
    // Declared before Ini, which is given its address, so it is destroyed after Ini.
    TStockSample Sample{"Sample1"};
    TZTIniFile Ini;
};

class IniTwoWindowsTest : public TestFolder {
protected:
    std::string ReadFile() const {
        std::string bytes;
        EXPECT_TRUE(ReadWholeFile(Folder / "quastor.ini", bytes));
        return bytes;
    }
};

TEST_F(IniTwoWindowsTest, EachSaveCarriesOnlyTheValuesItsWindowChanged) {
    ASSERT_TRUE(WriteWholeFileAtomic(Folder / "quastor.ini",
                                     "Shared=0\r\nKeep=k" + KeyValues + Tags("Old", "o\r\nld") +
                                         MultiLine + Props("Sample1.Count", "1") + "\r\n" +
                                         Props("Sample1.Caption", "c") + Component + "\r\n"));
    TWindowSettings first;
    TWindowSettings second;
    ASSERT_TRUE(first.Ini.Load());
    ASSERT_TRUE(second.Ini.Load());

    // Both windows change Shared, so the later save decides it. Values with a line break, such as
    // Note, go to the tagged blocks instead of the key lines.
    first.Ini.SetValue("Shared", "a");
    first.Ini.SetValue("A", "1");
    first.Ini.SetValue("Note", "n\r\n1");
    first.Sample.Count = 7;
    second.Ini.SetValue("Shared", "b");
    second.Ini.SetValue("B", "2");
    second.Ini.SetValue("Other", "x\r\ny");
    second.Sample.Caption = "second";
    ASSERT_TRUE(first.Ini.Save());
    // This window loaded before A=1 and Count 7 were written, yet both must survive its save.
    ASSERT_TRUE(second.Ini.Save());
    EXPECT_EQ(ReadFile(), "Shared=b\r\nKeep=k\r\nA=1\r\nB=2" + KeyValues + Tags("Old", "o\r\nld") +
                              Tags("Note", "n\r\n1") + Tags("Other", "x\r\ny") + MultiLine +
                              Props("Sample1.Count", "7") + "\r\n" +
                              Props("Sample1.Caption", "second") + Component + "\r\n");

    // A window saving again (its close was cancelled) carries only what changed since its save.
    first.Ini.SetValue("Note", "n\r\n2");
    // Shared stays "b" although this window still holds "a", since that change went out with its
    // first save. The rewritten Note block moves behind Other.
    ASSERT_TRUE(first.Ini.Save());
    EXPECT_EQ(ReadFile(), "Shared=b\r\nKeep=k\r\nA=1\r\nB=2" + KeyValues + Tags("Old", "o\r\nld") +
                              Tags("Other", "x\r\ny") + Tags("Note", "n\r\n2") + MultiLine +
                              Props("Sample1.Count", "7") + "\r\n" +
                              Props("Sample1.Caption", "second") + Component + "\r\n");
}

TEST_F(IniTwoWindowsTest, AFileDamagedSinceTheLoadIsMovedAsideBeforeTheSave) {
    TWindowSettings window;
    EXPECT_FALSE(window.Ini.Load());
    // The bytes end after the first divider, and the two missing ones make the file count as
    // damaged.
    const std::string cut = "Form1.Pos=1\t2\t3\t4" + KeyValues;
    ASSERT_TRUE(WriteWholeFileAtomic(Folder / "quastor.ini", cut));
    window.Sample.Count = 5;
    ASSERT_TRUE(window.Ini.Save());
    EXPECT_EQ(ReadFile(), KeyValues + MultiLine + Props("Sample1.Count", "5") + "\r\n" +
                              Props("Sample1.Caption", "") + Component + "\r\n");
    int backups = 0;
    // Searching by extension keeps the test independent of the backup's full name.
    for (const auto& entry : std::filesystem::directory_iterator(Folder)) {
        if (entry.path().extension() == ".bak") {
            ++backups;
            std::string bytes;
            ASSERT_TRUE(ReadWholeFile(entry.path(), bytes));
            EXPECT_EQ(bytes, cut) << "the damaged bytes, whole";
        }
    }
    EXPECT_EQ(backups, 1);
}

} // namespace
