#pragma once

// The stage: the draw window as an audience sees it, full screen on a
// projector. It shows the candidate on display as large as the screen
// allows, on two lines if that makes a long name larger or keeps it whole
// down to a twentieth of the screen's height, and the latest results
// beneath it, a long one on two rows; it follows them as its feed says
// they change, says so in large type when every candidate has been drawn,
// and asks the draw window, by its signals, to take the draw's next step or
// to close it. It keeps nothing but what it shows.
//
// Keys (forms::KeyRole): Space, Enter, Return, keypad Enter, PageDown, Right
// and Down, what presentation remotes send for "next", advance the draw
// (start, or stop while it rolls); Esc, F11 and F5 leave; B and the full
// stop, a remote's "black screen", black it out until the next key, which
// only brings it back. No other key and no click does anything, so nothing
// on the stage can lose the results. Whenever another window of the program
// closes (About, a message box), the stage takes the keys back, so that a
// remote keeps working.
//
// A screen reader reads it as a window named 全屏抽奖 whose text is what it
// shows (StageAccessible), nothing while it is black, and hears of each
// result as it is recorded.

#include <QList>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <memory>

class QScreen;
class QTimer;
class StageFeed;

namespace forms {
class FittedLine;
class LineFitter;
} // namespace forms

// The screen among `screens` for the stage: with two or more, one that does
// not hold the main window, the draw window's own if it qualifies, else the
// first; with one, that one; -1 with none. A window is held by the screen
// that shows the largest part of it.
[[nodiscard]] int stageScreen(const QList<QRect> &screens, const QRect &mainWindow, const QRect &drawWindow);

class Stage : public QWidget
{
    Q_OBJECT

public:
    // What the last paint put on the stage.
    struct Shown
    {
        QString candidate;        // the display's caption
        QString candidateVisible; // what of it stays in view, its lines apart
        QRectF candidateRect;     // where it was drawn
        qreal candidatePixelSize = 0;
        int candidateLines = 0;
        QString notice;    // the all-drawn notice, or nothing
        QRectF noticeRect; // where it was drawn
        qreal noticePixelSize = 0;
        QStringList results;        // those in view, newest first
        QStringList resultsVisible; // what of each stays in view
        QList<qreal> resultPixelSizes;
    };

    // A window of its own, owned by `owner`, whose title it takes.
    Stage(StageFeed &feed, QWidget *owner);
    ~Stage() override;

    // Shows the stage over the whole of `screen`, or of its current screen.
    void showOn(QScreen *screen);

    [[nodiscard]] const Shown &shown() const { return m_shown; }
    // The size below which the candidate is shortened rather than shrunk.
    [[nodiscard]] qreal minimumPixelSize() const;
    // How many texts the candidate display has laid out since the last resize.
    [[nodiscard]] int candidateLayouts() const;
    // What a screen reader reads: the candidate on display, the all-drawn
    // notice when it shows, and the latest results, newest first, a line
    // each; nothing while the stage is black.
    [[nodiscard]] QString spokenText() const;
    // Black, by a remote's "black screen": nothing shows, not even the pointer.
    [[nodiscard]] bool isBlackedOut() const { return m_blackedOut; }

signals:
    // A remote's "next": start, or stop while the draw rolls.
    void advanceRequested();
    // Esc, F11, F5 or the window system's close: the draw window comes back.
    void leaveRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateCandidate();
    void updateResults();
    void takeKeys();
    void setBlackedOut(bool blackedOut);
    [[nodiscard]] QRectF candidateBox() const;
    [[nodiscard]] QRectF noticeBox() const;
    [[nodiscard]] QRectF resultsBox() const;
    [[nodiscard]] QRectF candidateRect(const forms::FittedLine &line) const;

    StageFeed &m_feed;
    std::unique_ptr<forms::LineFitter> m_candidates;
    std::unique_ptr<forms::LineFitter> m_results;
    std::unique_ptr<forms::LineFitter> m_longResults; // over two rows
    std::unique_ptr<forms::LineFitter> m_notices;
    QTimer *const m_cursorTimer;
    Shown m_shown;
    QStringList m_announced; // the results a screen reader was last told of
    bool m_blackedOut = false;
    bool m_cursorWasHidden = false; // before the black-out
};
