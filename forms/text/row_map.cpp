/*
 * Keeps the metrics of every line in chunks of at most kChunkLines lines, each with its row total.
 * Beside them, m_firstLine and m_firstRow hold the line and row at which each chunk starts. A
 * lookup binary-searches one of those arrays for the chunk, then walks the lines inside it. Each
 * change rewrites some chunks and calls renumberFrom on the first of them, which takes the starts
 * before it as already right.
 */
#include "row_map.h"

#include <algorithm>
#include <iterator>

namespace forms {

namespace {

// An edit copies one chunk: a few kilobytes. A million lines make about a
// thousand chunks, whose totals are added up again after each edit.
constexpr std::size_t kChunkLines = 1024;
// A chunk left smaller than this by an edit takes in the next one.
constexpr std::size_t kFewChunkLines = kChunkLines / 4;

} // namespace

// One chunk with one default line of one row; renumberFrom(0) sizes the index arrays and sets both
// counts to 1.
RowMap::RowMap()
{
    m_chunks.push_back({{LineMetrics{}}, 1});
    renumberFrom(0);
}

qsizetype RowMap::chunkOfLine(qsizetype line) const
{
    const auto after = std::upper_bound(m_firstLine.begin(), m_firstLine.end(), line);
    return std::max<qsizetype>(0, std::distance(m_firstLine.begin(), after) - 1);
}

LineMetrics RowMap::at(qsizetype line) const
{
    const qsizetype chunk = chunkOfLine(line);
    // Unlike firstRow, there is no clamping here: line must lie in 0 .. lineCount() - 1.
    return m_chunks[std::size_t(chunk)].lines[std::size_t(line - m_firstLine[std::size_t(chunk)])];
}

qsizetype RowMap::firstRow(qsizetype line) const
{
    line = std::clamp<qsizetype>(line, 0, m_lineCount - 1);
    const qsizetype chunk = chunkOfLine(line);
    const std::vector<LineMetrics> &lines = m_chunks[std::size_t(chunk)].lines;
    qsizetype row = m_firstRow[std::size_t(chunk)];
    // The chunk's first row plus the rows of the lines before this one in the same chunk.
    const auto end = std::size_t(line - m_firstLine[std::size_t(chunk)]);
    for (std::size_t i = 0; i < end; ++i)
        row += lines[i].rows;
    return row;
}

RowMap::Place RowMap::placeOf(qsizetype row) const
{
    row = std::clamp<qsizetype>(row, 0, m_rowCount - 1);
    const auto after = std::upper_bound(m_firstRow.begin(), m_firstRow.end(), row);
    const auto chunk = std::size_t(std::max<qsizetype>(0, std::distance(m_firstRow.begin(), after) - 1));
    qsizetype rest = row - m_firstRow[chunk];
    qsizetype line = m_firstLine[chunk];
    for (const LineMetrics &metrics : m_chunks[chunk].lines) {
        if (rest < metrics.rows)
            return {line, rest};
        rest -= metrics.rows;
        ++line;
    }
    return {m_lineCount - 1, 0}; // not reached: the chunk's total covers the row
}

void RowMap::replace(qsizetype first, qsizetype count, const std::vector<LineMetrics> &lines)
{
    const qsizetype firstChunk = chunkOfLine(first);
    qsizetype lastChunk = count > 0 ? chunkOfLine(first + count - 1) : firstChunk;
    const std::vector<LineMetrics> &head = m_chunks[std::size_t(firstChunk)].lines;
    const std::vector<LineMetrics> &tail = m_chunks[std::size_t(lastChunk)].lines;
    // Where the removed lines begin in the first chunk, and where the kept lines resume in the
    // last. With count 0 both are the same chunk and the two indexes meet, so nothing is removed.
    const auto headEnd = std::size_t(first - m_firstLine[std::size_t(firstChunk)]);
    const auto tailStart = std::size_t(first + count - m_firstLine[std::size_t(lastChunk)]);

    std::vector<LineMetrics> joined;
    joined.reserve(headEnd + lines.size() + (tail.size() - tailStart));
    joined.insert(joined.end(), head.begin(), head.begin() + std::ptrdiff_t(headEnd));
    joined.insert(joined.end(), lines.begin(), lines.end());
    joined.insert(joined.end(), tail.begin() + std::ptrdiff_t(tailStart), tail.end());
    // A short result takes in the following chunk, so repeated small edits do not leave many tiny
    // chunks.
    if (joined.size() < kFewChunkLines && std::size_t(lastChunk) + 1 < m_chunks.size()) {
        ++lastChunk;
        const std::vector<LineMetrics> &next = m_chunks[std::size_t(lastChunk)].lines;
        joined.insert(joined.end(), next.begin(), next.end());
    }

    std::vector<Chunk> rebuilt;
    // Cut back into chunks of kChunkLines; an empty result gives no chunk at all.
    for (std::size_t start = 0; start < joined.size(); start += kChunkLines) {
        Chunk chunk;
        const std::size_t end = std::min(joined.size(), start + kChunkLines);
        chunk.lines.assign(joined.begin() + std::ptrdiff_t(start), joined.begin() + std::ptrdiff_t(end));
        for (const LineMetrics &metrics : chunk.lines)
            chunk.rows += metrics.rows;
        rebuilt.push_back(std::move(chunk));
    }
    const auto begin = m_chunks.begin() + firstChunk;
    m_chunks.erase(begin, begin + (lastChunk - firstChunk + 1));
    m_chunks.insert(m_chunks.begin() + firstChunk, std::make_move_iterator(rebuilt.begin()),
                    std::make_move_iterator(rebuilt.end()));
    // Even an emptied text has its one line.
    if (m_chunks.empty())
        m_chunks.push_back({{LineMetrics{}}, 1});
    // If the last chunks went and nothing came back, firstChunk can equal the chunk count; the min
    // keeps it in range.
    renumberFrom(std::min(firstChunk, qsizetype(m_chunks.size()) - 1));
}

void RowMap::set(qsizetype line, LineMetrics metrics)
{
    const qsizetype chunk = chunkOfLine(line);
    Chunk &target = m_chunks[std::size_t(chunk)];
    LineMetrics &slot = target.lines[std::size_t(line - m_firstLine[std::size_t(chunk)])];
    // The chunk total moves by the difference alone, and the chunks after it are renumbered.
    target.rows += metrics.rows - slot.rows;
    slot = metrics;
    renumberFrom(chunk);
}

void RowMap::renumberFrom(qsizetype chunk)
{
    m_firstLine.resize(m_chunks.size());
    m_firstRow.resize(m_chunks.size());
    qsizetype line = 0;
    qsizetype row = 0;
    // Starts from where the previous chunk ends, so only the chunks from `chunk` on are walked.
    if (chunk > 0) {
        const auto before = std::size_t(chunk - 1);
        line = m_firstLine[before] + qsizetype(m_chunks[before].lines.size());
        row = m_firstRow[before] + m_chunks[before].rows;
    }
    for (auto i = std::size_t(chunk); i < m_chunks.size(); ++i) {
        m_firstLine[i] = line;
        m_firstRow[i] = row;
        line += qsizetype(m_chunks[i].lines.size());
        row += m_chunks[i].rows;
    }
    m_lineCount = line;
    m_rowCount = row;
}

} // namespace forms
