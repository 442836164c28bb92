#include "forms/image.h"
#include "forms/label.h"
#include "forms/message_box.h"
#include "forms/url_opener.h"
#include "windows/form1.h"
#include "windows/form3.h"
#include "windows/instances.h"

#include <QTest>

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
    static Form3 &openedAbout()
    {
        Form1 &main = instances::Form1();
        main.Show();
        QTest::mouseClick(main.findChild<QWidget *>(QStringLiteral("Label2")), Qt::LeftButton, {}, QPoint(2, 2));
        Form3 *const about = instances::LoadedForm3();
        if (!about)
            qFatal("the About label opened nothing");
        return *about;
    }

    forms::Interception m_boxes;
    forms::UrlInterception m_urls;
};

void Form3Test::cleanup()
{
    instances::Reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(m_boxes.calls().empty());
    m_urls.clear();
}

void Form3Test::initialStateMatchesDefinition()
{
    const Form3 &about = openedAbout();
    QCOMPARE(about.windowTitle(), QStringLiteral("关于软件"));
    QCOMPARE(about.ScaleWidth(), 8565.0F);
    QCOMPARE(about.ScaleHeight(), 2265.0F);
    QCOMPARE(about.minimumSize(), about.maximumSize()); // fixed border
    QVERIFY(!(about.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(about.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(about.windowFlags() & Qt::WindowCloseButtonHint);
    // A dialog owned by the main window: no task-bar button of its own.
    QCOMPARE(about.windowType(), Qt::Dialog);
    QCOMPARE(about.parentWidget(), instances::LoadedForm1());
    QCOMPARE(about.Icon().cacheKey(), instances::Form1().Icon().cacheKey());

    struct Expected
    {
        const char *name;
        QString caption;
        float left, top;
    };
    const Expected labels[] = {
        {"Label1", QStringLiteral("By\uFF1A Velmora velmora.example \uFF1B"), 2880, 1440},
        {"Label2", QStringLiteral("TernbyZevrin社区 zevrin.example"), 5760, 1440},
        {"Label3", QStringLiteral("抽奖工具 V1.0 "), 720, 360},
    };
    for (const Expected &expected : labels) {
        const auto *const label = about.findChild<forms::Label *>(QString::fromLatin1(expected.name));
        QVERIFY(label);
        QCOMPARE(label->Caption(), expected.caption);
        QCOMPARE(label->Left(), expected.left);
        QCOMPARE(label->Top(), expected.top);
    }
    // Label3 keeps its defined size; the two links size themselves to their captions.
    const auto *const title = about.findChild<forms::Label *>(QStringLiteral("Label3"));
    QCOMPARE(title->Width(), 1815.0F);
    QCOMPARE(title->Height(), 495.0F);
    const auto *const credit = about.findChild<forms::Label *>(QStringLiteral("Label1"));
    const auto *const community = about.findChild<forms::Label *>(QStringLiteral("Label2"));
    QCOMPARE(credit->geometry().size(), credit->sizeHint());
    QCOMPARE(community->geometry().size(), community->sizeHint());
    // The two links do not run into each other.
    QVERIFY(credit->geometry().right() < community->geometry().left());

    const auto *const picture = about.findChild<forms::Image *>(QStringLiteral("Image1"));
    QVERIFY(picture);
    QCOMPARE(picture->pixmap().size(), QSize(710, 552));
    QCOMPARE(picture->Left(), 0.0F);
    QCOMPARE(picture->Top(), 2280.0F);
    QCOMPARE(picture->Width(), 10650.0F);
    QCOMPARE(picture->Height(), 8280.0F);
    // Just below the visible client area.
    QCOMPARE(picture->geometry().top(), about.height() + 1);
    QCOMPARE(picture->cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(picture->cursor().hotSpot(), QPoint(5, 0));
    QCOMPARE(picture->cursor().pixmap().size(), QSize(32, 32));
}

void Form3Test::linkOpensItsAddressAndStaysOpen_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QUrl>("url");
    QTest::newRow("author") << QStringLiteral("Label1") << QUrl(QStringLiteral("https://velmora.example/"));
    QTest::newRow("community") << QStringLiteral("Label2") << QUrl(QStringLiteral("https://zevrin.example/"));
}

void Form3Test::linkOpensItsAddressAndStaysOpen()
{
    QFETCH(QString, label);
    QFETCH(QUrl, url);

    Form3 &about = openedAbout();
    QTest::mouseClick(about.findChild<QWidget *>(label), Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(m_urls.urls(), std::vector<QUrl>{url});
    QCOMPARE(instances::LoadedForm3(), &about);
    QVERIFY(about.isVisible());
}

void Form3Test::pictureClickUnloadsAndNextOpeningIsFresh()
{
    QPointer<Form3> about = &openedAbout();
    QTest::mouseClick(about->findChild<QWidget *>(QStringLiteral("Image1")), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!instances::LoadedForm3());
    QVERIFY(!about->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(about.isNull());
    QVERIFY(instances::LoadedForm1());

    const Form3 &again = openedAbout();
    QVERIFY(again.isVisible());
    QCOMPARE(again.Icon().cacheKey(), instances::Form1().Icon().cacheKey());
}

QTEST_MAIN(Form3Test)
#include "form3_test.moc"
