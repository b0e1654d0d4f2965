#include "app/form1.h"
#include "platform/cp932.h"

#include <QApplication>
#include <cfenv>

int main(int argc, char* argv[]) {
    // Arithmetic never traps and rounds to nearest; precision control is an x87 setting that
    // SSE arithmetic does not have.
    std::fenv_t environment;
    std::feholdexcept(&environment);
    std::fesetround(FE_TONEAREST);

    // The tool reads no command line, Qt's own options included.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication application(qtArgc, argv);
    Application().SetTitle(Sjis("Vellumo Quastor 4号"));
    TForm1 form;
    form.Startup();
    form.show();
    return Application().Run();
}
