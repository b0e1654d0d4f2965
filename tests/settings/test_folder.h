#pragma once

#include "platform/exe_path.h"
#include "ui/qt_path.h"
#include "ui/qt_text.h"
#include "ui/test_responder.h"

#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

// The executable seems to live in a fresh temporary folder, so that what the settings keep
// beside it lands there; every question is answered by the scripted responder.
class TestFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        Folder = PathOfQString(Dir.path());
        ExeFolder = FromQString(Dir.path());
        SetExecutablePathForTesting(Folder / "quastor");
        InstallTestResponder(&Responder);
    }
    void TearDown() override { InstallTestResponder(nullptr); }

    QTemporaryDir Dir;
    // The folder as the file system names it.
    std::filesystem::path Folder;
    // The same as a CP932 text, without its trailing delimiter, as the running-folder marker
    // stands for it.
    std::string ExeFolder;
    TTestResponder Responder;
};
