#include "application.h"

#include "forms/fonts.h"
#include "windows/app_icon.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace app {

void SetNames()
{
    QApplication::setApplicationName(QStringLiteral("zevrin-draw"));
    QApplication::setApplicationVersion(QStringLiteral("1.00"));
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    QApplication::setOrganizationDomain(QStringLiteral("zevrin.example"));
    QApplication::setDesktopFileName(QStringLiteral("example.zevrin.draw"));
}

void SetUpApplication(QApplication &application)
{
    SetNames();
    QApplication::setWindowIcon(ApplicationIcon());
    QApplication::setFont(forms::DefaultFont(QApplication::font()));

    // The interface is Chinese whatever the desktop's language, and so are
    // the toolkit's own texts (the OK button, the text boxes' menu).
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    auto *const translator = new QTranslator(&application);
    if (translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

} // namespace app
