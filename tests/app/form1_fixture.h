#pragma once

#include "app/form1.h"
#include "platform/exe_path.h"
#include "ui/qt_path.h"
#include "ui/qt_text.h"
#include "ui/test_responder.h"
#include "ui/toolbar.h"

#include <QDir>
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
        // As the system hands out an executable's path: with '\\' on Windows.
        const QString native = QDir::toNativeSeparators(Dir.path() + QLatin1Char('/'));
        ExeFolder = FromQString(native);
        SetExecutablePathForTesting(PathOfQString(native) / "quastor");
        InstallTestResponder(&Responder);
        Form = std::make_unique<TForm1>();
        Form->Startup();
    }

    void TearDown() override {
        Form.reset();
        InstallTestResponder(nullptr);
    }

    // Clicks the run button and waits for the run it starts to end.
    void RunToEnd() {
        Form->tbTombola->click();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Form->IsRunning(); }, 60000));
    }

    void ShowForm() {
        Form->show();
        // Long enough for a first window of a fresh wine desktop on a busy machine.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get(), 30000));
    }

    QTemporaryDir Dir;
    // The same folder as a CP932 text, as a site list names it, with its trailing delimiter.
    std::string ExeFolder;
    TTestResponder Responder;
    std::unique_ptr<TForm1> Form;
};
