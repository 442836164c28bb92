/*
 * Checks the about window's title, fixed border, dialog type and owner, label captions and twips
 * positions, and the picture's size, placement and cursor. It also checks what clicks on its links
 * and picture do. Link clicks reach a UrlHandler registered for https, which records each address
 * instead of opening it. A picture click unloads the window, and a later opening must build it
 * anew. cleanup resets all windows and fails any test that showed a message box.
 */
#include "forms/image.h"
#include "forms/label.h"
#include "forms/message_box.h"
#include "tests/support/controls.h"
#include "tests/support/url_handler.h"
#include "tests/support/windows.h"
#include "windows/form1.h"
#include "windows/form3.h"
#include "windows/instances.h"

#include <QTest>

using namespace test_support;

class Form3Test : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void initialStateMatchesDefinition();
    void linkOpensItsAddressAndStaysOpen_data();
    void linkOpensItsAddressAndStaysOpen();
    void pictureClickUnloadsAndNextOpeningIsFresh();

private:
    // Records any message box; none is expected in these tests.
    forms::Interception m_boxes;
    UrlHandler m_browser{QStringLiteral("https")}; // the real opener hands the links here
};

void Form3Test::cleanup()
{
    resetWindows();
    QVERIFY(m_boxes.calls().empty());
    m_browser.clear();
}

void Form3Test::initialStateMatchesDefinition()
{
    const Form3 &about = openAbout();
    QCOMPARE(about.windowTitle(), QStringLiteral("关于软件"));
    // 8565 × 2265 twips is 571 × 151 pixels at 15 twips each.
    QCOMPARE(about.ScaleWidth(), 8565.0F);
    QCOMPARE(about.ScaleHeight(), 2265.0F);
    QCOMPARE(about.minimumSize(), about.maximumSize()); // fixed border
    QVERIFY(!(about.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(about.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(about.windowFlags() & Qt::WindowCloseButtonHint);
    // A dialog owned by the main window: no task-bar button of its own.
    QCOMPARE(about.windowType(), Qt::Dialog);
    QCOMPARE(about.parentWidget(), instances::loadedForm1());
    QCOMPARE(about.Icon().cacheKey(), instances::Form1().Icon().cacheKey());

    struct Expected
    {
        const char *name;
        QString caption;
        float left, top;
    };
    // Captions hold escaped full-width punctuation; left and top are in twips.
    const Expected labels[] = {
        {"Label1", QStringLiteral("By\uFF1A Velmora velmora.example \uFF1B"), 2880, 1440},
        {"Label2", QStringLiteral("TernbyZevrin社区 zevrin.example"), 5760, 1440},
        {"Label3", QStringLiteral("抽奖工具 V1.0 "), 720, 360},
    };
    for (const Expected &expected : labels) {
        QCOMPARE(control<forms::Label>(about, expected.name).Caption(), expected.caption);
        QCOMPARE(twips(about, expected.name).left, expected.left);
        QCOMPARE(twips(about, expected.name).top, expected.top);
    }
    // Label3 keeps its defined size; the two links size themselves to their captions.
    QCOMPARE(twips(about, "Label3"), (Twips{720, 360, 1815, 495}));
    const auto &credit = control<forms::Label>(about, "Label1");
    const auto &community = control<forms::Label>(about, "Label2");
    QCOMPARE(credit.geometry().size(), credit.sizeHint());
    QCOMPARE(community.geometry().size(), community.sizeHint());
    // The two links do not run into each other.
    QVERIFY(credit.geometry().right() < community.geometry().left());

    const auto &picture = control<forms::Image>(about, "Image1");
    QCOMPARE(picture.pixmap().size(), QSize(710, 552));
    // 10650 × 8280 twips is 710 × 552 pixels, the pixmap's own size; its 2280-twip top is 152
    // pixels, one below the 151-pixel client height.
    QCOMPARE(twips(about, "Image1"), (Twips{0, 2280, 10650, 8280}));
    // Just below the visible client area.
    QCOMPARE(picture.geometry().top(), about.height() + 1);
    // A 32-pixel bitmap cursor with its hot spot five pixels in from the left edge.
    QCOMPARE(picture.cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(picture.cursor().hotSpot(), QPoint(5, 0));
    QCOMPARE(picture.cursor().pixmap().size(), QSize(32, 32));
}

void Form3Test::linkOpensItsAddressAndStaysOpen_data()
{
    QTest::addColumn<QByteArray>("label");
    QTest::addColumn<QUrl>("url");
    QTest::newRow("author") << QByteArray("Label1") << QUrl(QStringLiteral("https://velmora.example/"));
    QTest::newRow("community") << QByteArray("Label2") << QUrl(QStringLiteral("https://zevrin.example/"));
}

void Form3Test::linkOpensItsAddressAndStaysOpen()
{
    QFETCH(QByteArray, label);
    QFETCH(QUrl, url);

    Form3 &about = openAbout();
    // The object name from the data row is clicked directly.
    click(about, label.constData());
    // Exactly one address reaches the handler for the single click.
    QCOMPARE(m_browser.urls(), std::vector<QUrl>{url});
    QCOMPARE(instances::loadedForm3(), &about);
    QVERIFY(about.isVisible());
}

void Form3Test::pictureClickUnloadsAndNextOpeningIsFresh()
{
    QPointer<Form3> about = &openAbout();
    click(*about, "Image1");
    QVERIFY(!instances::loadedForm3());
    QVERIFY(!about->isVisible());
    // The registry drops the window on the click; the object itself goes only when the deferred
    // deletions run.
    flushUnloads();
    QVERIFY(about.isNull());
    // Unloading the about window leaves the main window loaded.
    QVERIFY(instances::loadedForm1());

    const Form3 &again = openAbout();
    QVERIFY(again.isVisible());
    QCOMPARE(again.Icon().cacheKey(), instances::Form1().Icon().cacheKey());
}

QTEST_MAIN(Form3Test)
#include "form3_test.moc"
