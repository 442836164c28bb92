#pragma once

// How many rows each line of a text box takes once wrapped, and so which
// line shows at a given row of the scroll bar. The counts are kept in
// chunks of lines, each with its total, so that with a million lines
// finding a row or a line is a search over the chunks and a count within
// one, and an edit rebuilds only the chunks it touches.

#include <QtGlobal>

#include <cstdint>
#include <vector>

namespace forms {

struct LineMetrics
{
    // What the line needs to stay on one row, counted generously; infinite
    // when a separator inside it always breaks it.
    float width = 0;
    std::int32_t rows = 1;

    friend bool operator==(const LineMetrics &, const LineMetrics &) = default;
};

class RowMap
{
public:
    // One empty line.
    RowMap();

    [[nodiscard]] qsizetype lineCount() const { return m_lineCount; }
    [[nodiscard]] qsizetype rowCount() const { return m_rowCount; }
    [[nodiscard]] LineMetrics at(qsizetype line) const;
    // The row at which `line` begins.
    [[nodiscard]] qsizetype firstRow(qsizetype line) const;

    struct Place
    {
        qsizetype line = 0;
        qsizetype row = 0; // within the line
    };
    // The line showing `row`, which is clamped to the rows there are.
    [[nodiscard]] Place placeOf(qsizetype row) const;

    // Lines first .. first + count - 1 become `lines` (at least one line
    // stays in all).
    void replace(qsizetype first, qsizetype count, const std::vector<LineMetrics> &lines);
    void set(qsizetype line, LineMetrics metrics);
    // Gives every line the rows that rowsOf(line, metrics) returns.
    template<typename RowsOf>
    void recount(RowsOf &&rowsOf)
    {
        qsizetype line = 0;
        for (Chunk &chunk : m_chunks) {
            chunk.rows = 0;
            for (LineMetrics &metrics : chunk.lines) {
                metrics.rows = std::int32_t(rowsOf(line++, metrics));
                chunk.rows += metrics.rows;
            }
        }
        renumberFrom(0);
    }

private:
    struct Chunk
    {
        std::vector<LineMetrics> lines;
        qsizetype rows = 0;
    };

    [[nodiscard]] qsizetype chunkOfLine(qsizetype line) const;
    void renumberFrom(qsizetype chunk);

    std::vector<Chunk> m_chunks;
    std::vector<qsizetype> m_firstLine; // of each chunk
    std::vector<qsizetype> m_firstRow;  // of each chunk
    qsizetype m_lineCount = 0;
    qsizetype m_rowCount = 0;
};

} // namespace forms
