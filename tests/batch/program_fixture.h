#pragma once

// The built program run as a schedule runs it, in a scratch folder with a template file of its
// own.

#include "docs/set_file.h"
#include "docs/template_file.h"
#include "platform/cp932.h"
#include "program_runner.h"
#include "text/escape.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace fs = std::filesystem;

inline std::string Sites(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        text += Sjis("サイト") + n + ",http://s" + n + ".example.jp/," + Sjis("説明") + n +
                ",{$RunningFolder}s" + n + "\r\n";
    }
    return text;
}

// The same sites as Sites gives, but written in UTF-8 as another editor saves them.
inline std::string Utf8Sites(int count) {
    return Cp932ToUtf8(Sites(count));
}

class BatchProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        FRoot =
            fs::temp_directory_path() / ("quastor-batch-" + std::to_string(std::random_device{}()));
        fs::create_directories(FRoot);
        TTemplateLibrary library;
        library.LinkTemplates.SetValue("L", EscapeLineBreaks("<a href=\"{$URL}\">{$Name}</a>"));
        library.LinkTemplates.SetValue("Bare", EscapeLineBreaks("{$Name}"));
        library.PageTemplates.SetValue("P", EscapeLineBreaks("<p>\r\n{$Links}</p>"));
        library.PageTemplates.SetValue("NoLinks", EscapeLineBreaks("<p></p>"));
        ASSERT_TRUE(library.Write(Templates()));
    }
    void TearDown() override { fs::remove_all(FRoot); }

    std::string Templates() const { return (FRoot / "t.tmpl").string(); }
    std::string Folder(const std::string& name) const { return (FRoot / name).string() + "/"; }

    std::string WriteList(const std::string& name, const std::string& cp932) const {
        std::ofstream(FRoot / name, std::ios::binary) << cp932;
        return (FRoot / name).string();
    }
    std::string WriteSet(const std::string& name, const TSetFile& set) const {
        EXPECT_TRUE(WriteSetFile(FRoot / name, set));
        return (FRoot / name).string();
    }
    TSetFile Set(const std::string& siteList) const {
        TSetFile set;
        set.SiteList = siteList;
        set.LinkCounts = 3;
        set.PageCounts = 2;
        set.LinkFileName = "page";
        set.LinkTempName = "l"; // names are found ignoring case
        set.PageTempName = "P";
        return set;
    }

    // The arguments with the test's template file in front.
    TProgramRun Run(std::vector<std::string> args, const TProgramStreams& streams = {}) const {
        args.insert(args.begin(), {"--templates", Templates()});
        return RunProgram(args, FRoot, streams);
    }

    // Every file below the folder, by its path relative to it.
    static std::map<std::string, std::string> Files(const std::string& folder) {
        std::map<std::string, std::string> files;
        if (!fs::exists(folder))
            return files;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                files[fs::relative(entry.path(), folder).generic_string()] = ReadAll(entry.path());
        return files;
    }

    fs::path FRoot;
};
