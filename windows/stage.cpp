#include "stage.h"

#include "stage_feed.h"

#include "forms/fitted_line.h"
#include "forms/fonts.h"
#include "forms/key_roles.h"
#include "forms/keyboard.h"
#include "forms/line_fitter.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kCursorIdleMilliseconds = 2000;
constexpr int kResultLines = 5;

// The stage's layout, in parts of its width and height: the candidate fills
// all but a fiftieth at each side, which holds sixty CJK characters on two
// lines at the minimum on a 16:10 screen, and at most four tenths of the
// height; beneath it a row for the all-drawn notice, then five result rows.
constexpr qreal kSideMargin = 0.02;
constexpr qreal kCandidateTop = 0.03;
constexpr qreal kCandidateHeight = 0.4;
constexpr qreal kNoticeTop = 0.44;
constexpr qreal kNoticeHeight = 0.12;
constexpr qreal kResultsTop = 0.58;
constexpr qreal kResultsHeight = 0.38;
// Readable from the back of a room: the candidate shrinks to this, on two
// lines if need be, and only a name longer still is shortened.
constexpr qreal kMinimumCandidateSize = 1.0 / 20;
// The results, smaller beneath it, as small as slides' text goes; a result
// that does not fit its row at this size takes two rows, on two lines.
constexpr qreal kMinimumResultSize = 1.0 / 30;
// The notice is read from the back of the room too.
constexpr qreal kMinimumNoticeSize = 1.0 / 12;
// Of a result row's height, the text's line height.
constexpr qreal kResultLineFill = 0.8;

// The shift that brings [from, to] within [low, high], or its start to
// `low` if it is longer.
qreal within(qreal from, qreal to, qreal low, qreal high)
{
    const qreal shift = to > high ? high - to : 0;
    return from + shift < low ? low - from : shift;
}

// Where `line` goes so that its ink is centred in `box`, and within `bounds`
// as far as it fits. Only the ink need stay in view: the blank a glyph
// leaves in its advance, at the ends of a line filling the box, may not.
QRectF centred(const forms::FittedLine &line, const QRectF &box, const QRectF &bounds)
{
    const QRectF ink = line.inkRect();
    QRectF rect(QPointF(), line.size());
    rect.moveTopLeft(box.center() - ink.center());
    const QRectF placed = ink.translated(rect.topLeft());
    rect.translate(within(placed.left(), placed.right(), bounds.left(), bounds.right()),
                   within(placed.top(), placed.bottom(), bounds.top(), bounds.bottom()));
    return rect;
}

} // namespace

int stageScreen(const QList<QRect> &screens, const QRect &mainWindow, const QRect &drawWindow)
{
    const auto holder = [&screens](const QRect &window) {
        int best = -1;
        qint64 bestArea = 0;
        for (int i = 0; i < screens.size(); ++i) {
            const QRect common = screens[i].intersected(window);
            const qint64 area = qint64(common.width()) * common.height();
            if (area > bestArea) {
                best = i;
                bestArea = area;
            }
        }
        return best;
    };
    if (screens.isEmpty())
        return -1;
    const int draw = std::max(holder(drawWindow), 0);
    if (screens.size() == 1)
        return draw;
    const int main = holder(mainWindow);
    if (draw != main)
        return draw;
    for (int i = 0; i < screens.size(); ++i) {
        if (i != main)
            return i;
    }
    return draw;
}

Stage::Stage(StageFeed &feed, QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint),
      m_feed(feed),
      m_cursorTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("Stage"));
    setWindowTitle(owner->windowTitle());
    setAccessibleName(QStringLiteral("全屏抽奖"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);

    m_cursorTimer->setSingleShot(true);
    m_cursorTimer->setInterval(kCursorIdleMilliseconds);
    connect(m_cursorTimer, &QTimer::timeout, this, [this] { setCursor(Qt::BlankCursor); });

    connect(&feed, &StageFeed::candidateChanged, this, &Stage::updateCandidate);
    connect(&feed, &StageFeed::resultsChanged, this, &Stage::updateResults);
    m_announced = feed.latestResults(kResultLines);
    // Another window of the program closing hands the keys back to the stage.
    qApp->installEventFilter(this);
}

Stage::~Stage() = default;

void Stage::showOn(QScreen *screen)
{
    if (screen) {
        setScreen(screen);
        setGeometry(screen->geometry());
    }
    showFullScreen();
    raise();
    activateWindow();
    m_cursorTimer->start();
}

qreal Stage::minimumPixelSize() const
{
    return m_candidates ? m_candidates->minimumPixelSize() : 0;
}

int Stage::candidateLayouts() const
{
    return m_candidates ? m_candidates->layouts() : 0;
}

QRectF Stage::candidateBox() const
{
    return {width() * kSideMargin, height() * kCandidateTop, width() * (1 - 2 * kSideMargin),
            height() * kCandidateHeight};
}

QRectF Stage::resultsBox() const
{
    return {width() * kSideMargin, height() * kResultsTop, width() * (1 - 2 * kSideMargin), height() * kResultsHeight};
}

QRectF Stage::noticeBox() const
{
    return {width() * kSideMargin, height() * kNoticeTop, width() * (1 - 2 * kSideMargin), height() * kNoticeHeight};
}

QRectF Stage::candidateRect(const forms::FittedLine &line) const
{
    return centred(line, candidateBox(), QRectF(rect()));
}

void Stage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QFont face = forms::songFont(12, true);
    m_candidates = std::make_unique<forms::LineFitter>(face, candidateBox().size(), height() * kMinimumCandidateSize,
                                                       Qt::LayoutDirectionAuto, 2);
    const qreal row = resultsBox().height() / kResultLines;
    // A result line starts with its number, whatever the name's script.
    m_results = std::make_unique<forms::LineFitter>(face, QSizeF(resultsBox().width(), row * kResultLineFill),
                                                    height() * kMinimumResultSize, Qt::LeftToRight);
    m_longResults = std::make_unique<forms::LineFitter>(face, QSizeF(resultsBox().width(), row * (1 + kResultLineFill)),
                                                        height() * kMinimumResultSize, Qt::LeftToRight, 2);
    m_notices = std::make_unique<forms::LineFitter>(face, noticeBox().size(), height() * kMinimumNoticeSize);
    update();
}

void Stage::updateCandidate()
{
    // Black, the stage paints it all when it comes back.
    if (!m_candidates || m_blackedOut)
        return;
    // The old text's place and the new one's; glyphs may reach a little
    // beyond their advance.
    const auto reach = [](const QRectF &rect, qreal pixelSize) {
        return rect.adjusted(-pixelSize / 4, -pixelSize / 4, pixelSize / 4, pixelSize / 4);
    };
    const forms::FittedLine &line = m_candidates->line(m_feed.candidate());
    const QRectF dirty
        = reach(candidateRect(line), line.pixelSize()).united(reach(m_shown.candidateRect, m_shown.candidatePixelSize));
    update(dirty.toAlignedRect());
}

void Stage::updateResults()
{
    // A screen reader hears of a new result, not of every name rolling by
    // nor of a clear, and nothing while the room sees nothing.
    const QStringList latest = m_feed.latestResults(kResultLines);
    const bool recorded = !latest.isEmpty() && (m_announced.isEmpty() || latest.first() != m_announced.first());
    m_announced = latest;
    if (m_blackedOut)
        return;
    // A stop can empty the pool, a clear or an option change refills it.
    update(resultsBox().united(noticeBox()).toAlignedRect());
    if (recorded) {
        QAccessibleTextUpdateEvent told(this, 0, QString(), spokenText());
        QAccessible::updateAccessibility(&told);
    }
}

QString Stage::spokenText() const
{
    if (m_blackedOut)
        return {};
    QStringList lines{m_feed.candidate()};
    if (m_feed.allDrawn())
        lines << m_feed.allDrawnText();
    lines << m_feed.latestResults(kResultLines);
    return lines.join(QLatin1Char('\n'));
}

void Stage::paintEvent(QPaintEvent *event)
{
    if (!m_candidates || !m_results || !m_longResults || !m_notices)
        return;
    QPainter painter(this);
    if (m_blackedOut) {
        painter.fillRect(event->rect(), Qt::black);
        return;
    }
    const QPalette &colours = palette();
    painter.fillRect(event->rect(), colours.color(QPalette::Base));

    const QString caption = m_feed.candidate();
    const forms::FittedLine &line = m_candidates->line(caption);
    const QRectF placed = candidateRect(line);
    if (event->region().intersects(placed.toAlignedRect())) {
        line.paint(painter, placed.topLeft(), colours.color(QPalette::Text));
        m_shown.candidate = caption;
        m_shown.candidateVisible = line.visibleText();
        m_shown.candidateRect = placed;
        m_shown.candidatePixelSize = line.pixelSize();
        m_shown.candidateLines = line.lineCount();
    }

    const QRectF notice = noticeBox();
    if (event->region().intersects(notice.toAlignedRect())) {
        // The message box is the operator's; the room reads it here.
        m_shown.notice = m_feed.allDrawn() ? m_feed.allDrawnText() : QString();
        const forms::FittedLine &line = m_notices->line(m_shown.notice);
        const QRectF place = centred(line, notice, QRectF(rect()));
        line.paint(painter, place.topLeft(), colours.color(QPalette::Text));
        m_shown.noticeRect = m_shown.notice.isEmpty() ? QRectF() : place;
        m_shown.noticePixelSize = m_shown.notice.isEmpty() ? 0 : line.pixelSize();
    }

    const QRectF results = resultsBox();
    if (!event->region().intersects(results.toAlignedRect()))
        return;
    // Newest first, a row each, or two for one too long for a row: as many
    // as the rows hold. One that would need two rows when one is left is
    // shortened to that one.
    const QStringList latest = m_feed.latestResults(kResultLines);
    m_shown.results.clear();
    m_shown.resultsVisible.clear();
    m_shown.resultPixelSizes.clear();
    const qreal row = results.height() / kResultLines;
    for (int i = 0, at = 0; i < latest.size() && at < kResultLines; ++i) {
        const forms::FittedLine *result = &m_results->line(latest[i]);
        int rows = 1;
        if (result->isElided() && at + 2 <= kResultLines) {
            result = &m_longResults->line(latest[i]);
            rows = 2;
        }
        const QRectF slot(results.left(), results.top() + row * at, results.width(), row * rows);
        at += rows;
        QRectF place(QPointF(), result->size());
        place.moveCenter(slot.center());
        if (i == 0) {
            // The newest result in reverse video, the strongest contrast
            // the palette offers whatever its scheme.
            const qreal pad = result->pixelSize() / 2;
            const QRectF band = QRectF(place.left() - pad, slot.top(), place.width() + 2 * pad, slot.height())
                                    .intersected(QRectF(rect()));
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(colours.color(QPalette::Text));
            painter.drawRoundedRect(band, pad / 2, pad / 2);
            result->paint(painter, place.topLeft(), colours.color(QPalette::Base));
        } else {
            result->paint(painter, place.topLeft(), colours.color(QPalette::Text));
        }
        m_shown.results << latest[i];
        m_shown.resultsVisible << result->visibleText();
        m_shown.resultPixelSizes << result->pixelSize();
    }
}

void Stage::keyPressEvent(QKeyEvent *event)
{
    // Every key stops here: none reaches the draw window.
    event->accept();
    // A held key acts once. The program's keyboard follows every key, so a
    // key held while the stage opened or closed stays held.
    if (!forms::Keyboard::pressActs(*event))
        return;
    if (m_blackedOut) {
        // Any key brings the stage back, and only that: a presenter's Esc or
        // "next" pressed to end the black-out must not also act. A modifier
        // alone is no key yet (Alt as the presenter switches windows).
        switch (event->key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
            return;
        default:
            setBlackedOut(false);
            return;
        }
    }
    if (forms::hasRole(*event, forms::KeyRole::BlackOut))
        setBlackedOut(true);
    else if (forms::hasRole(*event, forms::KeyRole::Leave))
        emit leaveRequested();
    else if (forms::hasRole(*event, forms::KeyRole::Advance))
        emit advanceRequested();
}

void Stage::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    if (m_blackedOut)
        return;
    unsetCursor();
    m_cursorTimer->start();
}

void Stage::setBlackedOut(bool blackedOut)
{
    if (blackedOut == m_blackedOut)
        return;
    m_blackedOut = blackedOut;
    if (blackedOut) {
        m_cursorWasHidden = cursor().shape() == Qt::BlankCursor;
        m_cursorTimer->stop();
        setCursor(Qt::BlankCursor);
    } else if (!m_cursorWasHidden) {
        unsetCursor();
        m_cursorTimer->start();
    }
    // Back, it shows the draw as it is now, whatever changed meanwhile.
    update();
}

void Stage::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The keys come to the stage whenever it is the active window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        setFocus(Qt::ActiveWindowFocusReason);
}

bool Stage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide && watched != this && watched->isWidgetType()) {
        const auto *const window = static_cast<const QWidget *>(watched);
        const Qt::WindowType type = window->windowType();
        // About, a message box: a window of its own, not a menu or a tip.
        if (window->isWindow() && (type == Qt::Window || type == Qt::Dialog) && isVisible())
            QTimer::singleShot(0, this, &Stage::takeKeys);
    }
    return QWidget::eventFilter(watched, event);
}

void Stage::takeKeys()
{
    if (!isVisible() || QApplication::activeModalWidget())
        return;
    raise();
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
}

void Stage::closeEvent(QCloseEvent *event)
{
    // Closed by the window system (Alt+F4): leave as Esc does; the draw
    // window stays loaded.
    event->ignore();
    emit leaveRequested();
}
