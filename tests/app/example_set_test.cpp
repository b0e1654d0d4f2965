#include "form1_fixture.h"

#include "platform/cp932.h"
#include "platform/files.h"
#include "text/light_strings.h"
#include "text/mbstring.h"
#include "ui/controls.h"
#include "ui/editor.h"
#include "ui/spin_edit.h"

#include <QGuiApplication>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#ifndef QUASTOR_EXAMPLES_DIR
#error "the build passes the folder of the shipped examples as QUASTOR_EXAMPLES_DIR"
#endif

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct TExampleSite {
    std::string Url;
    fs::path Folder;
};

// The example's sites as its set file lists them: name, URL, description, folder.
std::vector<TExampleSite> SitesOf(const std::string& siteList, const fs::path& runningFolder) {
    std::vector<TExampleSite> sites;
    TLightStrings lines("\r\n");
    lines.SetText(siteList);
    for (int i = 0; i < lines.Count(); ++i) {
        std::string line = lines.Get(i);
        CutToken(line, ",");
        const std::string url = CutToken(line, ",");
        CutToken(line, ",");
        const std::string folder = CutToken(line, ",");
        const std::string tag = "{$RunningFolder}";
        EXPECT_TRUE(folder.starts_with(tag)) << folder;
        sites.push_back({url, runningFolder / Cp932Path(folder.substr(tag.size()))});
    }
    return sites;
}

// The shipped example as a user meets it on any system: the template file beside the program,
// the set file opened with the open command, one click on the run button, and the pages in the
// sites' folders, each linking the number of other sites the set file asks for.
class ExampleSet : public Form1Test {
protected:
    void SetUp() override {
        const fs::path examples = fs::path(QUASTOR_EXAMPLES_DIR);
        ASSERT_TRUE(Dir.isValid());
        fs::copy_file(examples / "vqkTemplate.tmpl",
                      PathOfQString(Dir.path()) / "vqkTemplate.tmpl");
        Form1Test::SetUp();
        Example = examples / "sites.vqk";
    }

    fs::path Example;
};

TEST_F(ExampleSet, OpensRunsAndWritesEveryPage) {
    // Said in the report, so that a run asked for on another platform can be seen to have had it.
    RecordProperty("platform", QGuiApplication::platformName().toStdString());
    ShowForm();
    Responder.QueueFileName(Example);
    Form->tbOpenFile->click();
    const std::string siteList = Form->edSiteList->Text();
    ASSERT_FALSE(siteList.empty());
    EXPECT_EQ(Form->cbLinkTempNames->Text(), Sjis("標準リンク"));
    EXPECT_EQ(Form->cbPageTempNames->Text(), Sjis("標準ページ"));
    const int links = Form->seLinkCounts->Value();
    const int pages = Form->seLinkPages->Value();
    ASSERT_GT(links, 0);
    ASSERT_GT(pages, 0);

    Responder.QueueAnswer(TModalResult::Yes);
    RunToEnd();

    const std::vector<TExampleSite> sites = SitesOf(siteList, PathOfQString(Dir.path()));
    ASSERT_GT(sites.size(), static_cast<std::size_t>(links));
    for (const TExampleSite& site : sites) {
        for (int page = 1; page <= pages; ++page) {
            const fs::path file = site.Folder / ("link" + std::to_string(page) + ".html");
            const std::string text = ReadBytes(file);
            ASSERT_TRUE(text.starts_with("<!DOCTYPE html>\r\n")) << file;
            EXPECT_TRUE(text.ends_with("</html>\r\n")) << file;
            std::set<std::string> linked;
            for (const TExampleSite& other : sites) {
                if (text.find("href=\"" + other.Url + "\"") != std::string::npos) {
                    linked.insert(other.Url);
                }
            }
            EXPECT_EQ(linked.size(), static_cast<std::size_t>(links)) << file;
            EXPECT_EQ(linked.count(site.Url), 0u) << file;
        }
        EXPECT_FALSE(fs::exists(site.Folder / ("link" + std::to_string(pages + 1) + ".html")));
    }
    // The file dialog and the question before a run, and nothing else: no finding, no failure.
    std::vector<TQuestionKind> kinds;
    for (const TQuestion& question : Responder.Questions()) {
        kinds.push_back(question.Kind);
    }
    EXPECT_EQ(kinds,
              (std::vector<TQuestionKind>{TQuestionKind::OpenDialog, TQuestionKind::ConfirmBox}));
}

} // namespace
