/*
 * Checks that forms::openUrl passes an address, unchanged, to the UrlHandler set up for its scheme
 * and to no other, and that while a forms::UrlInterception is alive the address goes to it
 * instead. Each test builds its handlers first, then calls openUrl and reads back what they
 * received.
 */
#include "forms/url_opener.h"
#include "tests/support/url_handler.h"

#include <QTest>

using test_support::UrlHandler;

class UrlOpenerTest : public QObject
{
    Q_OBJECT

private slots:
    void addressReachesTheDesktop_data();
    void addressReachesTheDesktop();
    void interceptedAddressStaysInTheProgram();
};

void UrlOpenerTest::addressReachesTheDesktop_data()
{
    QTest::addColumn<QUrl>("url");
    // Addresses with an encoded query and a Chinese host must arrive equal, as QUrl values, to
    // what was passed.
    QTest::newRow("site") << QUrl(QStringLiteral("https://velmora.example/"));
    QTest::newRow("path, query and fragment") << QUrl(QStringLiteral("https://zevrin.example/a/b?c=%E4%B8%AD#d"));
    QTest::newRow("Chinese host") << QUrl(QStringLiteral("https://抽奖.example/"));
}

void UrlOpenerTest::addressReachesTheDesktop()
{
    QFETCH(QUrl, url);

    UrlHandler browser(QStringLiteral("https"));
    UrlHandler mail(QStringLiteral("mailto"));
    forms::openUrl(url);
    QCOMPARE(browser.urls(), std::vector<QUrl>{url});
    QVERIFY(mail.urls().empty());
}

void UrlOpenerTest::interceptedAddressStaysInTheProgram()
{
    UrlHandler browser(QStringLiteral("https"));
    const QUrl url(QStringLiteral("https://velmora.example/"));
    {
        forms::UrlInterception urls;
        forms::openUrl(url);
        QCOMPARE(urls.urls(), std::vector<QUrl>{url});
    }
    // Once the interception goes out of scope, the same call reaches the https handler again.
    QVERIFY(browser.urls().empty());
    forms::openUrl(url);
    QCOMPARE(browser.urls(), std::vector<QUrl>{url});
}

QTEST_MAIN(UrlOpenerTest)
#include "url_opener_test.moc"
