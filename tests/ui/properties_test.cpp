/*
 * Checks reading and writing control properties by name, with every value passed as text.
 * SetPropertyText converts the text and reports whether it was accepted, GetPropertyText converts
 * back, and HasPublishedProperty tells whether a name is available. Tests usually write through
 * one side and read through the other or through the widget itself, so both conversions are
 * covered. The last test needs a shown window, because a splitter decides its children's heights
 * during layout.
 */
#include "platform/cp932.h"
#include "ui/controls.h"
#include "ui/editor.h"
#include "ui/file_dialogs.h"
#include "ui/properties.h"
#include "ui/spin_edit.h"

#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

TEST(PropertiesTest, NamesMatchIgnoringCase) {
    TSpinEdit spin(nullptr, "seLinkCounts");
    spin.SetMinValue(1);
    spin.SetMaxValue(999);
    for (const char* name : {"Value", "value", "VALUE", "vAlUe"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(SetPropertyText(&spin, name, "12"));
        EXPECT_EQ(GetPropertyText(&spin, name), "12");
    }
    EXPECT_TRUE(HasPublishedProperty(&spin, "maxvalue"));
    EXPECT_EQ(GetPropertyText(&spin, "MaxValue"), "999");
}

TEST(PropertiesTest, IntegersReadAsDecimalAndWriteZeroForNonNumbers) {
    TSpinEdit spin(nullptr, "seLinkPages");
    // A minimum below zero keeps both -4 and the fallback 0 within the limits, so the value read
    // back is the converted one and not a limit.
    spin.SetMinValue(-10);
    spin.SetMaxValue(999);
    // The whole text must be a number: "7x" gives 0, not 7. Such a write still returns true, so
    // the return value does not tell whether the text was numeric.
    const struct {
        const char* Written;
        const char* Read;
    } cases[] = {{"5", "5"}, {"-4", "-4"}, {"abc", "0"}, {"", "0"}, {"7x", "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Written);
        EXPECT_TRUE(SetPropertyText(&spin, "Value", c.Written));
        EXPECT_EQ(GetPropertyText(&spin, "Value"), c.Read);
    }
}

TEST(PropertiesTest, TextsCrossAsCp932) {
    TEdit edit(nullptr, "edFileName");
    ASSERT_TRUE(SetPropertyText(&edit, "text", Sjis("リンク")));
    // The widget holds Unicode while the property functions take and return CP932, so both sides
    // are compared.
    EXPECT_EQ(edit.text(), QString::fromUtf8("リンク"));
    EXPECT_EQ(GetPropertyText(&edit, "Text"), Sjis("リンク"));
}

TEST(PropertiesTest, BooleansAreTrueAndFalse) {
    TCheckBox box(nullptr, "cbMemoryMode", Sjis("メモリモード"));
    EXPECT_EQ(GetPropertyText(&box, "Checked"), "False");
    EXPECT_TRUE(SetPropertyText(&box, "checked", "true"));
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(GetPropertyText(&box, "Checked"), "True");
    // A refused word returns false and leaves the box checked, unlike integers, where bad text is
    // stored as 0.
    EXPECT_FALSE(SetPropertyText(&box, "Checked", "yes")) << "no such identifier";
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(GetPropertyText(&box, "Caption"), Sjis("メモリモード"));
}

TEST(PropertiesTest, TextListsAreLinesEachEndingInCrLf) {
    TComboBox combo(nullptr, "cbLinkTempNames");
    // The input mixes CRLF, a bare LF and a last line with no ending; all three read back with
    // CRLF, the last one included.
    ASSERT_TRUE(SetPropertyText(&combo, "Items", Sjis("甲\r\n乙\n丙")));
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(GetPropertyText(&combo, "items"), Sjis("甲\r\n乙\r\n丙\r\n"));
}

TEST(PropertiesTest, UnknownAndQtOwnPropertiesAreNotPublished) {
    TEdit edit(nullptr, "edFileName");
    EXPECT_FALSE(HasPublishedProperty(&edit, "NoSuchThing"));
    EXPECT_EQ(GetPropertyText(&edit, "NoSuchThing"), "");
    EXPECT_FALSE(SetPropertyText(&edit, "NoSuchThing", "1"));
    // Qt itself defines placeholderText, so finding a name among Qt's properties is not enough to
    // publish it.
    EXPECT_FALSE(HasPublishedProperty(&edit, "placeholderText"));
    // A null object is tolerated: writing returns false and reading gives an empty text.
    EXPECT_FALSE(SetPropertyText(nullptr, "Text", "1"));
    EXPECT_EQ(GetPropertyText(nullptr, "Text"), "");
}

TEST(PropertiesTest, EveryControlPublishesItsPlaceAndName) {
    TEdit edit(nullptr, "edFileName");
    edit.setGeometry(10, 20, 68, 22);
    EXPECT_EQ(GetPropertyText(&edit, "left"), "10");
    EXPECT_EQ(GetPropertyText(&edit, "Top"), "20");
    EXPECT_EQ(GetPropertyText(&edit, "Width"), "68");
    EXPECT_EQ(GetPropertyText(&edit, "height"), "22");
    EXPECT_EQ(GetPropertyText(&edit, "Name"), "edFileName");
    EXPECT_EQ(GetPropertyText(&edit, "Enabled"), "True");
    ASSERT_TRUE(SetPropertyText(&edit, "Height", "30"));
    EXPECT_EQ(edit.height(), 30);
    ASSERT_TRUE(SetPropertyText(&edit, "Hint", Sjis("ヒント")));
    EXPECT_EQ(GetPropertyText(&edit, "hint"), Sjis("ヒント"));
    // A dialog publishes its name and its own settings, but no geometry.
    TOpenDialog dialog(nullptr, "OpenDialog1");
    EXPECT_EQ(GetPropertyText(&dialog, "Name"), "OpenDialog1");
    EXPECT_FALSE(HasPublishedProperty(&dialog, "Height")) << "a dialog is no control";
    EXPECT_TRUE(SetPropertyText(&dialog, "DefaultExt", "vqk"));
    EXPECT_EQ(dialog.DefaultExt(), "vqk");
}

TEST(PropertiesTest, AHeightInASplitterWaitsUntilItIsLaidOut) {
    QWidget window;
    auto* splitter = new TSplitter(&window, "Splitter1", Qt::Vertical);
    auto* list = new TPanel(splitter, "lvSiteList");
    auto* editor = new TEditor(splitter, "edLinkHTML");
    splitter->addWidget(list);
    splitter->addWidget(editor);
    // Index 1 is the editor. As the only child given a stretch factor, it takes the 100 pixels
    // added later while the list stays at 150.
    splitter->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(splitter);
    window.resize(400, 400);
    // The splitter has no layout yet, so the height must be remembered, read back as 113 and
    // applied once the window is shown.
    ASSERT_TRUE(SetPropertyText(list, "Height", "113"));
    EXPECT_EQ(GetPropertyText(list, "Height"), "113") << "read back before it is shown";
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(list->height(), 113);
    // Once laid out, a new height takes effect at once, without a turn of the event loop.
    ASSERT_TRUE(SetPropertyText(list, "Height", "150"));
    EXPECT_EQ(list->height(), 150);
    window.resize(400, 500);
    // Lets pending resize and layout events run before the height is measured.
    QApplication::processEvents();
    EXPECT_EQ(list->height(), 150) << "the editor takes the new room";
}

} // namespace
