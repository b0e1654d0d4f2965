/*
 * Covers a list of named rows: lookup by index, lookup by name, and the signal sent when a row's
 * shown text changes. The fixture adds three rows, one with a full-width name, and collects the
 * names of the signalling rows in Changed. Names are matched without regard to case or outer
 * blanks, and a failed lookup gives either null or an exception, depending on the method asked.
 */
#include "platform/cp932.h"
#include "platform/exception.h"
#include "settings/prop_grid_items.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class PropGridItemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Items.Add("Host");
        Items.Add("Port");
        Items.Add(Sjis("Ｐａｓｓ"));
        // Set after the rows are added, so Changed holds what the test itself causes.
        Items.OnItemChanged = [this](TPropGridItem& item) {
            Changed.push_back(item.DisplayName());
        };
    }

    // Turns a thrown Exception into its text for comparison. If nothing is thrown, the substitute
    // text matches no expected message and the check fails.
    static std::string MessageOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const Exception& error) {
            return error.Message();
        }
        return "(nothing thrown)";
    }

    TPropGridItems Items;
    std::vector<std::string> Changed;
};

TEST_F(PropGridItemsTest, GetItemTakesIndexesFromZeroAndNamesTheBadOnes) {
    EXPECT_EQ(Items.GetItem(0).DisplayName(), "Host");
    EXPECT_EQ(Items.GetItem(2).DisplayName(), Sjis("Ｐａｓｓ"));
    EXPECT_EQ(MessageOf([&] { Items.GetItem(3); }), "Items[3]: Invalid Index");
    EXPECT_EQ(MessageOf([&] { Items.GetItem(-1); }), "Items[-1]: Invalid Index");
}

TEST_F(PropGridItemsTest, FindItemIgnoresCaseAndOuterBlanks) {
    // Blanks, tabs and line breaks are dropped at the ends but not inside, so "Po rt" finds
    // nothing.
    const struct {
        std::string Asked;
        const char* Found;
    } cases[] = {
        {"Port", "Port"}, {" port ", "Port"}, {"\tPORT\r\n", "Port"},
        {"host", "Host"}, {"Po rt", nullptr}, {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Asked);
        const TPropGridItem* item = Items.FindItem(c.Asked);
        if (c.Found == nullptr) {
            EXPECT_EQ(item, nullptr);
        } else {
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->DisplayName(), c.Found);
        }
    }
}

TEST_F(PropGridItemsTest, FullWidthLettersFoldLikeTheRestOfTheSystem) {
    const TPropGridItem* item = Items.FindItem(Sjis("ｐＡＳＳ"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->DisplayName(), Sjis("Ｐａｓｓ"));
}

TEST_F(PropGridItemsTest, ItemByNameNamesTheMissingRowAsAsked) {
    // Comparing addresses proves that both calls return the same row, not equal copies. The
    // message below quotes the name with its blanks, untrimmed.
    EXPECT_EQ(&Items.ItemByName(" port "), &Items.GetItem(1));
    EXPECT_EQ(MessageOf([&] { Items.ItemByName(" nope "); }), "Names[ nope ] Not Found");
}

TEST_F(PropGridItemsTest, OnlyAChangedShownValueIsSignalled) {
    TPropGridItem& port = Items.ItemByName("Port");
    // Of these three calls the first alone signals: the second repeats the shown value, and
    // SetData changes a text that is not shown.
    port.SetValue("80");
    port.SetValue("80");
    port.SetData("data");
    EXPECT_EQ(port.Data(), "data");
    EXPECT_EQ(Changed, std::vector<std::string>{"Port"});

    TPropGridItem& pass = Items.GetItem(2);
    // The shown value becomes a fixed placeholder, so the first password changes it and signals,
    // while the second leaves it as it was.
    pass.SetPassword("secret");
    EXPECT_EQ(pass.Password(), "secret");
    EXPECT_EQ(pass.Value(), "(Password)");
    pass.SetPassword("other");
    EXPECT_EQ(pass.Password(), "other");
    EXPECT_EQ(Changed, (std::vector<std::string>{"Port", Sjis("Ｐａｓｓ")}))
        << "the shown text did not change the second time";
}

} // namespace
