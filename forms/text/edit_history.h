#pragma once

// The undo and redo stacks of a text box. Each step is one replacement of
// text; typing, and runs of Backspace or Delete, grow the last step instead
// of adding one, so that undo takes back a typed word rather than a letter.

#include "text_lines.h"

#include <QString>

#include <optional>
#include <vector>

namespace forms {

struct TextEdit
{
    enum class Kind { Typing, Backspace, Delete, Other };

    Kind kind = Kind::Other;
    TextPosition at;  // where the replaced text began
    QString removed;  // breaks as LF
    QString inserted; // breaks as LF
    // Restored by undo.
    TextPosition caretBefore;
    TextPosition anchorBefore;
};

class EditHistory
{
public:
    // Records an edit just made; a new edit makes redo impossible.
    void record(TextEdit edit);
    // The next edit starts a step of its own, even if it continues a run.
    void breakRun() { m_runOpen = false; }
    void clear();

    [[nodiscard]] bool canUndo() const { return !m_undo.empty(); }
    [[nodiscard]] bool canRedo() const { return !m_redo.empty(); }
    // The step to take back, now the next to redo.
    std::optional<TextEdit> takeUndo();
    // The step to make again, now the next to undo.
    std::optional<TextEdit> takeRedo();

private:
    [[nodiscard]] bool merge(const TextEdit &edit);

    std::vector<TextEdit> m_undo;
    std::vector<TextEdit> m_redo;
    bool m_runOpen = false;
};

} // namespace forms
