#pragma once

// What the stage needs from the window that owns the draw: the text on
// display, the latest results, whether every candidate is drawn, and the
// two things the stage's keys may do. The stage reads it on each paint and
// repaints when it says something changed; it keeps nothing of the draw.

#include <QObject>
#include <QString>
#include <QStringList>

class StageFeed : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The candidate on display.
    [[nodiscard]] virtual QString candidate() const = 0;
    // At most `count` result lines, newest first.
    [[nodiscard]] virtual QStringList latestResults(int count) const = 0;
    // No candidate left to draw.
    [[nodiscard]] virtual bool allDrawn() const = 0;
    // What the room reads while allDrawn() holds.
    [[nodiscard]] virtual QString allDrawnText() const = 0;

    // The next step of the draw: start when it can start, otherwise stop
    // when it can stop.
    virtual void advance() = 0;
    // Close the stage and bring the draw back.
    virtual void leave() = 0;

signals:
    void candidateChanged();
    // Also when allDrawn() may have changed: a stop can empty the pool, a
    // clear or an option change refills it.
    void resultsChanged();
};
