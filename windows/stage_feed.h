#pragma once

// What the stage shows of the draw: the candidate on display (the draw
// window's Label1), the latest results, read from the run's records, and
// whether every candidate is drawn, read from the draw state; and when each
// of them changes, so that the stage repaints. The window that owns the
// draw makes it from the parts that hold them; it keeps nothing of its own.

#include <QObject>
#include <QString>
#include <QStringList>

namespace draw {
class DrawState;
class Results;
} // namespace draw

namespace forms {
class Label;
class ListBox;
} // namespace forms

class StageFeed : public QObject
{
    Q_OBJECT

public:
    // `display` and `list` are the draw window's Label1 and List1, which show
    // the candidate and the results; the feed passes their changes on.
    StageFeed(const forms::Label &display, const forms::ListBox &list, const draw::DrawState &state,
              const draw::Results &results, QString allDrawnText, QObject *parent);

    // The candidate on display.
    [[nodiscard]] QString candidate() const;
    // The lines of at most `count` results of the set on display, newest first.
    [[nodiscard]] QStringList latestResults(int count) const;
    // No candidate left to draw.
    [[nodiscard]] bool allDrawn() const;
    // What the room reads while allDrawn() holds.
    [[nodiscard]] QString allDrawnText() const { return m_allDrawnText; }

signals:
    void candidateChanged();
    // Also when allDrawn() may have changed: a stop can empty the pool, a
    // clear or an option change refills it.
    void resultsChanged();

private:
    const forms::Label &m_display;
    const draw::DrawState &m_state;
    const draw::Results &m_results;
    const QString m_allDrawnText;
};
