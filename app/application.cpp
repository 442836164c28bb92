#include "application.h"

#include "forms/fonts.h"
#include "forms/message_box.h"
#include "windows/accessibility.h"
#include "windows/app_icon.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

namespace app {

void setNames()
{
    QApplication::setApplicationName(QStringLiteral("zevrin-draw"));
    QApplication::setApplicationVersion(QStringLiteral(ZD_VERSION));
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    QApplication::setOrganizationDomain(QStringLiteral("zevrin.example"));
    QApplication::setDesktopFileName(QStringLiteral("example.zevrin.draw"));
    // No display name: Qt would append it to every window's title on X11
    // and Wayland (the main window's would carry the program's name twice),
    // and the windows' captions are the design's own. The desktop file
    // gives people the Chinese name.
}

void setUpApplication(QApplication &application)
{
    setNames();
    QApplication::setWindowIcon(applicationIcon());
    QApplication::setFont(forms::defaultFont(QApplication::font()));
    installAccessibility();

    // The interface is Chinese whatever the desktop's language, and so are
    // the toolkit's own texts (the OK button, the text boxes' menu), unless
    // no font can show them: then they stay English, and readable.
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    if (!hasChineseFont())
        return;
    auto *const translator = new QTranslator(&application);
    if (translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

bool hasChineseFont()
{
    return !QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty();
}

void warnOfMissingChineseFont(QWidget *over)
{
    if (hasChineseFont())
        return;
    std::fputs("zevrin-draw: no font for Simplified Chinese found, so the captions cannot be read; "
               "install one (Debian package fonts-noto-cjk)\n",
               stderr);
    // English first: without the font the Chinese half is blank too.
    forms::MsgBox(QStringLiteral("No font for Simplified Chinese was found, so the program's captions cannot be read. "
                                 "Install one, such as the package fonts-noto-cjk on Debian, and start the program "
                                 "again.\n\n"
                                 "找不到简体中文字体，程序的文字无法显示。请安装简体中文字体（Debian 上为 "
                                 "fonts-noto-cjk 软件包），然后重新启动本程序。"),
                  forms::MsgBoxStyle::Exclamation, QStringLiteral("Missing font · 缺少字体"), over);
}

} // namespace app
