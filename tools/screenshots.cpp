// Takes a picture of every page of the main window, filled as a user would have it, for the
// README and for looking at the window after a change.
//
//   screenshots <folder>      (run by scripts/screenshots.sh under a virtual display)
//
// It drives the real window: a site list, both templates, a generation run that fills the log
// and the preview, then one PNG per tab; then the whole screen around the window (its title bar,
// where a window manager runs) and the open dialog, to see Qt's own texts in Japanese. Generated
// pages go into a temporary folder that is the working folder for the run, so the log shows short
// relative paths.

#include "app/form1.h"
#include "platform/cp932.h"
#include "platform/exe_path.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/editor.h"
#include "ui/list_view.h"
#include "ui/qt_path.h"
#include "ui/qt_text.h"
#include "ui/spin_edit.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

const char* const SiteList =
    "山田ソフト工房,http://yamada.example.jp/,フリーソフトの紹介 (Windows用),out/yamada/\r\n"
    "ねこ写真館,https://neko.example.jp/photo/,猫の写真を毎日更新 [写真],out/neko/\r\n"
    "旅の記録,http://www.example.com/travel/,国内外の旅行記,out/travel/\r\n"
    "Perl講座,http://perl.example.net/,初心者向けの講座 (全20回),out/perl/\r\n"
    "料理の部屋,www.example.org/cook/,簡単レシピ集 - 連絡は chef@example.org へ,out/cook/\r\n"
    "天体観測,ftp://ftp.example.jp/astro/,星空の写真と観測記録,out/astro/\r\n"
    "鉄道ファン,http://rail.example.jp/,全国の路線図 [更新中],out/rail/\r\n"
    "園芸日記,http://garden.example.jp/,季節の花と野菜,out/garden/\r\n"
    "ゲーム攻略,http://game.example.jp/,攻略情報 (ネタバレ注意),out/game/\r\n"
    "音楽室,http://music.example.jp/,MIDIと楽譜,out/music/\r\n";

const char* const LinkTemplate = "<a href=\"{$URL}\" target=\"_blank\">{$Name}</a>\t{$Exp}<br>";

const char* const PageTemplate =
    "<html>\r\n<head><title>相互リンク集</title></head>\r\n<body>\r\n"
    "▲▲▲ ここからリンク △△△\r\n{$Links}\r\n▼▼▼ ここまで ▽▽▽\r\n"
    "<p>リンクの追加は (管理人) webmaster@example.jp まで</p>\r\n</body>\r\n</html>\r\n";

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: screenshots <folder>\n");
        return 2;
    }
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    InstallJapaneseQtTexts();
    const QString target = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QTemporaryDir work;
    if (!work.isValid() || !QDir().mkpath(target) || !QDir::setCurrent(work.path())) {
        std::fprintf(stderr, "screenshots: no folder to work in\n");
        return 1;
    }
    // The settings and template files of this run stay in the temporary folder.
    SetExecutablePathForTesting(PathOfQString(work.path()) / "quastor");
    Application().SetTitle(Sjis("Vellumo Quastor 4号"));

    TForm1 form;
    form.Startup();
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "screenshots: the window did not appear\n");
        return 1;
    }
    form.edSiteList->SetText(Sjis(SiteList));
    form.edLinkTemplate->SetText(Sjis(LinkTemplate));
    form.edPageTemplate->SetText(Sjis(PageTemplate));
    form.GenerateAll();
    form.lvSiteList->SelectRow(1);

    const char* const names[] = {"site-list", "templates", "link-source", "log"};
    for (int page = 0; page < form.PageControl1->PageCount(); ++page) {
        form.PageControl1->setCurrentIndex(page);
        QTest::qWait(100);
        const QString file = target + QStringLiteral("/window-%1.png").arg(names[page]);
        if (!form.grab().save(file)) {
            std::fprintf(stderr, "screenshots: cannot write %s\n", qPrintable(file));
            return 1;
        }
        std::printf("%s\n", qPrintable(file));
    }

    const auto save = [&target](const QPixmap& picture, const char* name) {
        const QString file = target + QStringLiteral("/window-%1.png").arg(name);
        if (!picture.save(file)) {
            std::fprintf(stderr, "screenshots: cannot write %s\n", qPrintable(file));
            return false;
        }
        std::printf("%s\n", qPrintable(file));
        return true;
    };
    form.PageControl1->setCurrentIndex(0);
    QTest::qWait(300);
    const QRect frame = form.frameGeometry().adjusted(-8, -8, 8, 8);
    if (!save(form.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()),
              "frame")) {
        return 1;
    }
    // The window in the middle of a long run: progress in the status line, the log filling.
    std::string many;
    for (int i = 0; i < 40000; ++i) {
        many += Sjis("サイト") + std::to_string(i) + ",http://s" + std::to_string(i) +
                ".example.jp/,x,out/many/" + std::to_string(i % 500) + "\r\n";
    }
    form.edSiteList->SetText(many);
    form.seLinkPages->SetValue(3);
    form.PageControl1->SetActivePage(form.TabSheet2);
    form.StartGenerateAll();
    QTest::qWait(1500);
    const bool running = form.IsRunning();
    const bool grabbed = save(form.grab(), "running");
    form.StopGenerateAll();
    const bool stopped = QTest::qWaitFor([&form] { return !form.IsRunning(); }, 60000);
    if (!grabbed || !running || !stopped) {
        std::fprintf(stderr, "screenshots: the run %s\n",
                     !running ? "ended too soon" : "did not stop or was not grabbed");
        return 1;
    }

    QFileDialog dialog(&form);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters({QString::fromUtf8("セットファイル (*.vqk)")});
    dialog.show();
    QTest::qWait(300);
    return save(dialog.grab(), "open-dialog") ? 0 : 1;
}
