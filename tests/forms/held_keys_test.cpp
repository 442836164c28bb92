// A held key acts once: HeldKeys on sequences of presses and releases as X
// delivers them, and when the program loses the keyboard.

#include "forms/held_keys.h"
#include "tests/support/key_events.h"

#include <QTest>

using namespace test_support;

class HeldKeysTest : public QObject
{
    Q_OBJECT

private slots:
    void sequences_data();
    void sequences();
};

void HeldKeysTest::sequences_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("acts"); // one digit per press

    // In a script, + is a press and - a release of the named key at the time after @. A trailing r
    // marks the event as a repeat, and ! stands for the program losing the keyboard.
    QTest::newRow("one press") << "+S@100 -S@180"
                               << "1";
    QTest::newRow("two presses") << "+S@100 -S@180 +S@400 -S@480"
                                 << "11";
    // A release and a press at the same time count as a repeat even when neither is marked, so
    // only the first press acts.
    QTest::newRow("X repeats, none marked") << "+S@100 -S@600 +S@600 -S@640 +S@640 -S@680 +S@680 -S@900"
                                            << "1000";
    QTest::newRow("X repeats, all marked") << "+S@100 -S@600r +S@600r -S@640r +S@640r -S@900"
                                           << "100";
    QTest::newRow("X repeats, some marked") << "+S@100 -S@600r +S@600r -S@640 +S@640 -S@680r +S@680r -S@900"
                                            << "1000";
    QTest::newRow("a new press after a held key") << "+S@100 -S@600 +S@600 -S@900 +S@1200 -S@1300"
                                                  << "101";
    // Marked presses with no release between them are repeats. The press at 900 comes after the
    // release at 700, so it acts.
    QTest::newRow("repeats as presses only, marked") << "+R@100 +R@600r +R@633r -R@700 +R@900"
                                                     << "1001";
    // An unmarked second press with no release in between does not act either, because the key is
    // still held.
    QTest::newRow("a press without a release between") << "+R@100 +R@200"
                                                       << "10";
    QTest::newRow("two keys interleaved") << "+S@100 +R@150 -S@600 +S@600 -R@620 +R@700 -S@720 -R@800"
                                          << "1101";
    // Pairing is per key: D's press at 600 acts, while S's press at the same time as its own
    // release does not.
    QTest::newRow("one key's repeat, another key's press at the same time") << "+S@100 -S@600 +D@600 +S@600"
                                                                            << "110";
    // A press at the same time as a release is a repeat even when the key's first press was never
    // seen.
    QTest::newRow("a repeat whose press was never seen") << "-E@600 +E@600 -E@640 +E@640 -E@700"
                                                         << "00";
    QTest::newRow("a release whose press was never seen") << "-E@600 +E@700"
                                                          << "1";
    // Time 0 means no time, so a release and a press at 0 never pair and both presses act.
    QTest::newRow("events without a time never pair") << "+S@0 -S@0 +S@0 -S@0"
                                                      << "11";
    QTest::newRow("the first press of a key") << "+D@5000"
                                              << "1";
    QTest::newRow("released in another program") << "+S@100 ! +S@900 -S@950"
                                                 << "11";
    // releaseAll forgets every held key, so the press at 640 acts although S was held before the
    // keyboard was lost.
    QTest::newRow("held into another program and back") << "+S@100 -S@600 +S@600 ! +S@640 -S@900 +S@1300"
                                                        << "1011";
}

void HeldKeysTest::sequences()
{
    QFETCH(QString, script);
    QFETCH(QString, acts);

    forms::HeldKeys keys;
    QString verdicts;
    // Only presses give a verdict. Releases and losing the keyboard only change what HeldKeys
    // holds.
    for (const ScriptEvent &event : parseScript(script)) {
        if (event.lost)
            keys.releaseAll();
        else if (event.press)
            verdicts += keys.press(event.key, event.time, event.repeat) ? u'1' : u'0';
        else
            keys.release(event.key, event.time, event.repeat);
    }
    QCOMPARE(verdicts, acts);
}

QTEST_MAIN(HeldKeysTest)
#include "held_keys_test.moc"
