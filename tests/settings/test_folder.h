#pragma once

#include "platform/exe_path.h"
#include "ui/qt_text.h"
#include "ui/test_responder.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

// The executable seems to live in a fresh temporary folder, so that what the settings keep
// beside it lands there; every question is answered by the scripted responder.
class TestFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        ExeFolder = FromQString(Dir.path());
        SetExecutablePathForTesting(ExeFolder + "/quastor");
        InstallTestResponder(&Responder);
    }
    void TearDown() override { InstallTestResponder(nullptr); }

    QTemporaryDir Dir;
    // Without its trailing delimiter, as the running-folder marker stands for it.
    std::string ExeFolder;
    TTestResponder Responder;
};
