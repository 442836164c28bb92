// The random walk across the program's windows (walk.h), as a test: a few
// fixed seeds, or the one given.
//
//   ZD_WALK_SEED=N     walks that seed only (decimal or 0x hex)
//   ZD_WALK_ACTIONS=N  actions per seed
//
// A failure prints the seed and the actions that led to it.

#include "walk.h"

#include "forms/message_box.h"
#include "forms/url_opener.h"
#include "tests/support/windows.h"

#include <QElapsedTimer>
#include <QTest>

#include <cstdint>

namespace {

constexpr std::uint64_t kSeeds[] = {1, 0x5eed2026, 977};
constexpr int kDefaultActions = 15000;

quint64 envNumber(const char *name, quint64 fallback)
{
    const QByteArray value = qgetenv(name);
    if (value.isEmpty())
        return fallback;
    bool ok = false;
    const quint64 number = value.toULongLong(&ok, 0);
    if (!ok)
        qFatal("%s is not a number: %s", name, value.constData());
    return number;
}

QtMessageHandler g_previousHandler = nullptr;

// The offscreen platform says this at every Show; thousands of times here.
void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message == QLatin1String("This plugin does not support raise()"))
        return;
    g_previousHandler(type, context, message);
}

} // namespace

class RandomWalkTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void randomWalk_data();
    void randomWalk();

private:
    forms::UrlInterception m_urls;
    forms::Interception m_outerBoxes; // none may reach a real box, even after a failure
};

void RandomWalkTest::initTestCase()
{
    g_previousHandler = qInstallMessageHandler(quietHandler);
}

void RandomWalkTest::cleanupTestCase()
{
    qInstallMessageHandler(g_previousHandler);
}

void RandomWalkTest::cleanup()
{
    test_support::resetWindows();
    m_urls.clear();
    m_outerBoxes.clear();
}

void RandomWalkTest::randomWalk_data()
{
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<int>("actions");

    const int actions = int(envNumber("ZD_WALK_ACTIONS", kDefaultActions));
    if (!qEnvironmentVariableIsEmpty("ZD_WALK_SEED")) {
        const quint64 seed = envNumber("ZD_WALK_SEED", 0);
        QTest::addRow("seed %llu", static_cast<unsigned long long>(seed)) << seed << actions;
        return;
    }
    for (const std::uint64_t seed : kSeeds)
        QTest::addRow("seed %llu", static_cast<unsigned long long>(seed)) << quint64(seed) << actions;
}

void RandomWalkTest::randomWalk()
{
    QFETCH(quint64, seed);
    QFETCH(int, actions);

    QElapsedTimer elapsed;
    elapsed.start();
    walk::Walk walk(seed, m_urls);
    walk.run(actions);
    if (!QTest::currentTestFailed())
        qInfo("seed %llu: %d actions in %lld ms", static_cast<unsigned long long>(seed), actions,
              static_cast<long long>(elapsed.elapsed()));
}

QTEST_MAIN(RandomWalkTest)
#include "random_walk_test.moc"
