// The undo history of a text box: which edits make one step, and what undo
// and redo give back.

#include "forms/text/edit_history.h"
#include "tests/support/text_editing.h"

#include <QList>
#include <QStringList>
#include <QTest>

using forms::EditHistory;
using forms::TextEdit;
using forms::TextPosition;
using namespace test_support;

namespace {

// One thing done to the history: an edit recorded, or one of its commands.
struct Action
{
    // Record hands edit to EditHistory::record; the other kinds call breakRun, takeUndo or
    // takeRedo and leave edit unused.
    enum class Kind { Record, BreakRun, Undo, Redo };

    Kind kind = Kind::Record;
    TextEdit edit;
};

// Builds a Record action whose TextEdit takes kind, position, removed and inserted text, its last
// two members left at their defaults.
Action recorded(TextEdit::Kind kind, TextPosition at, const QString &removed, const QString &inserted)
{
    return {Action::Kind::Record, {kind, at, removed, inserted, {}, {}}};
}
// Typing inserts at the caret and removes nothing; Backspace and Delete below only remove, and
// Other may do both.
Action typed(TextPosition at, const QString &text)
{
    return recorded(TextEdit::Kind::Typing, at, {}, text);
}
Action backspaced(TextPosition at, const QString &removed)
{
    return recorded(TextEdit::Kind::Backspace, at, removed, {});
}
Action deleted(TextPosition at, const QString &removed)
{
    return recorded(TextEdit::Kind::Delete, at, removed, {});
}
Action other(TextPosition at, const QString &removed, const QString &inserted)
{
    return recorded(TextEdit::Kind::Other, at, removed, inserted);
}
const Action kBreakRun{Action::Kind::BreakRun, {}};
const Action kUndo{Action::Kind::Undo, {}};
const Action kRedo{Action::Kind::Redo, {}};

// A step as "line:column -removed +inserted", line breaks shown as \n.
QString described(const TextEdit &edit)
{
    // Takes the text by value so the edit stays untouched, and writes each line break as backslash
    // n so a step fits on one output line.
    const auto shown = [](QString text) { return text.replace(u'\n', QStringLiteral("\\n")); };
    return QStringLiteral("%1:%2 -%3 +%4")
        .arg(edit.at.line)
        .arg(edit.at.column)
        .arg(shown(edit.removed), shown(edit.inserted));
}

} // namespace

// Registers the action list as a metatype so a QTest data column can hold it.
Q_DECLARE_METATYPE(QList<Action>)

class EditHistoryTest : public QObject
{
    Q_OBJECT

private slots:
    void undoRedo_data();
    void undoRedo();
    void steps_data();
    void steps();
};

// Through the keys of a box, which decide what kind of edit each key makes.
void EditHistoryTest::undoRedo_data()
{
    // Each row gives a starting text and caret, a key script with key names in braces, and the
    // text and caret expected after it.
    addScriptColumns();

    QTest::newRow("a typed run is one step")
        << QString() << TextPosition{0, 0} << QStringLiteral("张三丰{C-Z}") << QString() << TextPosition{0, 0};
    // Even when the caret comes back to where typing stopped.
    QTest::newRow("a caret move ends the run")
        << QString() << TextPosition{0, 0} << QStringLiteral("ab{Left}{Right}c{C-Z}") << QStringLiteral("ab")
        << TextPosition{0, 2};
    // Return is recorded apart from the typing around it, so two undos take away cd and then the
    // break, leaving ab with the caret at its end.
    QTest::newRow("a line break is a step of its own")
        << QString() << TextPosition{0, 0} << QStringLiteral("ab{Return}cd{C-Z}{C-Z}") << QStringLiteral("ab")
        << TextPosition{0, 2};
    // From the end of cd, three Backspaces remove d, c and the CR LF break; one undo brings back
    // both lines and the caret.
    QTest::newRow("a run of Backspace is one step")
        << QStringLiteral("ab\r\ncd") << TextPosition{1, 2} << QStringLiteral("{Backspace}{Backspace}{Backspace}{C-Z}")
        << QStringLiteral("ab\r\ncd") << TextPosition{1, 2};
    QTest::newRow("a run of Delete is one step")
        << QStringLiteral("ab\r\ncd") << TextPosition{0, 1} << QStringLiteral("{Delete}{Delete}{Delete}{C-Z}")
        << QStringLiteral("ab\r\ncd") << TextPosition{0, 1};
    // Shift+Home selects abc and typing x replaces it; undo restores abc and leaves the caret at
    // column 0, the selection's start.
    QTest::newRow("undo brings back a replaced selection")
        << QStringLiteral("abc") << TextPosition{0, 3} << QStringLiteral("{S-Home}x{C-Z}") << QStringLiteral("abc")
        << TextPosition{0, 0};
    QTest::newRow("Ctrl+Y redoes") << QString() << TextPosition{0, 0} << QStringLiteral("ab{C-Z}{C-Y}")
                                   << QStringLiteral("ab") << TextPosition{0, 2};
    QTest::newRow("Ctrl+Shift+Z redoes") << QString() << TextPosition{0, 0} << QStringLiteral("ab{C-Z}{CS-Z}")
                                         << QStringLiteral("ab") << TextPosition{0, 2};
    QTest::newRow("redo of a deletion") << QStringLiteral("ab\r\ncd") << TextPosition{1, 0}
                                        << QStringLiteral("{Backspace}{C-Z}{C-Y}") << QStringLiteral("abcd")
                                        << TextPosition{0, 2};
    QTest::newRow("a new edit drops redo") << QString() << TextPosition{0, 0} << QStringLiteral("ab{C-Z}x{C-Y}")
                                           << QStringLiteral("x") << TextPosition{0, 1};
    QTest::newRow("undo with nothing to undo") << QStringLiteral("set") << TextPosition{0, 1} << QStringLiteral("{C-Z}")
                                               << QStringLiteral("set") << TextPosition{0, 1};
    // Cutting all 3000 lines and undoing restores them, with the caret at the end of the last
    // line, column 11.
    QTest::newRow("cut of everything undone")
        << manyLines(3000) << TextPosition{0, 0} << QStringLiteral("{C-A}{C-X}{C-Z}") << manyLines(3000)
        << TextPosition{2999, 11};
    // x, then a typed after it, Left, and b typed before a, makes two steps; both undone and both
    // redone gives xba with the caret after b, column 2.
    QTest::newRow("undone to the start, redone to the end")
        << QStringLiteral("x") << TextPosition{0, 1} << QStringLiteral("a{Left}b{C-Z}{C-Z}{C-Y}{C-Y}")
        << QStringLiteral("xba") << TextPosition{0, 2};
}

void EditHistoryTest::undoRedo()
{
    playScriptRow();
}

// On the history alone: the steps left to undo, last first.
void EditHistoryTest::steps_data()
{
    // Each row runs its actions on a bare EditHistory, then lists the steps left to undo, newest
    // first, and says whether redo is possible.
    QTest::addColumn<QList<Action>>("actions");
    QTest::addColumn<QStringList>("undoSteps");
    QTest::addColumn<bool>("canRedo");

    QTest::newRow("typing on from the caret is one step")
        << QList<Action>{typed({0, 0}, "a"), typed({0, 1}, "b"), typed({0, 2}, "c")} << QStringList{"0:0 - +abc"}
        << false;
    // The emoji is a surrogate pair of two UTF-16 units, so the caret after it is column 2 and
    // typing there joins the run.
    QTest::newRow("typing on after a surrogate pair")
        << QList<Action>{typed({0, 0}, "🎉"), typed({0, 2}, "x")} << QStringList{"0:0 - +🎉x"} << false;
    QTest::newRow("typing elsewhere starts a step")
        << QList<Action>{typed({0, 0}, "ab"), typed({0, 1}, "x")} << QStringList{"0:1 - +x", "0:0 - +ab"} << false;
    // An edit of Typing kind that also removes a selection starts its own step, even right at the
    // run's end.
    QTest::newRow("typing over a selection starts a step")
        << QList<Action>{typed({0, 0}, "a"), recorded(TextEdit::Kind::Typing, {0, 1}, "xyz", "b")}
        << QStringList{"0:1 -xyz +b", "0:0 - +a"} << false;
    // Each Backspace lands one column left of the last, so the merged step starts at column 1 and
    // holds the removed text in reading order, bc.
    QTest::newRow("a run of Backspace is one step, growing to the left")
        << QList<Action>{backspaced({0, 2}, "c"), backspaced({0, 1}, "b")} << QStringList{"0:1 -bc +"} << false;
    // The break removed at 0:1 ends right where the text removed at 1:0 began, so the run joins
    // across the line and the step reads the break, then a.
    QTest::newRow("Backspace over a line break stays in the run")
        << QList<Action>{backspaced({1, 0}, "a"), backspaced({0, 1}, "\n")} << QStringList{"0:1 -\\na +"} << false;
    QTest::newRow("Backspace away from the run starts a step")
        << QList<Action>{backspaced({0, 5}, "x"), backspaced({0, 1}, "b")} << QStringList{"0:1 -b +", "0:5 -x +"}
        << false;
    // Delete leaves the caret in place, so each removal at column 1 adds to the end of the step's
    // removed text: b, break, c.
    QTest::newRow("a run of Delete is one step, growing to the right")
        << QList<Action>{deleted({0, 1}, "b"), deleted({0, 1}, "\n"), deleted({0, 1}, "c")}
        << QStringList{"0:1 -b\\nc +"} << false;
    QTest::newRow("Delete at another place starts a step")
        << QList<Action>{deleted({0, 1}, "b"), deleted({0, 3}, "d")} << QStringList{"0:3 -d +", "0:1 -b +"} << false;
    // Backspace and Delete never share a run, even at the same place.
    QTest::newRow("Backspace then Delete are two steps")
        << QList<Action>{backspaced({0, 1}, "b"), deleted({0, 1}, "c")} << QStringList{"0:1 -c +", "0:1 -b +"} << false;
    QTest::newRow("other edits never join") << QList<Action>{other({0, 0}, {}, "x"), other({0, 1}, {}, "y")}
                                            << QStringList{"0:1 - +y", "0:0 - +x"} << false;
    QTest::newRow("typing after another edit starts a run")
        << QList<Action>{other({0, 0}, {}, "\n"), typed({1, 0}, "a"), typed({1, 1}, "b")}
        << QStringList{"1:0 - +ab", "0:0 - +\\n"} << false;
    // breakRun puts the next edit in a new step even when it would have continued the run.
    QTest::newRow("a break of the run starts a step")
        << QList<Action>{typed({0, 0}, "a"), kBreakRun, typed({0, 1}, "b")} << QStringList{"0:1 - +b", "0:0 - +a"}
        << false;
    // After the Other edit is undone, only the typed step is left to undo and one step waits to
    // redo.
    QTest::newRow("undo leaves a step to redo")
        << QList<Action>{typed({0, 0}, "a"), other({0, 1}, {}, "\n"), kUndo} << QStringList{"0:0 - +a"} << true;
    QTest::newRow("redo gives the step back")
        << QList<Action>{typed({0, 0}, "a"), kUndo, kRedo} << QStringList{"0:0 - +a"} << false;
    // Typing after an undo does not join the step now on top.
    QTest::newRow("undo ends the run") << QList<Action>{typed({0, 0}, "a"), kBreakRun, typed({0, 1}, "b"), kUndo,
                                                        typed({0, 1}, "c")}
                                       << QStringList{"0:1 - +c", "0:0 - +a"} << false;
    // Redo also ends the run, so c typed right after ab becomes a step of its own.
    QTest::newRow("typing after a redo starts a step")
        << QList<Action>{typed({0, 0}, "ab"), kUndo, kRedo, typed({0, 2}, "c")} << QStringList{"0:2 - +c", "0:0 - +ab"}
        << false;
    // Recording after an undo empties the redo side, so canRedo is false.
    QTest::newRow("a new edit drops what there was to redo")
        << QList<Action>{typed({0, 0}, "a"), kUndo, typed({0, 0}, "x")} << QStringList{"0:0 - +x"} << false;
    // On an empty history both take calls give nothing and leave it empty.
    QTest::newRow("undo and redo with nothing recorded") << QList<Action>{kUndo, kRedo} << QStringList{} << false;
}

void EditHistoryTest::steps()
{
    QFETCH(QList<Action>, actions);
    QFETCH(QStringList, undoSteps);
    QFETCH(bool, canRedo);

    EditHistory history;
    for (const Action &action : actions) {
        switch (action.kind) {
        case Action::Kind::Record:
            history.record(action.edit);
            break;
        case Action::Kind::BreakRun:
            history.breakRun();
            break;
        case Action::Kind::Undo:
            (void)history.takeUndo();
            break;
        case Action::Kind::Redo:
            (void)history.takeRedo();
            break;
        }
    }
    // Checked before draining, because each takeUndo below moves a step to the redo side.
    QCOMPARE(history.canRedo(), canRedo);
    QCOMPARE(history.canUndo(), !undoSteps.isEmpty());
    QStringList left;
    // takeUndo gives an empty optional once no step is left, which ends the loop.
    while (const std::optional<TextEdit> step = history.takeUndo())
        left << described(*step);
    QCOMPARE(left, undoSteps);
    // After draining, anything undone can be redone; only a history with no steps may have nothing
    // to redo.
    QVERIFY(history.canRedo() || undoSteps.isEmpty());
}

QTEST_MAIN(EditHistoryTest)
#include "edit_history_test.moc"
