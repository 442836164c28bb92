#include "form2.h"

#include "stage.h"
#include "stage_feed.h"

#include "draw/results.h"
#include "forms/check_box.h"
#include "forms/command_button.h"
#include "forms/fonts.h"
#include "forms/handler.h"
#include "forms/key_roles.h"
#include "forms/keyboard.h"
#include "forms/label.h"
#include "forms/list_box.h"
#include "forms/message_box.h"
#include "forms/single_line_text_box.h"
#include "forms/strings.h"
#include "forms/text/text_box.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

#include <string>
#include <vector>

using forms::TwipsRect;

namespace {

const QString kCaption = QStringLiteral("滚动吧");
constexpr float kClientWidth = 11025;
constexpr float kClientHeight = 5280;
constexpr int kTickMilliseconds = 50;

constexpr TwipsRect kList1{0, 0, 4575, 3975};
constexpr TwipsRect kCommand1{4680, 1200, 2295, 735};
constexpr TwipsRect kCommand2{7920, 1200, 2295, 735};
constexpr TwipsRect kLabel1{4680, 2520, 5985, 840};
constexpr TwipsRect kCommand3{7920, 120, 2295, 615};
constexpr TwipsRect kCommand4{4680, 120, 2295, 615};
constexpr TwipsRect kCheck1{4800, 840, 1575, 255};
constexpr TwipsRect kText1{4680, 4200, 5895, 750};

constexpr qreal kListPoints = 21.75;
constexpr qreal kButtonPoints = 15.75;
constexpr qreal kDisplayPoints = 42;

// Fixed single border: a minimise button, no maximise button. A dialog to
// the window system, so that it stays above the main window that owns it.
constexpr Qt::WindowFlags kFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
    | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

} // namespace

form2::form2(forms::Form &owner, const forms::TextBox &candidates, draw::Results &results,
             std::function<double()> random)
    : Form(&owner, kFlags, kClientWidth, kClientHeight),
      m_List1(new forms::ListBox(this, QStringLiteral("List1"), kList1)),
      m_Command1(new forms::CommandButton(this, QStringLiteral("Command1"), QStringLiteral("开始滚动"), kCommand1)),
      m_Command2(new forms::CommandButton(this, QStringLiteral("Command2"), QStringLiteral("停止滚动"), kCommand2)),
      m_Label1(new forms::Label(this, QStringLiteral("Label1"), QStringLiteral("？？？？？？？"), kLabel1,
                                forms::Label::AutoSize::On)),
      m_Command3(new forms::CommandButton(this, QStringLiteral("Command3"), QStringLiteral("<-返回"), kCommand3)),
      m_Command4(new forms::CommandButton(this, QStringLiteral("Command4"), QStringLiteral("<-清空"), kCommand4)),
      m_Check1(new forms::CheckBox(this, QStringLiteral("Check1"), QStringLiteral("结果不重复"), kCheck1)),
      m_Text1(new forms::SingleLineTextBox(this, QStringLiteral("Text1"), kText1)),
      m_Timer1(new QTimer(this)),
      m_stageFeed(new StageFeed(*m_Label1, *m_List1, m_state, results, allDrawnText(), this)),
      m_owner(owner),
      m_candidates(candidates),
      m_results(results),
      m_random(std::move(random))
{
    setObjectName(QStringLiteral("form2"));
    setWindowTitle(kCaption);
    setFixedSize(size());

    m_List1->setAccessibleName(QStringLiteral("抽奖结果"));
    m_Text1->setAccessibleName(QStringLiteral("当前结果"));
    m_List1->setFont(forms::songFont(kListPoints));
    for (forms::CommandButton *const button : {m_Command1, m_Command2, m_Command3, m_Command4})
        button->setFont(forms::songFont(kButtonPoints));
    m_Label1->setFont(forms::songFont(kDisplayPoints, true));
    // Its line as large as the box's height lets it show whole.
    m_Text1->fitFont(forms::songFont(kDisplayPoints, true));
    QPalette colours = m_Text1->palette();
    colours.setBrush(QPalette::Base, colours.brush(QPalette::Button));
    colours.setBrush(QPalette::Text, colours.brush(QPalette::ButtonText));
    m_Text1->setPalette(colours);

    m_Timer1->setObjectName(QStringLiteral("Timer1"));
    m_Timer1->setInterval(kTickMilliseconds);
    m_Timer1->setTimerType(Qt::PreciseTimer);

    setTabOrder(m_List1, m_Command1);
    setTabOrder(m_Command1, m_Command2);
    setTabOrder(m_Command2, m_Command3);
    setTabOrder(m_Command3, m_Command4);
    setTabOrder(m_Command4, m_Check1);
    setTabOrder(m_Check1, m_Text1);

    connect(m_Command1, &QPushButton::clicked, this, forms::handler(this, &form2::Command1_Click));
    connect(m_Command2, &QPushButton::clicked, this, forms::handler(this, &form2::Command2_Click));
    connect(m_Command3, &QPushButton::clicked, this, forms::handler(this, &form2::Command3_Click));
    connect(m_Command4, &QPushButton::clicked, this, forms::handler(this, &form2::Command4_Click));
    connect(m_Check1, &forms::CheckBox::Click, this, forms::handler(this, &form2::Check1_Click));
    connect(m_List1, &forms::ListBox::Click, this, forms::handler(this, &form2::List1_Click));
    connect(m_Timer1, &QTimer::timeout, this, forms::handler(this, &form2::Timer1_Timer));

    // A presentation remote's "next" on whichever button or option has the
    // focus; its other keys do nothing there.
    for (forms::CommandButton *const button : {m_Command1, m_Command2, m_Command3, m_Command4})
        connect(button, &forms::CommandButton::remoteNext, this, forms::handler(this, &form2::remoteNext));
    connect(m_Check1, &forms::CheckBox::remoteNext, this, forms::handler(this, &form2::remoteNext));

    // Ctrl+Z in Text1 is the box's own undo, which takes the key before this.
    auto *const restoreKey = new QShortcut(this);
    restoreKey->setKeys(forms::keySequences(forms::KeyRole::Restore));
    restoreKey->setAutoRepeat(false);
    connect(restoreKey, &QShortcut::activated, this, forms::handler(this, &form2::restoreResults));
    m_List1->offerRestore([this] { return canRestoreResults(); });
    m_List1->installEventFilter(this);
    m_Text1->installEventFilter(this);
    connect(m_List1, &forms::ListBox::restoreRequested, this, forms::handler(this, &form2::restoreResults));

    auto *const stageKeys = new QShortcut(this);
    stageKeys->setKeys(forms::keySequences(forms::KeyRole::Stage));
    stageKeys->setAutoRepeat(false);
    connect(stageKeys, &QShortcut::activated, this, forms::handler(this, &form2::openStage));
    connect(m_Label1, &forms::Label::doubleClicked, this, forms::handler(this, &form2::openStage));

    Form_Load();
}

void form2::Form_Load()
{
    m_state.resetNumbering();
    LoadCandidates();
    setIcon(m_owner.Icon());
    m_Command2->setEnabled(false);
}

void form2::LoadCandidates()
{
    m_state.load(forms::view(m_candidates.Text()));
}

void form2::Command4_Click()
{
    m_state.resetNumbering();
    m_results.discard();
    m_List1->Clear();
    m_Command1->setEnabled(true);
    m_Command2->setEnabled(true);
    Form_Load();
}

void form2::Check1_Click()
{
    Command4_Click();
}

void form2::Command1_Click()
{
    m_Timer1->start();
    m_Command1->setEnabled(false);
}

void form2::Timer1_Timer()
{
    m_Command2->setEnabled(true);
    // The focus waits where start left it until stop can take it, so that
    // the key that started the draw stops it too.
    if (focusWaiting())
        m_Command2->SetFocus();
    const bool once = noRepetition();
    // No candidate left, in either mode: the pool is drawn empty, or the
    // list was emptied before the last reload.
    if (m_state.exhausted()) {
        m_Timer1->stop();
        showAllDrawn();
        return;
    }
    const double r = m_random();
    m_Label1->setCaption(forms::toQString(once ? m_state.pickFromPool(r) : m_state.pickFromAll(r)));
}

void form2::Command2_Click()
{
    m_Command1->setEnabled(true);
    m_Command1->SetFocus();
    m_Command2->setEnabled(false);
    m_Timer1->stop();
    const bool once = noRepetition();
    if (m_state.exhausted()) {
        showAllDrawn();
        return;
    }
    if (once) {
        m_Label1->setCaption(forms::toQString(m_state.picked()));
        m_state.commitPicked([this](const draw::Result &result) {
            record(result);
            m_List1->setListIndex(m_List1->ListCount() - 1);
        });
    } else {
        record(draw::Result{m_state.resultNo(), std::u16string(forms::view(m_Label1->Caption())), false});
        m_state.advanceNumbering();
        m_List1->setListIndex(m_List1->ListCount() - 1);
    }
}

void form2::List1_Click()
{
    m_Text1->setText(m_List1->List(m_List1->ListIndex()));
}

void form2::Command3_Click()
{
    m_owner.Show();
    Unload();
}

void form2::Form_Resize()
{
    forms::resumeNext({
        [this] { m_List1->setHeight(ScaleHeight()); },
    });
}

void form2::Form_Unload()
{
    closeStage();
    m_results.discard();
    Command3_Click();
}

void form2::record(const draw::Result &result)
{
    m_results.add(result);
    m_List1->AddItem(forms::toQString(draw::resultLine(result)));
}

bool form2::canRestoreResults() const
{
    return m_results.canRestore();
}

void form2::restoreResults()
{
    if (!canRestoreResults())
        return;
    // The set on display, if any, is kept in its turn.
    m_results.restore();
    const draw::ResultSet &results = m_results.current();
    // Under the option it was drawn under: set without a click, which would
    // throw the set away again.
    m_Check1->setChecked(results.front().noRepetition);
    m_List1->Clear();
    LoadCandidates();
    // The results come back as 1 to n and the next is n + 1.
    m_state.resumeNumbering(results.size());
    if (noRepetition()) {
        std::vector<std::u16string_view> winners;
        winners.reserve(results.size());
        for (const draw::Result &result : results)
            winners.push_back(result.candidate);
        m_state.removeWinners(winners);
    }
    // The candidate on display was picked from the pool before it changed:
    // stop waits for a tick of the new one, as after a clear, and a draw
    // not under way (stopped, or found drawn out) can start.
    m_Command2->setEnabled(false);
    if (!m_Timer1->isActive())
        m_Command1->setEnabled(true);
    for (const draw::Result &result : results)
        m_List1->AddItem(forms::toQString(draw::resultLine(result)));
    m_List1->setListIndex(m_List1->ListCount() - 1);
}

void form2::remoteNext()
{
    // What the room sees decides: names rolling stop, whatever the buttons
    // say. Clear while rolling leaves start on and stop off until the next
    // tick: the press takes that tick now, so that the name it stops on is
    // one of the reloaded list. Just after a start (or a restore) stop waits
    // for the first tick: a second press that quick is a bounce.
    if (m_Timer1->isActive()) {
        if (!m_Command2->isEnabled() && m_Command1->isEnabled())
            Timer1_Timer();
        // The tick may have found nothing left to draw, and said so.
        if (m_Command2->isEnabled() && m_Timer1->isActive())
            Command2_Click();
    } else if (m_Command1->isEnabled()) {
        Command1_Click();
    } else if (m_Command2->isEnabled()) {
        Command2_Click();
    }
}

bool form2::eventFilter(QObject *watched, QEvent *event)
{
    // The result list and the result box keep their arrows, Home and End,
    // and the box its typing; the remote's other keys start and stop the
    // draw there as well.
    if (event->type() == QEvent::KeyPress && (watched == m_List1 || watched == m_Text1)) {
        const auto &key = static_cast<const QKeyEvent &>(*event);
        if (forms::hasRole(key, watched == m_List1 ? forms::KeyRole::NextInList : forms::KeyRole::NextInText)) {
            takeRemoteKey(key);
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

void form2::keyPressEvent(QKeyEvent *event)
{
    // The focus is on no control: none had it yet, or stop was disabled
    // under it.
    if ((!focusWidget() || focusWaiting()) && forms::hasRole(*event, forms::KeyRole::Advance)) {
        takeRemoteKey(*event);
        event->accept();
        return;
    }
    Form::keyPressEvent(event);
}

void form2::takeRemoteKey(const QKeyEvent &key)
{
    // A held key acts once.
    if (forms::Keyboard::pressActs(key))
        forms::runHandler([this] { remoteNext(); });
}

bool form2::noRepetition() const
{
    return m_Check1->Value() == 1;
}

QString form2::allDrawnText()
{
    return QStringLiteral("已经随机完所有数据");
}

void form2::showAllDrawn()
{
    // With the stage up the room reads the stage's own large notice. On a
    // projector beside the operator's screen the box is the operator's: it
    // opens over the main window, on the other screen. On the only screen a
    // box would cover the notice, small, and the remote could not close it.
    QWidget *over = nullptr;
    if (m_stage) {
        if (QGuiApplication::screens().size() < 2)
            return;
        over = &m_owner;
    }
    forms::MsgBox(allDrawnText(), forms::MsgBoxStyle::OkOnly, QStringLiteral("提示"), over);
}

form2::~form2()
{
    // The stage reads this window's controls through its feed, and the
    // controls go first among the children: a list taken down would tell a
    // stage still up about results of a window that is no longer whole.
    delete m_stage.data();
    // Destroyed with its owner, unloaded or not: the set on display goes
    // with the window, as at every unload.
    m_results.discard();
}

Stage *form2::stage() const
{
    return m_stage;
}

void form2::openStage()
{
    if (m_stage) {
        m_stage->showOn(nullptr);
        return;
    }
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens << screen->geometry();
    // Where the window system keeps places to itself, a window is known
    // only by its screen.
    const bool placed = forms::windowSystemPlacesWindows();
    const auto where
        = [placed](const QWidget &window) { return placed ? window.screen()->geometry() : window.frameGeometry(); };
    const int screen = stageScreen(screens, where(m_owner), where(*this));
    m_stage = new Stage(*m_stageFeed, this);
    connect(m_stage, &Stage::advanceRequested, this, forms::handler(this, &form2::remoteNext));
    connect(m_stage, &Stage::leaveRequested, this, forms::handler(this, &form2::leaveStage));
    m_stage->showOn(screen >= 0 ? QGuiApplication::screens().at(screen) : nullptr);
    // Hidden, it would come back wherever the window system puts it.
    if (!placed)
        hide();
}

void form2::leaveStage()
{
    if (!m_stage)
        return;
    closeStage();
    if (!isUnloaded())
        Show();
}

void form2::closeStage()
{
    if (Stage *const stage = m_stage) {
        m_stage = nullptr;
        stage->hide();
        stage->deleteLater();
    }
}
