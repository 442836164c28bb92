#pragma once

// Key events as the window system delivers them, written as scripts, for
// the tests of held keys.

#include <QApplication>
#include <QKeyEvent>
#include <QList>
#include <QStringView>
#include <QWidget>
#include <QtGlobal>

#include <algorithm>
#include <iterator>

namespace test_support {

// One key event of a script: "+S@100" a press of Space at 100 ms, "-S@140"
// a release, a trailing "r" the auto-repeat flag; "!" the program losing the
// keyboard. Keys: S Space, R Return, E keypad Enter, D PageDown.
struct ScriptEvent
{
    bool press = true;
    int key = 0;
    quint64 time = 0;
    bool repeat = false;
    bool lost = false; // the keyboard went to another program
};

inline ScriptEvent parse(QStringView word)
{
    ScriptEvent event;
    if (word == u"!") {
        event.lost = true;
        return event;
    }
    event.press = word.front() == u'+';
    static const struct
    {
        char16_t letter;
        Qt::Key key;
    } keys[] = {{u'S', Qt::Key_Space}, {u'R', Qt::Key_Return}, {u'E', Qt::Key_Enter}, {u'D', Qt::Key_PageDown}};
    const auto named = std::find_if(std::begin(keys), std::end(keys),
                                    [&word](const auto &entry) { return entry.letter == word.at(1); });
    if (named == std::end(keys))
        qFatal("no key %c in the script", char(word.at(1).unicode()));
    event.key = named->key;
    event.repeat = word.back() == u'r';
    const QStringView time = word.mid(3, word.size() - 3 - (event.repeat ? 1 : 0));
    bool ok = false;
    event.time = time.toULongLong(&ok);
    if (word.at(2) != u'@' || !ok)
        qFatal("bad script event %s", qPrintable(word.toString()));
    return event;
}

inline QList<ScriptEvent> parseScript(const QString &script)
{
    QList<ScriptEvent> events;
    for (const QStringView word : QStringView(script).split(u' ', Qt::SkipEmptyParts))
        events << parse(word);
    return events;
}

// The event as the window system delivers it, with its time.
inline void deliver(QWidget &to, const ScriptEvent &event)
{
    const Qt::KeyboardModifiers modifiers = event.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QKeyEvent key(event.press ? QEvent::KeyPress : QEvent::KeyRelease, event.key, modifiers, QString(), event.repeat);
    key.setTimestamp(event.time);
    QApplication::sendEvent(&to, &key);
}

} // namespace test_support
