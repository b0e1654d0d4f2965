/*
 * Runs MergeTemplates over a table of three-way merges: a row's base, mine and disk texts are
 * loaded into lists split at "=", the callback notes what it is asked and answers from the row,
 * and the merged text and the noted questions must both match the row.
 */
#include "docs/template_merge.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(TemplateMerge, OnlyTrueClashesAreAskedAndTheResultKeepsTheFilesOrder) {
    const struct {
        const char* name;
        std::string base;
        std::string mine;
        std::string disk;
        // In rows that expect no question this answer must stay unused. In the first two it names
        // the side that should lose, so a clash asked by mistake would change the merged text as
        // well as the list of questions.
        TClashChoice answer;
        std::string merged;
        std::vector<std::string> asked; // name, then the second name when both keep texts
    } cases[] = {
        {"nothing changed here: the file wins whole",
         "A=1\r\nB=2\r\n",
         "A=1\r\nB=2\r\n",
         "B=3\r\nC=4\r\n",
         TClashChoice::Mine,
         "B=3\r\nC=4\r\n",
         {}},
        {"names match ignoring case",
         "a=1\r\n",
         "A=2\r\n",
         "a=1\r\n",
         TClashChoice::Disk,
         "A=2\r\n",
         {}},
        {"the same change on both sides is no clash",
         "A=1\r\n",
         "A=2\r\n",
         "A=2\r\n",
         TClashChoice::Disk,
         "A=2\r\n",
         {}},
        {"deleted on both sides is no clash",
         "A=1\r\nB=2\r\n",
         "B=2\r\n",
         "B=2\r\n",
         TClashChoice::Disk,
         "B=2\r\n",
         {}},
        {"the second name skips one already taken",
         "A=1\r\n",
         "A=2\r\n",
         "A=3\r\nA (2)=x\r\n",
         TClashChoice::Both,
         "A=3\r\nA (2)=x\r\nA (3)=2\r\n",
         {"A", "A (3)"}},
        {"added on both sides with different texts",
         "",
         "N=mine\r\n",
         "N=disk\r\n",
         TClashChoice::Both,
         "N=disk\r\nN (2)=mine\r\n",
         {"N", "N (2)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TLightStrings base("=");
        TLightStrings mine("=");
        TLightStrings disk("=");
        TLightStrings merged("=");
        base.SetText(c.base);
        mine.SetText(c.mine);
        disk.SetText(c.disk);
        std::vector<std::string> asked;
        MergeTemplates(
            base, mine, disk,
            [&](const TTemplateClash& clash) {
                // One clash adds one or two entries: {"A", "A (3)"} is a single question whose
                // second name is where mine's text goes. The disk text keeps the plain name, and A
                // (2) is passed over because the disk list already holds it.
                asked.push_back(clash.Name);
                if (!clash.SecondName.empty())
                    asked.push_back(clash.SecondName);
                return c.answer;
            },
            merged);
        EXPECT_EQ(merged.GetText(), c.merged);
        EXPECT_EQ(asked, c.asked);
    }
}

} // namespace
