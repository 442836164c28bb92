// Every control of the three windows says to a screen reader what it is:
// buttons, labels and the check box by their captions, the lists and the
// large box by what they hold; the windows themselves say they are windows.

#include "forms/message_box.h"
#include "windows/accessibility.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/instances.h"

#include <QAccessible>
#include <QTest>

class AccessibleNamesTest : public QObject
{
    Q_OBJECT

private slots:
    // As the program does at start-up.
    void initTestCase() { installAccessibility(); }
    void cleanup();
    void controlNames_data();
    void controlNames();
    void noControlWithoutAName_data();
    void noControlWithoutAName();
    void windowRoles_data();
    void windowRoles();

private:
    static QWidget &window(const QString &name);
    forms::Interception m_boxes;
};

QWidget &AccessibleNamesTest::window(const QString &name)
{
    if (name == QStringLiteral("Form1"))
        return instances::Form1();
    if (name == QStringLiteral("form2"))
        return instances::form2();
    return instances::Form3();
}

void AccessibleNamesTest::cleanup()
{
    instances::reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void AccessibleNamesTest::controlNames_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");

    const struct
    {
        const char *window;
        const char *control;
        const char16_t *name;
    } rows[] = {
        {"Form1", "Text1", u"候选名单"},
        {"Form1", "Command1", u"相同的去掉->"},
        {"Form1", "Text2", u"去重后的名单"},
        {"Form1", "Command2", u"抽奖"},
        {"Form1", "Label1", u"信息："},
        {"Form1", "Label2", u"关于"},
        {"form2", "List1", u"抽奖结果"},
        {"form2", "Command1", u"开始滚动"},
        {"form2", "Command2", u"停止滚动"},
        {"form2", "Command3", u"<-返回"},
        {"form2", "Command4", u"<-清空"},
        {"form2", "Check1", u"结果不重复"},
        {"form2", "Label1", u"？？？？？？？"},
        {"form2", "Text1", u"当前结果"},
        {"Form3", "Label1", u"By： Velmora velmora.example ；"},
        {"Form3", "Label2", u"TernbyZevrin社区 zevrin.example"},
        {"Form3", "Label3", u"抽奖工具 V1.0 "},
        {"Form3", "Image1", u"图片"},
    };
    for (const auto &row : rows) {
        QTest::addRow("%s.%s", row.window, row.control)
            << QString::fromLatin1(row.window) << QString::fromLatin1(row.control) << QString::fromUtf16(row.name);
    }
}

void AccessibleNamesTest::controlNames()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, name);

    QWidget *const found = AccessibleNamesTest::window(window).findChild<QWidget *>(control);
    QVERIFY(found);
    QAccessibleInterface *const accessible = QAccessible::queryAccessibleInterface(found);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), name);
}

void AccessibleNamesTest::noControlWithoutAName_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("main window") << QStringLiteral("Form1");
    QTest::newRow("draw window") << QStringLiteral("form2");
    QTest::newRow("About window") << QStringLiteral("Form3");
}

// A control added later without a name would be an empty "filler" to a
// screen reader.
void AccessibleNamesTest::noControlWithoutAName()
{
    QFETCH(QString, window);
    const QWidget &shown = AccessibleNamesTest::window(window);
    const QList<QWidget *> controls = shown.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    QVERIFY(!controls.isEmpty());
    for (QWidget *const control : controls) {
        QAccessibleInterface *const accessible = QAccessible::queryAccessibleInterface(control);
        QVERIFY(accessible);
        QVERIFY2(!accessible->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(control->objectName()));
    }
}

void AccessibleNamesTest::windowRoles_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QAccessible::Role>("role");
    // The draw and About windows are dialogs to the window system, so that
    // they stay above the main window that owns them.
    QTest::newRow("main window") << QStringLiteral("Form1") << QAccessible::Window;
    QTest::newRow("draw window") << QStringLiteral("form2") << QAccessible::Dialog;
    QTest::newRow("About window") << QStringLiteral("Form3") << QAccessible::Dialog;
}

// A plain widget would be a "filler": a screen reader could not say which
// window the focus is in.
void AccessibleNamesTest::windowRoles()
{
    QFETCH(QString, window);
    QFETCH(QAccessible::Role, role);
    QWidget &shown = AccessibleNamesTest::window(window);
    QAccessibleInterface *const accessible = QAccessible::queryAccessibleInterface(&shown);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), role);
    QCOMPARE(accessible->text(QAccessible::Name), shown.windowTitle());
}

QTEST_MAIN(AccessibleNamesTest)
#include "accessible_names_test.moc"
