// A large site list in the window's site-list editor against a plain Qt text box, in one run.
//
//   editor_bench [lines] [rounds]      (default 100000 lines of 100 bytes, 3 rounds; offscreen)
//
// Load: edSiteList->SetText (CP932 conversion, line breaks, the site table's row count, the
// ruler, marks and colours of the lines in view) against QPlainTextEdit::setPlainText of the
// same text already in Qt's form, both painted once after. Edit: go to the end, bring it into
// view, type one character and paint, in both. Targets: each at most 2 x the plain editor.

#include "app/form1.h"
#include "bench_sites.h"
#include "platform/exe_path.h"
#include "ui/editor.h"
#include "ui/qt_path.h"
#include "ui/qt_text.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace {

using bench::Seconds;
using bench::TClock;

constexpr std::size_t LineBytes = 100;

// Lines as users keep them, each padded to 100 bytes with its CR LF.
std::string MakeList(int lines) {
    const std::string name = Sjis("ソフト紹介");
    const std::string exp = Sjis("＝表示ソフトの説明＝");
    std::string text;
    text.reserve(static_cast<std::size_t>(lines) * LineBytes);
    for (int i = 0; i < lines; ++i) {
        const std::string number = std::to_string(i);
        std::string line = name + number + ",http://example.jp/" + number + "/," + exp +
                           ",{$RunningFolder}" + bench::SiteFolder(i);
        line.insert(line.find(",{$"), LineBytes - 2 - line.size(), 'x');
        text += line + "\r\n";
    }
    return text;
}

void Paint(QPlainTextEdit& editor) {
    editor.viewport()->repaint();
    QApplication::processEvents();
}

void TypeAtEnd(QPlainTextEdit& editor) {
    editor.moveCursor(QTextCursor::End);
    editor.ensureCursorVisible();
    Paint(editor);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(&editor, &key);
    Paint(editor);
}

// Wall time and the process's processor time (all its threads) of one step.
struct TCost {
    double Wall = 0;
    double Cpu = 0;
};

template <class Step> TCost Measure(Step step) {
    const auto wall = TClock::now();
    const std::clock_t cpu = std::clock();
    step();
    return {Seconds(wall), static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC};
}

struct TTimes {
    TCost Load;
    TCost First;
    TCost Edit;
};

// One load; going to the end and typing there once (the scroll to the end is in this one);
// then typing on at the end a few times over.
constexpr int Edits = 20;

TTimes Run(QPlainTextEdit& editor, const std::function<void()>& load) {
    TTimes times;
    times.Load = Measure([&] {
        load();
        Paint(editor);
    });
    times.First = Measure([&] { TypeAtEnd(editor); });
    times.Edit = Measure([&] {
        for (int i = 0; i < Edits; ++i) {
            TypeAtEnd(editor);
        }
    });
    return times;
}

TTimes RunPlain(const QString& text, const QFont& font) {
    QPlainTextEdit plain;
    plain.setFont(font);
    plain.setLineWrapMode(QPlainTextEdit::NoWrap);
    plain.resize(776, 400);
    plain.show();
    QApplication::processEvents();
    return Run(plain, [&] { plain.setPlainText(text); });
}

TTimes RunWindow(const std::string& text) {
    TForm1 form;
    form.Startup();
    form.show();
    QApplication::processEvents();
    return Run(*form.edSiteList, [&] { form.edSiteList->SetText(text); });
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int lines = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    QTemporaryDir home;
    SetExecutablePathForTesting(PathOfQString(home.path()) / "quastor");

    const std::string list = MakeList(lines);
    const QString listQ = NormalizeLineBreaks(ToQString(list));
    std::printf("site list: %d lines, %zu bytes\n", lines, list.size());
    std::vector<double> load;
    std::vector<double> loadCpu;
    std::vector<double> first;
    std::vector<double> firstCpu;
    std::vector<double> edit;
    std::vector<double> editCpu;
    for (int round = 1; round <= rounds; ++round) {
        const TTimes plain = RunPlain(listQ, EditorFont());
        const TTimes window = RunWindow(list);
        load.push_back(window.Load.Wall / plain.Load.Wall);
        loadCpu.push_back(window.Load.Cpu / plain.Load.Cpu);
        first.push_back(window.First.Wall / plain.First.Wall);
        firstCpu.push_back(window.First.Cpu / plain.First.Cpu);
        edit.push_back(window.Edit.Wall / plain.Edit.Wall);
        editCpu.push_back(window.Edit.Cpu / plain.Edit.Cpu);
        std::printf("round %d  load: edSiteList %6.3f s (cpu %6.3f), plain %6.3f s (cpu %6.3f)\n"
                    "         to the end + type: edSiteList %6.2f ms (cpu %6.2f), "
                    "plain %6.2f ms (cpu %6.2f)\n"
                    "         type on, per key: edSiteList %6.2f ms (cpu %6.2f), "
                    "plain %6.2f ms (cpu %6.2f)\n",
                    round, window.Load.Wall, window.Load.Cpu, plain.Load.Wall, plain.Load.Cpu,
                    1000 * window.First.Wall, 1000 * window.First.Cpu, 1000 * plain.First.Wall,
                    1000 * plain.First.Cpu, 1000 * window.Edit.Wall / Edits,
                    1000 * window.Edit.Cpu / Edits, 1000 * plain.Edit.Wall / Edits,
                    1000 * plain.Edit.Cpu / Edits);
    }
    std::printf("median ratios to the plain editor (targets <= 2):\n"
                "  load               %.2f x wall, %.2f x cpu\n"
                "  to the end + type  %.2f x wall, %.2f x cpu\n"
                "  type on            %.2f x wall, %.2f x cpu\n",
                Median(load), Median(loadCpu), Median(first), Median(firstCpu), Median(edit),
                Median(editCpu));
    return Median(loadCpu) <= 2 && Median(firstCpu) <= 2 && Median(editCpu) <= 2 ? 0 : 1;
}
