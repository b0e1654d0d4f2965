#include "app/app_identity.h"
#include "app/form1.h"
#include "platform/command_line.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/standard_streams.h"

#include <QApplication>
#include <QTimer>
#include <cfenv>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

int main(int argc, char* argv[]) {
    // Before Qt opens anything: its first file must not become standard output.
    OpenClosedStandardStreams();
    // Arithmetic never traps and rounds to nearest; precision control is an x87 setting that
    // SSE arithmetic does not have.
    std::fenv_t environment;
    std::feholdexcept(&environment);
    std::fesetround(FE_TONEAREST);

    // Of the command line the window takes one thing: the file it is started with (a
    // double-clicked .vqk, "open with", a shortcut), under the file system's own name. Qt's own
    // options are not read.
    const std::vector<std::string> arguments = ProgramArguments(argc, argv);
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication application(qtArgc, argv);
    NameApplication();
    InstallJapaneseQtTexts();
    Application().SetTitle(Sjis("Vellumo Quastor 4号"));
    TForm1 form;
    form.Startup();
    form.show();
    if (!arguments.empty()) {
        // Whole, so that the recent list names it from any folder the window is started in.
        const std::filesystem::path given = PathOfBytes(arguments.front());
        std::error_code error;
        const std::filesystem::path whole = std::filesystem::absolute(given, error);
        form.OpenRecentFile(error ? given : whole);
    }
    // For the install tests alone, which start the installed program offscreen and need it to go
    // through a whole start and close (files saved) by itself. No user-facing behaviour reads it.
    if (qEnvironmentVariableIsSet("QUASTOR_TEST_CLOSE_AFTER_START"))
        QTimer::singleShot(0, &form, &QWidget::close);
    return Application().Run();
}
