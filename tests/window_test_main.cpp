#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

// Window tests run on real widgets; the offscreen platform needs no display. Another platform
// is asked for on the command line (-platform windows): wine hands no QT_ variable of the
// environment on to the programs it runs.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
#ifdef _WIN32
    // On Windows the offscreen platform reads its fonts from one folder; the system's fonts
    // folder is where the Japanese faces the editor asks for live.
    if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR")) {
        const QString fonts = qEnvironmentVariable("WINDIR") + QStringLiteral("/Fonts");
        qputenv("QT_QPA_FONTDIR", QDir::fromNativeSeparators(fonts).toLocal8Bit());
    }
#endif
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
