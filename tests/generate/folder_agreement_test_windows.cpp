// The check and the writers agree on folders as Windows makes them: names that differ in the dots
// and spaces they end in are one folder to both, however many writers write, and a folder Windows
// cannot name (a device, a forbidden character, a name too long) is an error to the check and a
// skipped site to the run, which makes nothing of it.

#include "generate/engine.h"
#include "generate/link_store.h"
#include "generate/site_check.h"
#include "platform/cp932.h"
#include "platform/system_error.h"
#include "platform/wide_path.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct TRunOutcome {
    // Every page by its path below the root, as the system names it.
    std::map<std::wstring, std::string> Files;
    // Every folder below the root, as the system names it.
    std::vector<std::wstring> Folders;
    std::vector<std::string> Log;
    TGenerateCounts Counts;
};

class FolderAgreementWindowsTest : public ::testing::Test {
protected:
    std::vector<TCheckFinding> Check(const std::string& list) const {
        TCheckInput input;
        input.SiteList = list;
        input.LinkTemplate = "{$URL}";
        input.PageTemplate = "{$Links}";
        input.LinksPerPage = 1;
        input.RunningFolder = Root;
        input.PagesPerSite = 2;
        return CheckSiteList(input);
    }

    TRunOutcome Run(const std::string& list, int jobs, int pages) const {
        TGenerateInput input;
        input.SiteList = list;
        input.LinkTemplate = "<a href=\"{$URL}\">{$Name}</a>\r\n";
        input.PageTemplate = "{$Links}";
        input.LinksPerPage = 3;
        input.PagesPerSite = pages;
        input.RunningFolder = Root;
        input.Jobs = jobs;
        TXoshiroRandom random(7);
        TLinkStore store;
        TRunOutcome outcome;
        GenerateLinkPages(
            input, random, store,
            [&](const std::string& message) { outcome.Log.push_back(message); }, &outcome.Counts);
        for (const auto& entry : fs::recursive_directory_iterator(Temp.Path())) {
            const std::wstring path = fs::relative(entry.path(), Temp.Path()).wstring();
            if (entry.is_directory()) {
                outcome.Folders.push_back(path);
            } else {
                std::ifstream in(entry.path(), std::ios::binary);
                outcome.Files[path] = std::string(std::istreambuf_iterator<char>(in), {});
            }
        }
        std::sort(outcome.Folders.begin(), outcome.Folders.end());
        return outcome;
    }

    void Clear() const {
        for (const auto& entry : fs::directory_iterator(Temp.Path()))
            fs::remove_all(entry.path());
    }

    static std::string Severities(const std::vector<TCheckFinding>& findings) {
        std::string text;
        for (const TCheckFinding& f : findings) {
            text += std::to_string(f.Line);
            text += f.Severity == TCheckSeverity::Error ? ":E " : ":W ";
        }
        return text;
    }

    TTempFolder Temp;
    // The running folder as a site list names it, ending in "\".
    const std::string Root = NarrowText(Temp.Path().wstring()) + "\\";
};

std::string Line(int i, const std::string& folder) {
    const std::string n = std::to_string(i);
    return "S" + n + ",http://s" + n + ".example.jp/,," + folder + "\r\n";
}

// Two spellings of a folder, taking turns over many sites so that writers racing over one folder
// would show: one folder to the check and to every number of writers, made under the name that
// is left of the spellings once Windows drops what they end in. (Fewer sites than on POSIX:
// every page costs many times as much under wine.)
TEST_F(FolderAgreementWindowsTest, NamesThatEndInDotsOrSpacesAreTheFolderWithout) {
    constexpr int Sites = 40;
    const struct {
        const char* First;
        const char* Second;
        // The check's findings of the two-line list.
        const char* Findings;
        std::vector<std::wstring> Folders;
    } cases[] = {
        {"{$RunningFolder}dot.", "{$RunningFolder}dot", "1:W 2:E ", {L"dot"}},
        {"{$RunningFolder}dot", "{$RunningFolder}dot ", "2:W 2:E ", {L"dot"}},
        {"{$RunningFolder}dot. .", "{$RunningFolder}DOT.", "1:W 2:W 2:E ", {L"dot"}},
        {"{$RunningFolder}mid./x", "{$RunningFolder}mid/x", "1:W 2:E ", {L"mid", L"mid\\x"}},
        {"{$RunningFolder}mid. /x/",
         "{$RunningFolder}mid\\x ",
         "1:W 2:W 2:E ",
         {L"mid", L"mid\\x"}},
        // Dots and spaces within a name are part of it.
        {"{$RunningFolder}a.b", "{$RunningFolder}a..b", "", {L"a..b", L"a.b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.First) + " ~ " + c.Second);
        EXPECT_EQ(Severities(Check(Line(1, c.First) + Line(2, c.Second))), c.Findings);
        std::string list;
        for (int i = 0; i < Sites; ++i)
            list += Line(i, i % 2 == 0 ? c.First : c.Second);
        for (const int pages : {1, 2}) {
            SCOPED_TRACE(pages);
            Clear();
            const TRunOutcome one = Run(list, 1, pages);
            ASSERT_EQ(one.Counts.PagesWritten, Sites * pages);
            EXPECT_EQ(one.Folders, c.Folders);
            // One folder holds only the last site's pages; two hold a page each.
            EXPECT_EQ(one.Files.size(), c.Folders.size() == 2 && std::string(c.Findings).empty()
                                            ? 2u * pages
                                            : pages);
            for (const int jobs : {2, 4}) {
                SCOPED_TRACE(jobs);
                Clear();
                const TRunOutcome many = Run(list, jobs, pages);
                EXPECT_EQ(many.Folders, one.Folders);
                EXPECT_EQ(many.Files, one.Files);
                EXPECT_EQ(many.Log, one.Log);
            }
        }
    }
}

// A folder Windows cannot name: an error to the check, and to the run a skipped site whose log
// line says why, with nothing made for it; the other site is written.
TEST_F(FolderAgreementWindowsTest, FoldersWindowsCannotNameAreRefusedByTheCheckAndTheWriters) {
    const struct {
        std::string Folder;
        int Reason;
    } cases[] = {
        {"{$RunningFolder}CON", EINVAL},
        {"{$RunningFolder}sub/con/x", EINVAL},
        {"{$RunningFolder}lpt1.txt", EINVAL},
        {"{$RunningFolder}sub\\Com3 .tar.gz\\x", EINVAL},
        {"{$RunningFolder}a*b", EINVAL},
        {"{$RunningFolder}a:b", EINVAL},
        {"{$RunningFolder}sub/.../x", EINVAL},
        {"{$RunningFolder}sub/" + std::string(256, 'x'), ENAMETOOLONG},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Folder);
        const std::string list = Line(1, c.Folder) + Line(2, "{$RunningFolder}out");
        EXPECT_EQ(Severities(Check(list)).substr(0, 4), "1:E ");
        EXPECT_EQ(Severities(Check(list)).find("2:E"), std::string::npos);
        for (const int jobs : {1, 2}) {
            SCOPED_TRACE(jobs);
            Clear();
            const TRunOutcome run = Run(list, jobs, 2);
            EXPECT_EQ(run.Counts.SitesSkipped, 1);
            EXPECT_EQ(run.Counts.PagesWritten, 2);
            EXPECT_EQ(run.Folders, std::vector<std::wstring>{L"out"});
            ASSERT_FALSE(run.Log.empty());
            // Either delimiter: the log may spell the folder with the system's own.
            std::string folder = Root + c.Folder.substr(std::string("{$RunningFolder}").size());
            std::string logged = run.Log[0];
            std::replace(folder.begin(), folder.end(), '/', '\\');
            std::replace(logged.begin(), logged.end(), '/', '\\');
            const std::string expected = Sjis("フォルダを作成できませんでした[") + folder;
            EXPECT_EQ(logged.substr(0, expected.size()), expected);
            EXPECT_NE(run.Log[0].find(SystemErrorMessage(c.Reason)), std::string::npos)
                << Cp932ToUtf8(run.Log[0]);
        }
    }
}

} // namespace
