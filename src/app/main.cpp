#include "app/app_identity.h"
#include "app/form1.h"
#include "platform/cp932.h"
#include "platform/standard_streams.h"

#include <QApplication>
#include <QTimer>
#include <cfenv>

int main(int argc, char* argv[]) {
    // Before Qt opens anything: its first file must not become standard output.
    OpenClosedStandardStreams();
    // Arithmetic never traps and rounds to nearest; precision control is an x87 setting that
    // SSE arithmetic does not have.
    std::fenv_t environment;
    std::feholdexcept(&environment);
    std::fesetround(FE_TONEAREST);

    // The tool reads no command line, Qt's own options included.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication application(qtArgc, argv);
    NameApplication();
    InstallJapaneseQtTexts();
    Application().SetTitle(Sjis("Vellumo Quastor 4号"));
    TForm1 form;
    form.Startup();
    form.show();
    // For the install tests alone, which start the installed program offscreen and need it to go
    // through a whole start and close (files saved) by itself. No user-facing behaviour reads it.
    if (qEnvironmentVariableIsSet("QUASTOR_TEST_CLOSE_AFTER_START"))
        QTimer::singleShot(0, &form, &QWidget::close);
    return Application().Run();
}
