#pragma once

#include "app/form1.h"
#include "platform/exe_path.h"
#include "ui/qt_text.h"
#include "ui/test_responder.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>

// A started main window whose executable lives in a temporary folder, with every question
// answered by the scripted responder.
class Form1Test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        ExeFolder = FromQString(Dir.path()) + "/";
        SetExecutablePathForTesting(ExeFolder + "quastor");
        InstallTestResponder(&Responder);
        Form = std::make_unique<TForm1>();
        Form->Startup();
    }

    void TearDown() override {
        Form.reset();
        InstallTestResponder(nullptr);
    }

    void ShowForm() {
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    }

    QTemporaryDir Dir;
    std::string ExeFolder;
    TTestResponder Responder;
    std::unique_ptr<TForm1> Form;
};
