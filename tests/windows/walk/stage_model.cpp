#include "stage_model.h"

#include "walk.h"

#include "forms/label.h"
#include "windows/form2.h"
#include "windows/instances.h"
#include "windows/stage.h"

#include <QApplication>
#include <QKeySequence>
#include <QTest>

#include <algorithm>

namespace walk {

namespace {

// The stage's window, or null when it is closed.
Stage *openStage()
{
    form2 *const draw = instances::loadedform2();
    return draw ? draw->stage() : nullptr;
}

} // namespace

// A double-click on the display: the keys that open the stage are window
// shortcuts, which need a window the offscreen platform has activated.
void StageModel::open()
{
    form2 *const draw = m_walk.draw().window("double-click the display");
    if (!draw)
        return m_walk.main().drawCommand();
    DrawModel::Expected &expected = m_walk.draw().expected();
    if (expected.minimized)
        return m_walk.draw().minimiseOrRestore();
    // An open stage only comes to the front: a draw window shown again
    // beside it stays.
    const bool reopened = draw->stage();
    QTest::mouseDClick(&draw->Label1(), Qt::LeftButton);
    expected.stage = true;
    if (!reopened) {
        expected.hidden = true;
        ++m_opened;
    }
    m_walk.setFront(draw->stage());
}

// A remote's keys reach the active window: the stage, in front, as the
// presenter left it, though the draw window may be shown beside it. The walk
// runs no event loop for the platform to activate it.
void StageModel::inFront(Stage &stage)
{
    QApplication::setActiveWindow(&stage);
    m_walk.setFront(&stage);
}

bool StageModel::blackedOut() const
{
    return m_black && m_black == openStage();
}

// A key to the stage: the remote's keys advance the draw, its "black
// screen" blacks the stage out, the others do nothing; on a black stage,
// every key only brings it back.
void StageModel::pressKey()
{
    Stage *const stage = openStage();
    if (!stage)
        return open();
    enum class Does {
        Nothing,
        Advance,
        BlackOut,
    };
    struct Key
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Does does;
    };
    static const Key kKeys[] = {
        {Qt::Key_Space, Qt::NoModifier, Does::Advance},     {Qt::Key_Return, Qt::NoModifier, Does::Advance},
        {Qt::Key_Enter, Qt::KeypadModifier, Does::Advance}, {Qt::Key_PageDown, Qt::NoModifier, Does::Advance},
        {Qt::Key_Right, Qt::NoModifier, Does::Advance},     {Qt::Key_Down, Qt::NoModifier, Does::Advance},
        {Qt::Key_PageUp, Qt::NoModifier, Does::Nothing},    {Qt::Key_Left, Qt::NoModifier, Does::Nothing},
        {Qt::Key_Up, Qt::NoModifier, Does::Nothing},        {Qt::Key_B, Qt::NoModifier, Does::BlackOut},
        {Qt::Key_Period, Qt::NoModifier, Does::BlackOut},   {Qt::Key_Tab, Qt::NoModifier, Does::Nothing},
        {Qt::Key_Delete, Qt::NoModifier, Does::Nothing},    {Qt::Key_C, Qt::ControlModifier, Does::Nothing},
    };
    const Key &key = kKeys[m_walk.below(std::size(kKeys))];
    m_walk.log(QStringLiteral("stage: key %1").arg(QKeySequence(key.key | key.modifiers).toString()));
    inFront(*stage);
    const int taken = m_walk.draw().numbersTaken();
    QTest::keyClick(stage, key.key, key.modifiers);
    ++m_keys;
    if (blackedOut()) {
        m_black.clear();
        return;
    }
    if (key.does == Does::BlackOut)
        m_black = stage;
    if (key.does == Does::Advance)
        m_walk.draw().remoteNext(*instances::loadedform2(), taken);
}

void StageModel::leave()
{
    Stage *const stage = openStage();
    if (!stage)
        return open();
    static constexpr Qt::Key kKeys[] = {Qt::Key_Escape, Qt::Key_F11, Qt::Key_F5};
    const Qt::Key key = kKeys[m_walk.below(std::size(kKeys))];
    m_walk.log(QStringLiteral("stage: leave by %1").arg(QKeySequence(key).toString()));
    inFront(*stage);
    QTest::keyClick(stage, key);
    // Black, the key only brings the stage back.
    if (blackedOut())
        return m_black.clear();
    left();
}

void StageModel::closeByWindowSystem()
{
    Stage *const stage = openStage();
    if (!stage)
        return open();
    m_walk.log(QStringLiteral("stage: the window system's close"));
    stage->close();
    left();
}

void StageModel::left()
{
    DrawModel::Expected &expected = m_walk.draw().expected();
    expected.stage = false;
    expected.hidden = false;
    expected.minimized = false; // shown again in front
    m_walk.setFront(instances::loadedform2());
}

void StageModel::check()
{
    if (!instances::loadedform2())
        return;
    const DrawModel::Expected &expected = m_walk.draw().expected();
    Stage *const stage = openStage();
    QCOMPARE(stage != nullptr, expected.stage);
    if (!stage)
        return;
    // A view of the draw window, in its place: the candidate on display and
    // the latest five results, newest first.
    QVERIFY(stage->isVisible());
    QCOMPARE(stage->isBlackedOut(), blackedOut());
    if (blackedOut()) {
        QVERIFY(stage->spokenText().isEmpty());
        return;
    }
    stage->grab();
    QCOMPARE(stage->shown().candidate, expected.display);
    // A long result takes two of the five rows: at least three show.
    QStringList latest;
    for (qsizetype i = expected.results.size() - 1; i >= 0 && latest.size() < 5; --i)
        latest << expected.results[i];
    const QStringList shown = stage->shown().results;
    QCOMPARE(shown, latest.mid(0, shown.size()));
    QVERIFY(shown.size() >= std::min<qsizetype>(latest.size(), 3));
}

} // namespace walk
