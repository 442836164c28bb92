/*
 * Keeps the undo and redo stacks, merging a recorded edit into the top undo step while a run is
 * open; takeUndo, takeRedo, clear and breakRun all close the run.
 */
#include "edit_history.h"

#include <utility>

namespace forms {

void EditHistory::record(TextEdit edit)
{
    m_redo.clear();
    if (!merge(edit))
        m_undo.push_back(std::move(edit));
    m_runOpen = m_undo.back().kind != TextEdit::Kind::Other;
}

bool EditHistory::merge(const TextEdit &edit)
{
    if (!m_runOpen || m_undo.empty() || m_undo.back().kind != edit.kind)
        return false;
    TextEdit &last = m_undo.back();
    switch (edit.kind) {
    case TextEdit::Kind::Typing:
        // Typing joins only a pure insertion made where the last step's inserted text ends.
        if (!edit.removed.isEmpty() || edit.at != positionAfter(last.at, last.inserted))
            return false;
        last.inserted += edit.inserted;
        return true;
    case TextEdit::Kind::Backspace:
        // Backspace grows leftward: the new removal must end where the last began, so its text is
        // prepended and the start moves back.
        if (!edit.inserted.isEmpty() || !last.inserted.isEmpty() || positionAfter(edit.at, edit.removed) != last.at)
            return false;
        last.removed.prepend(edit.removed);
        last.at = edit.at;
        return true;
    case TextEdit::Kind::Delete:
        // Delete removes forward from a fixed caret, so the start stays put and the text is
        // appended.
        if (!edit.inserted.isEmpty() || !last.inserted.isEmpty() || edit.at != last.at)
            return false;
        last.removed += edit.removed;
        return true;
    case TextEdit::Kind::Other:
        break;
    }
    return false;
}

void EditHistory::clear()
{
    m_undo.clear();
    m_redo.clear();
    m_runOpen = false;
}

std::optional<TextEdit> EditHistory::takeUndo()
{
    m_runOpen = false;
    if (m_undo.empty())
        return std::nullopt;
    m_redo.push_back(std::move(m_undo.back()));
    m_undo.pop_back();
    return m_redo.back();
}

std::optional<TextEdit> EditHistory::takeRedo()
{
    m_runOpen = false;
    if (m_redo.empty())
        return std::nullopt;
    m_undo.push_back(std::move(m_redo.back()));
    m_redo.pop_back();
    return m_undo.back();
}

} // namespace forms
