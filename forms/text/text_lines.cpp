/*
 * Stores text as a sequence of blocks, each holding consecutive lines joined by single LFs along
 * with the offset where each line starts; one break is implied between each block and the next.
 * m_firstLine, kept by renumberFrom, holds each block's first line number, so blockOf finds a
 * line's block by binary search and a position maps to an offset inside one block. Input is split
 * at LF, CR or CRLF and stored with LF only. replace rebuilds just the blocks an edit touches and
 * renumbers from the first of them.
 */
#include "text_lines.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

namespace forms {

namespace {

// Small enough that copying a block on every keystroke costs microseconds,
// large enough that a million lines make only a few thousand blocks.
constexpr qsizetype kBlockLines = 512;
// A block stops taking lines once its line text reaches this many code units, checked after each
// line. Its last line can carry it past the limit, and one longer line makes a block of its own.
constexpr qsizetype kBlockChars = 16 * 1024;
// A block left with fewer lines than this after an edit takes in the next.
constexpr qsizetype kFewBlockLines = kBlockLines / 4;

struct LineSpan
{
    qsizetype end;  // one past the line's last code unit
    qsizetype next; // where the next line begins, or -1 at the end of the text
};

// Finds where the line starting at from ends and where the next one begins; LF, a lone CR and CRLF
// each count as one break. In "a\r\nb" from 0 the result is {1, 3}. With no break left it returns
// {size, -1}, so an empty text, or the text after the final break, is one last line, which may be
// empty.
LineSpan lineFrom(QStringView text, qsizetype from)
{
    const char16_t *const data = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype i = from; i < size; ++i) {
        if (data[i] > u'\r') // neither LF nor CR, in one comparison
            continue;
        if (data[i] == u'\n')
            return {i, i + 1};
        if (data[i] == u'\r')
            return {i, i + 1 < size && data[i + 1] == u'\n' ? i + 2 : i + 1};
    }
    return {size, -1};
}

struct Breaks
{
    qsizetype count = 0;
    qsizetype lastLineStart = 0;
};

// Counts the breaks in text and finds where the line after the last break starts: "ab\ncd" gives 1
// and 3, and "ab" gives 0 and 0.
Breaks scanBreaks(QStringView text)
{
    Breaks breaks;
    for (LineSpan span = lineFrom(text, 0); span.next >= 0; span = lineFrom(text, span.next)) {
        ++breaks.count;
        breaks.lastLineStart = span.next;
    }
    return breaks;
}

} // namespace

// Gives the position at the end of text inserted at at. With no break the column just advances, so
// "xy" at {2, 5} gives {2, 7}. "ab\ncd" at {2, 5} gives {3, 2}, where 2 is the length of the part
// after the last break.
TextPosition positionAfter(TextPosition at, QStringView text)
{
    const Breaks breaks = scanBreaks(text);
    if (breaks.count == 0)
        return {at.line, at.column + text.size()};
    return {at.line + breaks.count, text.size() - breaks.lastLineStart};
}

QString lineFeedsOnly(const QString &text)
{
    // Text without a CR is returned unchanged.
    if (!text.contains(u'\r'))
        return text;
    QString result(text.size(), Qt::Uninitialized);
    char16_t *const begin = reinterpret_cast<char16_t *>(result.data());
    char16_t *out = begin;
    const auto *const in = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        // Each CRLF and each lone CR becomes one LF, so "a\r\nb\rc" becomes "a\nb\nc". The result
        // can only shrink, so it is written into a buffer of the input's size and truncated
        // afterwards.
        if (in[i] == u'\r') {
            *out++ = u'\n';
            if (i + 1 < size && in[i + 1] == u'\n')
                ++i;
        } else {
            *out++ = in[i];
        }
    }
    result.truncate(out - begin);
    return result;
}

TextLines::TextLines()
{
    // Even an empty text makes one block with one empty line, so end, clamp and line always have a
    // last line to read.
    setText({});
}

void TextLines::setText(QStringView text)
{
    // Freed before the new blocks are built, so a large text is not held twice.
    m_blocks.clear();
    appendBlocks(m_blocks, text);
    renumberFrom(0);
}

void TextLines::appendBlocks(std::vector<Block> &blocks, QStringView text)
{
    struct Span
    {
        qsizetype start, end;
    };
    std::vector<Span> spans;
    spans.reserve(kBlockLines);
    qsizetype position = 0;
    bool more = true;
    // Each pass fills one block until the text ends, the block has 512 lines, or its line text
    // reaches kBlockChars.
    while (more) {
        spans.clear();
        qsizetype chars = 0;
        // Lines apart by one LF each are the block's text as they stand.
        bool asTheyStand = true;
        bool lineFeedBefore = true; // the break before the next line is one LF
        const qsizetype blockStart = position;
        do {
            const LineSpan line = lineFrom(text, position);
            // A block is taken as one slice of the input only if every break inside it is a single
            // LF. The break before its first line never counts, because lineFeedBefore starts true
            // for each block.
            asTheyStand = asTheyStand && lineFeedBefore;
            spans.push_back({position, line.end});
            chars += line.end - position;
            more = line.next >= 0;
            // The break after a block's last line is not stored, since an implied break joins each
            // block to the next.
            lineFeedBefore = more && line.next == line.end + 1 && text[line.end] == u'\n';
            position = line.next;
        } while (more && qsizetype(spans.size()) < kBlockLines && chars < kBlockChars);

        Block block;
        block.starts.reserve(spans.size());
        if (asTheyStand) {
            block.text = text.sliced(blockStart, spans.back().end - blockStart).toString();
            for (const Span &span : spans)
                block.starts.push_back(span.start - blockStart);
            blocks.push_back(std::move(block));
            continue;
        }
        // Otherwise the lines are copied with one LF between them, so the size is the line text
        // plus one code unit per gap. For "a\r\nb" the CRLF fails the test, and the block becomes
        // "a\nb" with starts 0 and 2.
        block.text = QString(chars + qsizetype(spans.size()) - 1, Qt::Uninitialized);
        char16_t *out = reinterpret_cast<char16_t *>(block.text.data());
        char16_t *const begin = out;
        for (const Span &span : spans) {
            if (&span != &spans.front())
                *out++ = u'\n';
            block.starts.push_back(out - begin);
            const qsizetype length = span.end - span.start;
            if (length > 0)
                std::memcpy(out, text.utf16() + span.start, std::size_t(length) * sizeof(char16_t));
            out += length;
        }
        blocks.push_back(std::move(block));
    }
}

void TextLines::renumberFrom(qsizetype block)
{
    m_firstLine.resize(m_blocks.size());
    // Numbering goes on from the block before, so blocks ahead of block keep their numbers. With
    // two blocks of 512 lines and a third of 10, the first lines are 0, 512 and 1024, and the
    // count is 1034.
    qsizetype line = block == 0 ? 0 : m_firstLine[block - 1] + qsizetype(m_blocks[block - 1].starts.size());
    for (auto i = std::size_t(block); i < m_blocks.size(); ++i) {
        m_firstLine[i] = line;
        line += qsizetype(m_blocks[i].starts.size());
    }
    m_lineCount = line;
}

qsizetype TextLines::blockOf(qsizetype line) const
{
    const auto after = std::upper_bound(m_firstLine.begin(), m_firstLine.end(), line);
    return std::distance(m_firstLine.begin(), after) - 1;
}

qsizetype TextLines::offsetIn(qsizetype block, TextPosition position) const
{
    return m_blocks[block].starts[position.line - m_firstLine[block]] + position.column;
}

QStringView TextLines::line(qsizetype index) const
{
    const qsizetype b = blockOf(index);
    const Block &block = m_blocks[b];
    const auto j = std::size_t(index - m_firstLine[b]);
    const qsizetype start = block.starts[j];
    // A line ends one before the next line's start, which leaves out the LF between them; the
    // block's last line runs to the end of the block's text.
    const qsizetype end = j + 1 < block.starts.size() ? block.starts[j + 1] - 1 : block.text.size();
    return QStringView(block.text).sliced(start, end - start);
}

qsizetype TextLines::size() const
{
    // The length of the whole text with LF breaks: every block's text plus one break between each
    // two neighbouring blocks.
    qsizetype size = qsizetype(m_blocks.size()) - 1;
    for (const Block &block : m_blocks)
        size += block.text.size();
    return size;
}

qsizetype TextLines::offsetOf(TextPosition position) const
{
    const qsizetype target = blockOf(position.line);
    qsizetype offset = 0;
    // Walks every earlier block and adds one for the break after each, so the cost grows with the
    // number of blocks before the line.
    for (qsizetype b = 0; b < target; ++b)
        offset += m_blocks[b].text.size() + 1;
    return offset + offsetIn(target, position);
}

TextPosition TextLines::positionAt(qsizetype offset) const
{
    // A negative offset is taken as 0, and an offset past the end lands at the end of the last
    // block. An offset equal to a block's length is the end of that block's last line, not the
    // start of the next block. The result is clamped so it never splits a surrogate pair.
    offset = std::max<qsizetype>(0, offset);
    for (std::size_t b = 0; b < m_blocks.size(); ++b) {
        const Block &block = m_blocks[b];
        if (offset <= block.text.size() || b + 1 == m_blocks.size()) {
            offset = std::min(offset, block.text.size());
            const auto after = std::upper_bound(block.starts.begin(), block.starts.end(), offset);
            const auto j = std::size_t(std::distance(block.starts.begin(), after) - 1);
            return clamp({m_firstLine[b] + qsizetype(j), offset - block.starts[j]});
        }
        offset -= block.text.size() + 1;
    }
    return end();
}

TextPosition TextLines::end() const
{
    return {m_lineCount - 1, line(m_lineCount - 1).size()};
}

TextPosition TextLines::clamp(TextPosition position) const
{
    // The line is brought into range first and then the column into the line. A column between a
    // high and a low surrogate moves back one: in a line of "ab" followed by a pair at 2 and 3,
    // column 3 becomes 2.
    position.line = std::clamp<qsizetype>(position.line, 0, m_lineCount - 1);
    const QStringView text = line(position.line);
    position.column = std::clamp<qsizetype>(position.column, 0, text.size());
    if (position.column > 0 && position.column < text.size() && text[position.column - 1].isHighSurrogate()
        && text[position.column].isLowSurrogate())
        --position.column;
    return position;
}

QString TextLines::text(QStringView lineBreak) const
{
    qsizetype size = 0;
    // Each block holds starts.size() - 1 LFs of its own. Taking those away and adding lineBreak
    // for each of the line count - 1 gaps gives the exact size, so the buffer is filled with
    // nothing to spare.
    for (const Block &block : m_blocks)
        size += block.text.size() - qsizetype(block.starts.size()) + 1;
    size += (m_lineCount - 1) * lineBreak.size();

    QString result(size, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(result.data());
    const auto put = [&out](QStringView part) {
        if (!part.isEmpty())
            std::memcpy(out, part.utf16(), std::size_t(part.size()) * sizeof(char16_t));
        out += part.size();
    };
    bool first = true;
    for (const Block &block : m_blocks) {
        const QStringView text(block.text);
        for (std::size_t j = 0; j < block.starts.size(); ++j) {
            if (!first)
                put(lineBreak);
            first = false;
            const qsizetype end = j + 1 < block.starts.size() ? block.starts[j + 1] - 1 : text.size();
            put(text.sliced(block.starts[j], end - block.starts[j]));
        }
    }
    return result;
}

QString TextLines::text(TextPosition from, TextPosition to) const
{
    // from must not be after to, and both must be valid positions. Within one block the result is
    // a slice. Otherwise it is the rest of the first block, the whole middle blocks and the head
    // of the last, with an LF for each block gap, which the reserve counts as last - first.
    const qsizetype first = blockOf(from.line);
    const qsizetype last = blockOf(to.line);
    const qsizetype start = offsetIn(first, from);
    const qsizetype end = offsetIn(last, to);
    if (first == last)
        return m_blocks[first].text.sliced(start, end - start);

    qsizetype size = m_blocks[first].text.size() - start + end;
    for (qsizetype b = first + 1; b < last; ++b)
        size += m_blocks[b].text.size();
    QString result;
    result.reserve(size + last - first);
    result.append(QStringView(m_blocks[first].text).sliced(start));
    for (qsizetype b = first + 1; b < last; ++b) {
        result.append(u'\n');
        result.append(m_blocks[b].text);
    }
    result.append(u'\n');
    result.append(QStringView(m_blocks[last].text).first(end));
    return result;
}

TextPosition TextLines::replace(TextPosition from, TextPosition to, const QString &original)
{
    // Made LF-only on its own, or a CR at its end would pair with the LF
    // after the replaced text.
    const QString text = lineFeedsOnly(original);
    const qsizetype first = blockOf(from.line);
    qsizetype last = blockOf(to.line);
    const QStringView head = QStringView(m_blocks[first].text).first(offsetIn(first, from));
    const QStringView tail = QStringView(m_blocks[last].text).sliced(offsetIn(last, to));
    // headLines counts the first block's lines before from.line, and linesAfter counts the last
    // block's lines after to.line; both stay in the rebuilt blocks through head and tail.
    const qsizetype headLines = from.line - m_firstLine[first];
    const qsizetype linesAfter = m_firstLine[last] + qsizetype(m_blocks[last].starts.size()) - 1 - to.line;
    const auto joined = [](std::initializer_list<QStringView> parts) {
        QString result;
        qsizetype size = 0;
        for (const QStringView part : parts)
            size += part.size();
        result.reserve(size);
        for (const QStringView part : parts)
            result.append(part);
        return result;
    };

    // The new text is head + text + tail. A large text of several lines is
    // made into blocks where it lies, its first and last lines only copied
    // out to be joined with head and tail; its breaks are then counted in
    // the blocks made.
    std::vector<Block> rebuilt;
    qsizetype breaks = 0;
    qsizetype lastLineStart = 0;
    // The large path runs only for text over kBlockChars code units that contains a break.
    const qsizetype firstBreak = text.size() > kBlockChars ? text.indexOf(u'\n') : -1;
    if (firstBreak >= 0) {
        lastLineStart = text.lastIndexOf(u'\n') + 1;
        appendBlocks(rebuilt, joined({head, QStringView(text).first(firstBreak)}));
        // The middle lines run from after the first break to before the last one, so they exist
        // only when there are at least two breaks; they become blocks without being joined to
        // anything.
        if (lastLineStart - 1 > firstBreak)
            appendBlocks(rebuilt, QStringView(text).sliced(firstBreak + 1, lastLineStart - firstBreak - 2));
        appendBlocks(rebuilt, joined({QStringView(text).sliced(lastLineStart), tail}));
        qsizetype lines = 0;
        for (const Block &block : rebuilt)
            lines += qsizetype(block.starts.size());
        // Breaks are worked out from the lines made: with 2 head lines, 4 lines after and 10 lines
        // rebuilt, the text held 10 - 2 - 1 - 4 = 3 breaks.
        breaks = lines - headLines - 1 - linesAfter;
    } else {
        const Breaks found = scanBreaks(text);
        breaks = found.count;
        lastLineStart = found.lastLineStart;
        const qsizetype lines = headLines + breaks + 1 + linesAfter;
        // When the result would have fewer than kFewBlockLines lines and another block follows,
        // that block is joined in with an LF for the gap, so small edits do not leave ever smaller
        // blocks behind.
        const bool takeNext = lines < kFewBlockLines && std::size_t(last) + 1 < m_blocks.size();
        if (takeNext) {
            ++last;
            appendBlocks(rebuilt, joined({head, text, tail, u"\n", m_blocks[last].text}));
        } else {
            appendBlocks(rebuilt, joined({head, text, tail}));
        }
    }

    const auto begin = m_blocks.begin() + first;
    const qsizetype replaced = last - first + 1;
    const qsizetype common = std::min(replaced, qsizetype(rebuilt.size()));
    // The rebuilt blocks overwrite the replaced slots, and then the surplus slots are erased or
    // the remaining blocks inserted after them.
    std::move(rebuilt.begin(), rebuilt.begin() + common, begin);
    if (replaced > common)
        m_blocks.erase(begin + common, begin + replaced);
    else
        m_blocks.insert(begin + common, std::make_move_iterator(rebuilt.begin() + common),
                        std::make_move_iterator(rebuilt.end()));
    // Blocks before first keep their numbering.
    renumberFrom(first);

    // Gives the same result as positionAfter on the normalized text, with the breaks and the last
    // line's start already known.
    if (breaks == 0)
        return {from.line, from.column + text.size()};
    return {from.line + breaks, text.size() - lastLineStart};
}

} // namespace forms
