// The editing of a text box without its widget: a text with its caret and
// anchor, keys played on the editor, and the text, caret and anchor after.
// The view here shows each line as one row, x counted in code units, and a
// page of two rows; the box's own rows are tested with the box.

#include "forms/text/text_editor.h"
#include "tests/support/key_script.h"

#include <QGuiApplication>
#include <QTest>

using namespace Qt::StringLiterals;
using forms::TextPlace;
using forms::TextPosition;

namespace {

// Plays each key script on a forms::TextEditor and compares the text, caret and anchor it leaves
// with the expected ones. LineRows is the editor's View, and it also owns the editor, which it
// hands itself to as the view. Every answer about rows is worked out from the editor's own lines,
// so the view always matches the current text: row and line are the same index, x and column are
// the same number, and placing x in a row clamps it. keys_data lists each case as one data row,
// and keys sets up the text and selection, presses the keys in order and checks the outcome.
class LineRows final : public forms::TextEditor::View
{
public:
    // One row per line, so a row index can be used as a line index everywhere in this view.
    [[nodiscard]] qsizetype rowCount() const override { return lines().lineCount(); }
    [[nodiscard]] qsizetype rowOf(TextPlace place) const override { return place.position.line; }
    [[nodiscard]] TextPlace placeInRow(qsizetype row, qreal x) const override
    {
        // x is cut to a whole column and passed through clamp, so an x past the line's end lands
        // at the end: x 3 on the line "x" gives {1, 1}. The expected {2, 3} in the Down-and-Down
        // case therefore shows the editor asks for x 3 again on the third row, not x 1.
        return {lines().clamp({row, qsizetype(x)})};
    }
    // The inverse of placeInRow: for a valid place, placeInRow(rowOf(p), xOf(p)) gives p back.
    [[nodiscard]] qreal xOf(TextPlace place) const override { return qreal(place.position.column); }
    [[nodiscard]] TextPlace rowStart(TextPlace place) const override { return {{place.position.line, 0}}; }
    [[nodiscard]] TextPlace rowEnd(TextPlace place) const override
    {
        // The end of a row is the line's size in code units, so End on "ab" lands at {0, 2}.
        return {{place.position.line, lines().line(place.position.line).size()}};
    }
    // A page of two rows: PageDown from {0, 1} over four lines lands at {2, 1}.
    [[nodiscard]] qsizetype pageRows() const override { return 2; }
    // There is nothing to scroll without a widget, so requests are ignored.
    void scrollRows(qsizetype) override {}

    // Built with this view, which reads lines() back from it; it is a member, so it never outlives
    // the view.
    forms::TextEditor editor{*this};

private:
    [[nodiscard]] const forms::TextLines &lines() const { return editor.lines(); }
};

} // namespace

class TextEditorTest : public QObject
{
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
};

void TextEditorTest::keys_data()
{
    // The column order must match the order in which the row lambda streams its values.
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextPosition>("caret");
    QTest::addColumn<TextPosition>("anchor");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<TextPosition>("caretAfter");
    QTest::addColumn<TextPosition>("anchorAfter");

    const auto row
        = [](const char *name, const QString &text, TextPosition caret, TextPosition anchor, const QString &keys,
             const QString &textAfter, TextPosition caretAfter, TextPosition anchorAfter) {
              QTest::newRow(name) << text << caret << anchor << keys << textAfter << caretAfter << anchorAfter;
          };
    // A caret with no selection: the anchor where the caret is.
    const auto at = [&row](const char *name, const QString &text, TextPosition caret, const QString &keys,
                           const QString &textAfter, TextPosition caretAfter) {
        // The expected anchor equal to the caret checks that no selection is left after the keys.
        row(name, text, caret, caret, keys, textAfter, caretAfter, caretAfter);
    };

    // Typing.
    at("typing inserts at the caret", u"ab"_s, {0, 1}, u"张三"_s, u"a张三b"_s, {0, 3});
    // Positions count UTF-16 code units, and 🎉 is a surrogate pair, so the caret goes from 2 to 4.
    at("typing an emoji inserts a surrogate pair", u"ab"_s, {0, 2}, u"🎉"_s, u"ab🎉"_s, {0, 4});
    // Anchor 1 and caret 3 select "bc". The "x" replaces them, and caret and anchor both end just
    // after it, at 2.
    row("typing replaces the selection", u"abcd"_s, {0, 3}, {0, 1}, u"x"_s, u"axd"_s, {0, 2}, {0, 2});
    row("typing replaces a selection across lines", u"ab\ncd"_s, {1, 1}, {0, 1}, u"x"_s, u"axd"_s, {0, 2}, {0, 2});
    // In the scripts, C- means Ctrl, S- means Shift and CS- means both, as the row names show.
    at("Ctrl with a letter types nothing", u"a"_s, {0, 1}, u"{C-B}"_s, u"a"_s, {0, 1});
    at("Tab types nothing", u"a"_s, {0, 1}, u"{Tab}"_s, u"a"_s, {0, 1});

    // Steps by grapheme.
    at("Right steps over a combining mark", u"e\u0301x"_s, {0, 0}, u"{Right}"_s, u"e\u0301x"_s, {0, 2});
    // e with its combining acute is one grapheme of two units, so Left from 2 goes straight to 0.
    at("Left steps back over a combining mark", u"e\u0301x"_s, {0, 2}, u"{Left}"_s, u"e\u0301x"_s, {0, 0});
    at("Right steps over a surrogate pair", u"a😀b"_s, {0, 1}, u"{Right}"_s, u"a😀b"_s, {0, 3});
    at("Left steps back over a surrogate pair", u"a😀b"_s, {0, 3}, u"{Left}"_s, u"a😀b"_s, {0, 1});
    // The thumb and its skin tone are two surrogate pairs, which makes four units for one
    // grapheme.
    at("Right steps over an emoji and its skin tone", u"👍🏽!"_s, {0, 0}, u"{Right}"_s, u"👍🏽!"_s, {0, 4});
    // Three surrogate pairs and two zero-width joiners: 3 × 2 + 2 = 8 units.
    at("Right steps over a joined family emoji", u"👨‍👩‍👧!"_s, {0, 0}, u"{Right}"_s,
       u"👨‍👩‍👧!"_s, {0, 8});
    // A flag is two regional indicators, each a pair, so Left from 5 goes back 4 units to 1.
    at("Left steps back over a flag", u"a🇨🇳"_s, {0, 5}, u"{Left}"_s, u"a🇨🇳"_s, {0, 1});
    // Backspace takes the mark alone, while Delete (below) takes the whole cluster.
    at("Backspace takes a combining mark alone", u"e\u0301"_s, {0, 2}, u"{Backspace}"_s, u"e"_s, {0, 1});
    at("Backspace takes a whole surrogate pair", u"a😀"_s, {0, 3}, u"{Backspace}"_s, u"a"_s, {0, 1});
    at("Delete takes a letter with its combining mark", u"e\u0301x"_s, {0, 0}, u"{Delete}"_s, u"x"_s, {0, 0});
    at("Delete takes an emoji with its skin tone", u"👍🏽!"_s, {0, 0}, u"{Delete}"_s, u"!"_s, {0, 0});

    // Line breaks.
    at("Return splits the line", u"abcd"_s, {0, 2}, u"{Return}"_s, u"ab\ncd"_s, {1, 0});
    // Splitting at the end leaves an empty second line with the caret on it.
    at("keypad Enter splits it too", u"ab"_s, {0, 2}, u"{Enter}"_s, u"ab\n"_s, {1, 0});
    // The selected "bc" is replaced by a single break.
    row("Return replaces the selection", u"abcd"_s, {0, 1}, {0, 3}, u"{Return}"_s, u"a\nd"_s, {1, 0}, {1, 0});
    at("Right at a line's end goes to the next line", u"ab\ncd"_s, {0, 2}, u"{Right}"_s, u"ab\ncd"_s, {1, 0});
    at("Left at a line's start goes to the end of the one before", u"ab\ncd"_s, {1, 0}, u"{Left}"_s, u"ab\ncd"_s,
       {0, 2});
    at("Left at the start stays", u"ab"_s, {0, 0}, u"{Left}"_s, u"ab"_s, {0, 0});
    at("Right at the end stays", u"ab"_s, {0, 2}, u"{Right}"_s, u"ab"_s, {0, 2});
    at("Backspace at a line's start joins it to the one before", u"ab\ncd"_s, {1, 0}, u"{Backspace}"_s, u"abcd"_s,
       {0, 2});
    at("Delete at a line's end joins the next", u"ab\ncd"_s, {0, 2}, u"{Delete}"_s, u"abcd"_s, {0, 2});
    at("Backspace at the start does nothing", u"ab"_s, {0, 0}, u"{Backspace}"_s, u"ab"_s, {0, 0});
    at("Delete at the end does nothing", u"ab"_s, {0, 2}, u"{Delete}"_s, u"ab"_s, {0, 2});

    // Steps by word: a word is a run of non-space characters, a name.
    at("Ctrl+Right goes past a name and the spaces after it", u"张三  李四"_s, {0, 0}, u"{C-Right}"_s, u"张三  李四"_s,
       {0, 4});
    // In "张三  李四" the name 张三 is at 0–1, the spaces at 2–3 and 李四 at 4–5, so from 5 the start of
    // 李四 is 4.
    at("Ctrl+Left goes back to the start of a name", u"张三  李四"_s, {0, 5}, u"{C-Left}"_s, u"张三  李四"_s, {0, 4});
    // From 4 the step skips the spaces and the whole of 张三, reaching 0.
    at("Ctrl+Left over spaces goes to the name before", u"张三  李四"_s, {0, 4}, u"{C-Left}"_s, u"张三  李四"_s, {0, 0});
    at("Ctrl+Left at a line's start goes to the end of the one before", u"张三\n李四"_s, {1, 0}, u"{C-Left}"_s,
       u"张三\n李四"_s, {0, 2});
    at("Ctrl+Right at a line's end goes to the next line", u"张三\n李四"_s, {0, 2}, u"{C-Right}"_s, u"张三\n李四"_s,
       {1, 0});
    // With a single space, the step past "张三 " ends at 3, and the anchor stays at 0.
    row("Shift+Ctrl+Right selects a name", u"张三 李四"_s, {0, 0}, {0, 0}, u"{CS-Right}"_s, u"张三 李四"_s, {0, 3},
        {0, 0});
    // From the end at 5, 李四 goes and the space before it stays, leaving the caret at 3.
    at("Ctrl+Backspace deletes a name", u"张三 李四"_s, {0, 5}, u"{C-Backspace}"_s, u"张三 "_s, {0, 3});
    // Removes the same span that Ctrl+Right covers from 0: the name and one space.
    at("Ctrl+Delete deletes a name and the space after it", u"张三 李四"_s, {0, 0}, u"{C-Delete}"_s, u"李四"_s, {0, 0});

    // Home, End and the ends of the text.
    at("Home goes to the start of the row", u"ab\ncd"_s, {1, 1}, u"{Home}"_s, u"ab\ncd"_s, {1, 0});
    at("End goes to the end of the row", u"ab\ncd"_s, {0, 1}, u"{End}"_s, u"ab\ncd"_s, {0, 2});
    row("Shift+End selects to the end of the row", u"abc"_s, {0, 1}, {0, 1}, u"{S-End}"_s, u"abc"_s, {0, 3}, {0, 1});
    // Caret 2 with anchor 3: Shift+Home moves only the caret, to 0.
    row("Shift+Home from a selection keeps its anchor", u"abc"_s, {0, 2}, {0, 3}, u"{S-Home}"_s, u"abc"_s, {0, 0},
        {0, 3});
    at("Ctrl+Home goes to the start of the text", u"ab\ncd"_s, {1, 1}, u"{C-Home}"_s, u"ab\ncd"_s, {0, 0});
    // The end of the text is the last line's length on the last line: {1, 2}.
    at("Ctrl+End goes to the end of the text", u"ab\ncd"_s, {0, 1}, u"{C-End}"_s, u"ab\ncd"_s, {1, 2});
    row("Shift+Ctrl+Home selects to the start", u"ab\ncd"_s, {1, 1}, {1, 1}, u"{CS-Home}"_s, u"ab\ncd"_s, {0, 0},
        {1, 1});

    // Selections.
    row("Shift+Left extends a selection", u"abcd"_s, {0, 2}, {0, 3}, u"{S-Left}"_s, u"abcd"_s, {0, 1}, {0, 3});
    // The first Shift+Right meets the anchor at 2 and leaves an empty selection. The second goes
    // on to 3, so the selection now runs forward.
    row("Shift+Right back over the anchor turns the selection", u"abcd"_s, {0, 1}, {0, 2}, u"{S-Right}{S-Right}"_s,
        u"abcd"_s, {0, 3}, {0, 2});
    // Left closes the selection at its start without stepping one more place back.
    row("Left closes a selection at its start", u"abcd"_s, {0, 3}, {0, 1}, u"{Left}"_s, u"abcd"_s, {0, 1}, {0, 1});
    row("Right closes a backward selection at its end", u"abcd"_s, {0, 1}, {0, 3}, u"{Right}"_s, u"abcd"_s, {0, 3},
        {0, 3});
    row("Backspace deletes the selection only", u"abcd"_s, {0, 3}, {0, 1}, u"{Backspace}"_s, u"ad"_s, {0, 1}, {0, 1});
    // Deleting from {0, 1} to {2, 1} removes "b\ncd\ne", which leaves "af".
    row("Delete deletes a backward selection across lines", u"ab\ncd\nef"_s, {0, 1}, {2, 1}, u"{Delete}"_s, u"af"_s,
        {0, 1}, {0, 1});
    // Caret 5 with anchor 4 selects only 四, so only 四 goes.
    row("Ctrl+Backspace deletes the selection, not a name", u"张三 李四"_s, {0, 5}, {0, 4}, u"{C-Backspace}"_s,
        u"张三 李"_s, {0, 4}, {0, 4});
    // The anchor goes to the start and the caret to the end, {1, 2}.
    row("Ctrl+A selects everything", u"ab\ncd"_s, {0, 1}, {0, 1}, u"{C-A}"_s, u"ab\ncd"_s, {1, 2}, {0, 0});
    at("Ctrl+A then typing replaces everything", u"ab\ncd"_s, {0, 1}, u"{C-A}x"_s, u"x"_s, {0, 1});
    // In an empty text the start and the end are one place, so there is no selection.
    at("Ctrl+A in an empty text selects nothing", QString(), {0, 0}, u"{C-A}"_s, QString(), {0, 0});

    // Moves by rows.
    at("Down and Down keep the column through a short line", u"abcd\nx\nabcd"_s, {0, 3}, u"{Down}{Down}"_s,
       u"abcd\nx\nabcd"_s, {2, 3});
    // The column stays at 1 going up from "x" to "ab".
    at("Up goes to the same column of the row above", u"ab\nx"_s, {1, 1}, u"{Up}"_s, u"ab\nx"_s, {0, 1});
    // With no row above, Up goes to the start of the text instead of staying put.
    at("Up on the first row goes to the start", u"ab\ncd"_s, {0, 1}, u"{Up}"_s, u"ab\ncd"_s, {0, 0});
    at("Down on the last row goes to the end", u"ab\ncd"_s, {1, 1}, u"{Down}"_s, u"ab\ncd"_s, {1, 2});
    row("Shift+Down selects to the row below", u"ab\ncd"_s, {0, 1}, {0, 1}, u"{S-Down}"_s, u"ab\ncd"_s, {1, 1}, {0, 1});
    // The caret goes from {0, 2} to {1, 2}, and the anchor follows it, which ends the selection.
    row("Down without Shift ends a selection", u"ab\ncd"_s, {0, 2}, {0, 0}, u"{Down}"_s, u"ab\ncd"_s, {1, 2}, {1, 2});
    at("PageDown goes a page of rows down", u"a1\nb2\nc3\nd4"_s, {0, 1}, u"{PageDown}"_s, u"a1\nb2\nc3\nd4"_s, {2, 1});
    // A page up from row 1 would go past the top, so the caret stops on row 0 and keeps column 2.
    at("PageUp near the top goes to the first row", u"a1\nb2\nc3"_s, {1, 2}, u"{PageUp}"_s, u"a1\nb2\nc3"_s, {0, 2});
    // Already on the first row, PageUp goes to the start.
    at("PageUp on the first row goes to the start", u"a1\nb2"_s, {0, 2}, u"{PageUp}"_s, u"a1\nb2"_s, {0, 0});

    // Undo and redo.
    at("undo takes back a typed word at once", u"ab"_s, {0, 2}, u"cde{C-Z}"_s, u"ab"_s, {0, 2});
    // Only "cd" is undone; the Return and "ab" stay.
    at("undo stops at a Return", QString(), {0, 0}, u"ab{Return}cd{C-Z}"_s, u"ab\n"_s, {1, 0});
    // "ab", then Left to 1, then c gives "acb"; the undo removes only the c.
    at("a move ends the typed word", QString(), {0, 0}, u"ab{Left}c{C-Z}"_s, u"ab"_s, {0, 1});
    // After Left and Right the caret is back at 2, yet the c is still a step of its own.
    at("a move ends the typed word, even back to where it ended", QString(), {0, 0}, u"ab{Left}{Right}c{C-Z}"_s,
       u"ab"_s, {0, 2});
    // Both Backspaces are taken back in one undo step.
    at("undo takes back a run of Backspace at once", u"abcd"_s, {0, 4}, u"{Backspace}{Backspace}{C-Z}"_s, u"abcd"_s,
       {0, 4});
    // The undo restores both the text and the old selection, caret 3 and anchor 1.
    row("undo brings the replaced selection back", u"abcd"_s, {0, 3}, {0, 1}, u"x{C-Z}"_s, u"abcd"_s, {0, 3}, {0, 1});
    at("undo brings a joined line break back", u"ab\ncd"_s, {1, 0}, u"{Backspace}{C-Z}"_s, u"ab\ncd"_s, {1, 0});
    at("Ctrl+Y redoes", u"ab"_s, {0, 2}, u"c{C-Z}{C-Y}"_s, u"abc"_s, {0, 3});
    at("Ctrl+Shift+Z redoes", u"ab"_s, {0, 2}, u"c{C-Z}{CS-Z}"_s, u"abc"_s, {0, 3});
    // Typing d after the undo drops the redo of c, so Ctrl+Y changes nothing.
    at("an edit after undo leaves nothing to redo", u"ab"_s, {0, 2}, u"c{C-Z}d{C-Y}"_s, u"abd"_s, {0, 3});
    at("undo with nothing to undo does nothing", u"ab"_s, {0, 1}, u"{C-Z}"_s, u"ab"_s, {0, 1});

    // The clipboard.
    at("Ctrl+X and Ctrl+V move text", u"ab cd"_s, {0, 0}, u"{CS-Right}{C-X}{End}{C-V}"_s, u"cdab "_s, {0, 5});
    // "ab" is copied. Ctrl+End then Shift+Left select "d", and the paste replaces it: "ab\ncab".
    row("Ctrl+C and Ctrl+V copy over a selection", u"ab\ncd"_s, {0, 2}, {0, 0}, u"{C-C}{C-End}{S-Left}{C-V}"_s,
        u"ab\ncab"_s, {1, 3}, {1, 3});
}

void TextEditorTest::keys()
{
    QFETCH(QString, text);
    QFETCH(TextPosition, caret);
    QFETCH(TextPosition, anchor);
    QFETCH(QString, keys);

    LineRows view;
    forms::TextEditor &editor = view.editor;
    editor.setText(text);
    // The false call places both caret and anchor at the anchor; the true call then moves only the
    // caret. In the other order the anchor would be lost, and the cases with a selection rely on
    // it.
    editor.moveCaret({anchor}, false);
    editor.moveCaret({caret}, true);
    // Each key in the script is pressed in turn, so later keys see the effect of earlier ones.
    for (const test_support::ScriptKey &key : test_support::keysOf(keys))
        editor.keyPress(key.event());

    // Lines are joined with "\n" so the result compares with expected texts written that way.
    QTEST(editor.lines().text(u"\n"), "textAfter");
    QTEST(editor.caret(), "caretAfter");
    QTEST(editor.anchor(), "anchorAfter");
}

// Key bindings come from the platform's theme, which a QGuiApplication
// loads; no widget is made.
int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    TextEditorTest test;
    // qExec runs each private slot; keys runs once per row of keys_data.
    return QTest::qExec(&test, argc, argv);
}

#include "text_editor_test.moc"
