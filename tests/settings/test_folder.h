#pragma once

#include "platform/exe_path.h"
#include "ui/qt_path.h"
#include "ui/qt_text.h"
#include "ui/test_responder.h"

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

// The executable seems to live in a fresh temporary folder, so that what the settings keep
// beside it lands there; every question is answered by the scripted responder.
class TestFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        // As the system hands out an executable's path: with '\' on Windows.
        const QString native = QDir::toNativeSeparators(Dir.path());
        Folder = PathOfQString(native);
        ExeFolder = FromQString(native);
        SetExecutablePathForTesting(Folder / "quastor");
        InstallTestResponder(&Responder);
    }
    void TearDown() override { InstallTestResponder(nullptr); }

    // ExeFolder for an executable moved to a subfolder ("a/b"), as the system spells it.
    std::string ExeFolderIn(std::string sub) const {
#ifdef _WIN32
        std::replace(sub.begin(), sub.end(), '/', '\\');
        return ExeFolder + "\\" + sub;
#else
        return ExeFolder + "/" + sub;
#endif
    }

    QTemporaryDir Dir;
    // The folder as the file system names it.
    std::filesystem::path Folder;
    // The same as a CP932 text, without its trailing delimiter, as the running-folder marker
    // stands for it.
    std::string ExeFolder;
    TTestResponder Responder;
};
