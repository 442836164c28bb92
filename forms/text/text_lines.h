#pragma once

// The lines of a text box. A line break is CR LF, a lone CR or a lone LF on
// the way in; lines never hold CR or LF. Lines are kept in blocks of a few
// hundred, each block one string, so that a million lines are a few large
// allocations and an edit copies one block, not the whole text.

#include <QString>
#include <QStringView>

#include <compare>
#include <vector>

namespace forms {

// A place between two code units: a line and an index into it.
struct TextPosition
{
    qsizetype line = 0;
    qsizetype column = 0;

    friend auto operator<=>(const TextPosition &, const TextPosition &) = default;
};

// Where `at` moves to when `text` is inserted there.
[[nodiscard]] TextPosition positionAfter(TextPosition at, QStringView text);

// The text with each CR LF, lone CR and lone LF made one LF.
[[nodiscard]] QString lineFeedsOnly(const QString &text);

class TextLines
{
public:
    TextLines();

    void setText(QStringView text);
    // All lines, each but the last followed by `lineBreak`.
    [[nodiscard]] QString text(QStringView lineBreak) const;
    // The text between two positions, breaks as LF.
    [[nodiscard]] QString text(TextPosition from, TextPosition to) const;

    [[nodiscard]] qsizetype lineCount() const { return m_lineCount; }
    [[nodiscard]] QStringView line(qsizetype index) const;
    [[nodiscard]] bool isEmpty() const { return m_lineCount == 1 && m_blocks.front().text.isEmpty(); }

    // Calls visit(line) for `count` lines from `first`, in order: quicker
    // than looking up each line.
    template<typename Visit>
    void forEachLine(qsizetype first, qsizetype count, Visit &&visit) const
    {
        qsizetype block = blockOf(first);
        auto j = std::size_t(first - m_firstLine[block]);
        for (; count > 0; ++block, j = 0) {
            const Block &current = m_blocks[block];
            const QStringView text(current.text);
            for (; j < current.starts.size() && count > 0; ++j, --count) {
                const qsizetype start = current.starts[j];
                const qsizetype end = j + 1 < current.starts.size() ? current.starts[j + 1] - 1 : text.size();
                visit(text.sliced(start, end - start));
            }
        }
    }

    // Positions counted in code units from the start, each break one unit,
    // as in text(from, to); for screen readers.
    [[nodiscard]] qsizetype size() const;
    [[nodiscard]] qsizetype offsetOf(TextPosition position) const;
    [[nodiscard]] TextPosition positionAt(qsizetype offset) const;

    [[nodiscard]] TextPosition end() const;
    // The nearest valid position; a column never splits a surrogate pair.
    [[nodiscard]] TextPosition clamp(TextPosition position) const;

    // Replaces the text between `from` and `to` (from <= to, both valid)
    // and returns the position after the inserted text.
    TextPosition replace(TextPosition from, TextPosition to, const QString &text);

private:
    struct Block
    {
        QString text;                  // the block's lines joined by LF
        std::vector<qsizetype> starts; // where each line begins in `text`
    };

    [[nodiscard]] qsizetype blockOf(qsizetype line) const;
    [[nodiscard]] qsizetype offsetIn(qsizetype block, TextPosition position) const;
    void renumberFrom(qsizetype block);
    static void appendBlocks(std::vector<Block> &blocks, QStringView text);

    std::vector<Block> m_blocks;
    std::vector<qsizetype> m_firstLine; // of each block
    qsizetype m_lineCount = 1;
};

} // namespace forms
