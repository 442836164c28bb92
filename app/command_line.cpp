#include "command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

namespace app {

std::optional<QString> commandLineAnswer(const QStringList &arguments)
{
    QCommandLineParser parser;
    // Qt's own options (-platformtheme, -stylesheet, -session ...) are single
    // dash words: read as one name each, they are unknown and ignored instead
    // of spelling out -h or -v.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Removes repeated entries from a list of names and draws winners at random.\n"
                       "Any other argument is ignored and the main window opens."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // An unknown option is no error here: parse() reads on past it.
    static_cast<void>(parser.parse(arguments));

    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all")))
        return parser.helpText();
    if (parser.isSet(version))
        return QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion() + u'\n';
    return std::nullopt;
}

} // namespace app
