#pragma once

// The walk's model of the main window: the lines of its two text boxes as
// the user sees them, the information line, and its actions: edits by keys
// and pastes, the filter, the draw command, the About label, resizing and
// closing, which ends the program.

#include "forms/text/text_box.h"
#include "tests/support/expected.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

class Form1;
class QWidget;

namespace walk {

class Walk;

class MainModel
{
public:
    explicit MainModel(Walk &walk)
        : m_walk(walk)
    {}

    // The main window brought forward; shown first if the program had ended.
    Form1 &window();

    // The candidates the draw window loads from Text2, and whether there is one.
    [[nodiscard]] QStringList candidates() const;
    [[nodiscard]] bool holdsCandidates() const { return !candidates().isEmpty(); }

    void typeName();
    void pressEnter();
    void pressBackspace();
    void pressDelete();
    void pasteList();
    void selectAllAndDelete();
    void replaceAllByPaste();
    void filter();
    void drawCommand();
    void aboutLabel();
    void resize();
    void close();

    // A key sent to `target` of the main window, and what follows from it.
    void pressKey(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers);

    void check();
    // The lines of the longest text box so far.
    [[nodiscard]] qsizetype mostLines() const { return m_mostLines; }
    [[nodiscard]] int filters() const { return m_filters; }
    [[nodiscard]] int restarts() const { return m_restarts; }

private:
    // A text box about to be edited, its model, and the range of the model
    // that the edit replaces.
    struct Edit
    {
        forms::TextBox &box;
        QStringList &lines;
        QString name;
        forms::TextPosition from{};
        forms::TextPosition to{};
        QString where{};

        void replaceWith(const QString &text) const;
    };
    enum class Range { AtCaret, Everything };
    Edit startEdit(Range range);
    void logEdit(const Edit &edit, const QString &what);
    forms::TextPosition randomPosition(const QStringList &lines);
    void pressErasing(Qt::Key key);
    void opened();
    void filtered();

    Walk &m_walk;
    bool m_open = false;
    QString m_sample; // the main window's list when it opens
    QStringList m_text1{QString()};
    QStringList m_text2{QString()};
    QString m_information = test_support::kFirstInformation;
    int m_filters = 0;
    int m_restarts = 0;
    qsizetype m_mostLines = 0;
};

} // namespace walk
