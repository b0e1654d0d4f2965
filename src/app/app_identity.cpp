#include "app/app_identity.h"

#include "platform/app_folders.h"

#include <QGuiApplication>
#include <QIcon>
#include <QString>

// The resources live in a static library, whose registration the linker would drop unless
// something names it; this function is that something.
static void InitResources() {
    Q_INIT_RESOURCE(quastor);
}

void NameApplication() {
    const auto latin1 = [](std::string_view name) {
        return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    };
    QCoreApplication::setOrganizationName(latin1(AppOrganizationName));
    QCoreApplication::setApplicationName(latin1(AppName));
    QGuiApplication::setDesktopFileName(QStringLiteral(QUASTOR_DESKTOP_ID));
}

QIcon AppIcon() {
    InitResources();
#ifdef _WIN32
    // The Windows build has no SVG reader; the icon file is the one the program itself carries.
    return QIcon(QStringLiteral(":/quastor.ico"));
#else
    return QIcon(QStringLiteral(":/quastor.svg"));
#endif
}
