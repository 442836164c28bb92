// The table of key roles: which keys, with which modifiers, play each role
// for the buttons, the option, the stage and the draw window; and the
// shortcuts made from it.

#include "forms/key_roles.h"

#include <QKeyEvent>
#include <QTest>

using forms::KeyRole;

namespace {

// Pairs each role with the name that the data rows use for it.
struct Role
{
    KeyRole role;
    const char *name;
};

// The roles are tried in this order, so each row's expected list must follow it. A role left out
// of this array is never checked.
const Role kRoles[] = {
    {KeyRole::Press, "Press"},           {KeyRole::Enter, "Enter"},       {KeyRole::Next, "Next"},
    {KeyRole::Remote, "Remote"},         {KeyRole::Advance, "Advance"},   {KeyRole::Leave, "Leave"},
    {KeyRole::Stage, "Stage"},           {KeyRole::Restore, "Restore"},   {KeyRole::NextInList, "NextInList"},
    {KeyRole::NextInText, "NextInText"}, {KeyRole::BlackOut, "BlackOut"},
};

} // namespace

class KeyRolesTest : public QObject
{
    Q_OBJECT

private slots:
    void roles_data();
    void roles();
    void shortcuts_data();
    void shortcuts();
};

void KeyRolesTest::roles_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QStringList>("roles"); // every role the key plays

    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers shift(Qt::ShiftModifier);
    const Qt::KeyboardModifiers control(Qt::ControlModifier);
    // Keypad keys carry KeypadModifier, so the keypad rows use it as their only modifier.
    const Qt::KeyboardModifiers keypad(Qt::KeypadModifier);
    const Qt::KeyboardModifiers alt(Qt::AltModifier);

    // Space alone plays three roles; with Shift or Ctrl it only plays Press.
    QTest::newRow("Space") << int(Qt::Key_Space) << none << QStringList{"Press", "Advance", "NextInList"};
    QTest::newRow("Shift+Space") << int(Qt::Key_Space) << shift << QStringList{"Press"};
    QTest::newRow("Ctrl+Space") << int(Qt::Key_Space) << control << QStringList{"Press"};
    QTest::newRow("Return") << int(Qt::Key_Return) << none
                            << QStringList{"Enter", "Advance", "NextInList", "NextInText"};
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << keypad
                                  << QStringList{"Enter", "Advance", "NextInList", "NextInText"};
    // Return with Shift or Alt plays no role at all, while keypad Enter plays the same four roles
    // as plain Return.
    QTest::newRow("Shift+Return") << int(Qt::Key_Return) << shift << QStringList{};
    QTest::newRow("Alt+Return") << int(Qt::Key_Return) << alt << QStringList{};
    // PageDown with no modifier plays the most roles, while Shift+PageDown and Ctrl+Right play
    // only Remote.
    QTest::newRow("PageDown") << int(Qt::Key_PageDown) << none
                              << QStringList{"Next", "Remote", "Advance", "NextInList", "NextInText"};
    QTest::newRow("Right") << int(Qt::Key_Right) << none << QStringList{"Next", "Remote", "Advance"};
    QTest::newRow("keypad Down") << int(Qt::Key_Down) << keypad << QStringList{"Next", "Remote", "Advance"};
    QTest::newRow("Shift+PageDown") << int(Qt::Key_PageDown) << shift << QStringList{"Remote"};
    QTest::newRow("Ctrl+Right") << int(Qt::Key_Right) << control << QStringList{"Remote"};
    QTest::newRow("PageUp") << int(Qt::Key_PageUp) << none << QStringList{"Remote"};
    QTest::newRow("Left") << int(Qt::Key_Left) << none << QStringList{"Remote"};
    QTest::newRow("Alt+Up") << int(Qt::Key_Up) << alt << QStringList{"Remote"};
    QTest::newRow("Esc") << int(Qt::Key_Escape) << none << QStringList{"Leave"};
    QTest::newRow("Shift+Esc") << int(Qt::Key_Escape) << shift << QStringList{"Leave"};
    // Ctrl takes every role from Esc and F5. Shift+F5 keeps Stage, which Shift+F11 loses.
    QTest::newRow("Ctrl+Esc") << int(Qt::Key_Escape) << control << QStringList{};
    QTest::newRow("F11") << int(Qt::Key_F11) << none << QStringList{"Leave", "Stage"};
    QTest::newRow("Shift+F11") << int(Qt::Key_F11) << shift << QStringList{"Leave"};
    QTest::newRow("F5") << int(Qt::Key_F5) << none << QStringList{"Leave", "Stage"};
    QTest::newRow("Shift+F5") << int(Qt::Key_F5) << shift << QStringList{"Leave", "Stage"};
    QTest::newRow("Ctrl+F5") << int(Qt::Key_F5) << control << QStringList{};
    QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << control << QStringList{"Restore"};
    QTest::newRow("Z") << int(Qt::Key_Z) << none << QStringList{};
    QTest::newRow("Tab") << int(Qt::Key_Tab) << none << QStringList{};
    QTest::newRow("letter") << int(Qt::Key_A) << none << QStringList{};
    // B and full stop black out only with no modifier, or for full stop also with the keypad one.
    QTest::newRow("B") << int(Qt::Key_B) << none << QStringList{"BlackOut"};
    QTest::newRow("full stop") << int(Qt::Key_Period) << none << QStringList{"BlackOut"};
    QTest::newRow("keypad full stop") << int(Qt::Key_Period) << keypad << QStringList{"BlackOut"};
    QTest::newRow("Shift+B") << int(Qt::Key_B) << shift << QStringList{};
    QTest::newRow("Ctrl+B") << int(Qt::Key_B) << control << QStringList{};
    QTest::newRow("Alt+full stop") << int(Qt::Key_Period) << alt << QStringList{};
    QTest::newRow("comma") << int(Qt::Key_Comma) << none << QStringList{};
}

void KeyRolesTest::roles()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QStringList, roles);

    // hasRole is asked about each role in kRoles for this one synthetic press.
    const QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QStringList played;
    for (const Role &role : kRoles) {
        if (forms::hasRole(event, role.role))
            played << QString::fromLatin1(role.name);
    }
    // The lists are compared as lists, so both the roles and their order must match.
    QCOMPARE(played, roles);
}

void KeyRolesTest::shortcuts_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QList<QKeySequence>>("sequences");

    // These are the keys the rows above give Stage, and their order F11, F5, Shift+F5 is compared
    // too.
    QTest::newRow("onto the stage") << int(KeyRole::Stage)
                                    << QList<QKeySequence>{QKeySequence(Qt::Key_F11), QKeySequence(Qt::Key_F5),
                                                           QKeySequence(Qt::SHIFT | Qt::Key_F5)};
    // Restore takes the platform's Undo bindings from QKeySequence, while the rows above check it
    // only as Ctrl+Z.
    QTest::newRow("results back") << int(KeyRole::Restore) << QKeySequence::keyBindings(QKeySequence::Undo);
    // Space with any modifier has no shortcut of its own.
    QTest::newRow("press") << int(KeyRole::Press) << QList<QKeySequence>{};
    // The black-out shortcuts are plain B and full stop, the same keys the rows above give
    // BlackOut with no modifier.
    QTest::newRow("black-out") << int(KeyRole::BlackOut)
                               << QList<QKeySequence>{QKeySequence(Qt::Key_B), QKeySequence(Qt::Key_Period)};
}

void KeyRolesTest::shortcuts()
{
    QFETCH(int, role);
    QFETCH(QList<QKeySequence>, sequences);
    // The role column holds an int, which is cast back to KeyRole here.
    QCOMPARE(forms::keySequences(KeyRole(role)), sequences);
}

QTEST_MAIN(KeyRolesTest)
#include "key_roles_test.moc"
