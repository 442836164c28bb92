#pragma once

// One line of a text box as shown: wrapped into rows, the row and x of each
// column, the column at an x, and the drawing of the rows in view. A row is
// laid out with QTextLayout only when it is first needed, so that a line of
// a million characters costs no more to show than its visible rows.

#include <QFont>
#include <QList>
#include <QString>
#include <QTextLayout>

#include <memory>
#include <unordered_map>
#include <vector>

class QPainter;

namespace forms {

class RowBreaker;

class LineLayout
{
public:
    LineLayout(QString text, const QFont &font, const RowBreaker &breaker);
    // With rows found before: where each begins, the first at 0.
    LineLayout(QString text, const QFont &font, std::vector<qsizetype> rowStarts);
    LineLayout(const LineLayout &) = delete;
    LineLayout &operator=(const LineLayout &) = delete;
    ~LineLayout();

    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] qsizetype rowCount() const { return qsizetype(m_starts.size()); }
    [[nodiscard]] qsizetype rowStart(qsizetype row) const { return m_starts[std::size_t(row)]; }
    [[nodiscard]] qsizetype rowEnd(qsizetype row) const;
    // The row a column is shown on. Where one row ends and the next
    // begins, that is the next row, or the first when `upstream`.
    [[nodiscard]] qsizetype rowOf(qsizetype column, bool upstream = false) const;

    // From the left edge of the row.
    [[nodiscard]] qreal x(qsizetype column, qsizetype row) const;
    // The column nearest to x on the row. Right of a row that ends in a
    // space where the line goes on, the column before that space, as in
    // QTextLayout: the caret stays on the row.
    [[nodiscard]] qsizetype column(qsizetype row, qreal x) const;
    // Up to the row's end, spaces included.
    [[nodiscard]] qreal rowWidth(qsizetype row) const;

    // Draws rows first to last, the top of row 0 at `origin`, each row
    // `rowHeight` high with its baseline `ascent` below its top. Format
    // ranges are in columns of the line.
    void draw(QPainter &painter, QPointF origin, int rowHeight, qreal ascent, qsizetype first, qsizetype last,
              const QList<QTextLayout::FormatRange> &formats) const;

private:
    [[nodiscard]] QTextLine rowLine(qsizetype row) const;

    QString m_text;
    QFont m_font;
    std::vector<qsizetype> m_starts;
    // Rows laid out so far; a line of many rows keeps only some.
    mutable std::unordered_map<qsizetype, std::unique_ptr<QTextLayout>> m_rows;
};

} // namespace forms
