/*
 * Relays the draw window's state to the stage without keeping any of it. Reads go straight to the
 * label, the results records and the draw state. Every kind of change to the list's model reaches
 * the stage as the single resultsChanged signal. The feed holds references only, so the label,
 * list model, state and results must outlive it.
 */
#include "stage_feed.h"

#include "draw/draw_state.h"
#include "draw/results.h"
#include "forms/label.h"
#include "forms/list_box.h"
#include "forms/strings.h"

#include <QAbstractItemModel>

#include <utility>

StageFeed::StageFeed(const forms::Label &display, const forms::ListBox &list, const draw::DrawState &state,
                     const draw::Results &results, QString allDrawnText, QObject *parent)
    : QObject(parent),
      m_display(display),
      m_state(state),
      m_results(results),
      m_allDrawnText(std::move(allDrawnText))
{
    // The caption signal is connected straight to this signal, so the stage hears each change as
    // it happens.
    connect(&display, &forms::Label::captionChanged, this, &StageFeed::candidateChanged);
    // List1 shows the set on display: every change of it, a clear of an
    // empty list included, may change what the stage shows.
    const QAbstractItemModel *const lines = list.model();
    connect(lines, &QAbstractItemModel::rowsInserted, this, &StageFeed::resultsChanged);
    connect(lines, &QAbstractItemModel::rowsRemoved, this, &StageFeed::resultsChanged);
    connect(lines, &QAbstractItemModel::modelReset, this, &StageFeed::resultsChanged);
    connect(lines, &QAbstractItemModel::dataChanged, this, &StageFeed::resultsChanged);
    connect(lines, &QAbstractItemModel::layoutChanged, this, &StageFeed::resultsChanged);
}

QString StageFeed::candidate() const
{
    return m_display.Caption();
}

QStringList StageFeed::latestResults(int count) const
{
    const draw::ResultSet &results = m_results.current();
    QStringList lines;
    // Walks the current set from its last record backward and stops once count lines are gathered.
    // A count of zero or less gives an empty list, as does an empty set.
    for (auto result = results.rbegin(); result != results.rend() && lines.size() < count; ++result)
        lines << forms::toQString(draw::resultLine(*result));
    return lines;
}

bool StageFeed::allDrawn() const
{
    // Read on each call, so it is only as fresh as the last resultsChanged the stage acted on.
    return m_state.exhausted();
}
