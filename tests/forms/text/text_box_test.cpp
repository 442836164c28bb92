/*
 * Covers the text box's content and editing beyond keys and mouse: setText and Text turn every
 * line-break style into CR LF and read it back unchanged, textChanged fires once per real edit,
 * and paste, copy and cut convert breaks on the way in and out. Other tests keep the caret in view
 * without a horizontal bar, move focus with Tab, and check that font and palette reach what is
 * painted. initTestCase installs Qt's Chinese translation once, which the context-menu text test
 * needs. Clipboard tests skip when the platform clipboard cannot hold text.
 */
#include "forms/text/text_box.h"
#include "tests/support/text_editing.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>
#include <QVBoxLayout>

using forms::TextPosition;
using namespace test_support;

namespace {

// Puts text on the system clipboard and reports whether it reads back the same; callers skip on
// false. On true the text stays there, and the paste tests paste it.
bool clipboardHolds(const QString &text)
{
    QApplication::clipboard()->setText(text);
    return QApplication::clipboard()->text() == text;
}

} // namespace

class TextBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void roundTrip_data();
    void roundTrip();

    void textChangedOnEveryChange_data();
    void textChangedOnEveryChange();

    void pasteNormalisesLineBreaks_data();
    void pasteNormalisesLineBreaks();
    void pasteWithForeignLineEndings_data();
    void pasteWithForeignLineEndings();
    void copyAndCut_data();
    void copyAndCut();

    void caretKeptInView_data();
    void caretKeptInView();
    void tabMovesFocus();
    void largerFontMakesTallerLines();
    void paintsWithThePalette();

    void contextMenuTexts_data();
    void contextMenuTexts();
    void contextMenuActions();

private:
    // A member because an installed translator is not owned by the application and must outlive
    // its installation.
    QTranslator m_translator;
    // Whether the translation file was found; only contextMenuTexts depends on it.
    bool m_translated = false;
};

void TextBoxTest::initTestCase()
{
    // As the program does: Qt's own texts in Chinese.
    m_translated = m_translator.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // A failed load installs nothing, leaving Qt's texts untranslated.
    if (m_translated)
        QCoreApplication::installTranslator(&m_translator);
}

void TextBoxTest::roundTrip_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("read");

    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("CR LF") << QStringLiteral("a\r\nb") << QStringLiteral("a\r\nb");
    QTest::newRow("LF only") << QStringLiteral("a\nb\nc") << QStringLiteral("a\r\nb\r\nc");
    // A lone CR is a break too; every style reads back as CR LF.
    QTest::newRow("lone CR") << QStringLiteral("a\rb") << QStringLiteral("a\r\nb");
    // CR CR LF is a lone CR followed by a CR LF pair, so two breaks; LF CR is likewise LF then a
    // lone CR.
    QTest::newRow("CR CR LF is two breaks") << QStringLiteral("a\r\r\nb") << QStringLiteral("a\r\n\r\nb");
    QTest::newRow("LF CR is two breaks") << QStringLiteral("a\n\rb") << QStringLiteral("a\r\n\r\nb");
    // LF, a lone CR, then CR LF: three breaks, four empty lines.
    QTest::newRow("only breaks") << QStringLiteral("\n\r\r\n") << QStringLiteral("\r\n\r\n\r\n");
    QTest::newRow("blank lines") << QStringLiteral("\r\n\r\nx\r\n\r\ny") << QStringLiteral("\r\n\r\nx\r\n\r\ny");
    QTest::newRow("trailing break") << QStringLiteral("甲\r\n乙\r\n") << QStringLiteral("甲\r\n乙\r\n");
    QTest::newRow("CR LF, ending with a break") << QStringLiteral("a\r\nb\r\n") << QStringLiteral("a\r\nb\r\n");
    QTest::newRow("blank lines, ending with a break")
        << QStringLiteral("\r\n\r\nx\r\n") << QStringLiteral("\r\n\r\nx\r\n");
    QTest::newRow("spaces, tabs, no-break spaces")
        << QStringLiteral(" a\t\u00A0b \u3000") << QStringLiteral(" a\t\u00A0b \u3000");
    // U+2028, U+2029 and U+0085 are kept as characters, not turned into breaks.
    QTest::newRow("Unicode separators are not breaks")
        << QStringLiteral("a\u2028b\u2029c\u0085d") << QStringLiteral("a\u2028b\u2029c\u0085d");
    QTest::newRow("spaces at both ends") << QStringLiteral(" a\t\u00A0b ") << QStringLiteral(" a\t\u00A0b ");
    QTest::newRow("Chinese") << QStringLiteral("张三\n李四") << QStringLiteral("张三\r\n李四");
    QTest::newRow("Chinese and emoji") << QStringLiteral("张三\r\n🎉李四") << QStringLiteral("张三\r\n🎉李四");
    QTest::newRow("emoji") << QStringLiteral("🎉王五\r\n👨‍👩‍👧")
                           << QStringLiteral("🎉王五\r\n👨‍👩‍👧");
    // The lone surrogates pass through; the LF between them becomes CR LF.
    const char16_t lone[] = {u'a', 0xD800, u'\n', 0xDC00, u'b'};
    const char16_t loneRead[] = {u'a', 0xD800, u'\r', u'\n', 0xDC00, u'b'};
    QTest::newRow("lone surrogates") << QString::fromUtf16(lone, 5) << QString::fromUtf16(loneRead, 6);
    // The length is given so the NULs stay in the string; the CR just before the last NUL is lone
    // and becomes CR LF.
    const char16_t nul[] = {u'a', 0, u'b', u'\r', 0};
    const char16_t nulRead[] = {u'a', 0, u'b', u'\r', u'\n', 0};
    QTest::newRow("NUL") << QString::fromUtf16(nul, 5) << QString::fromUtf16(nulRead, 6);
    QTest::newRow("many lines with LF") << manyLines(5000, QStringLiteral("\n")) << manyLines(5000);
    QTest::newRow("many lines with CR") << manyLines(5000, QStringLiteral("\r")) << manyLines(5000);
    const QString longLine = QString(100000, u'名') + QStringLiteral("\r\nx");
    QTest::newRow("a very long line") << longLine << longLine;
}

void TextBoxTest::roundTrip()
{
    QFETCH(QString, written);
    QFETCH(QString, read);

    QWidget window;
    forms::TextBox box(&window, QStringLiteral("T"), {0, 0, 1500, 1500});
    box.setText(written);
    QCOMPARE(box.Text(), read);
    QCOMPARE(box.isEmpty(), read.isEmpty());
    // What was read back survives another write unchanged.
    box.setText(box.Text());
    QCOMPARE(box.Text(), read);
}

void TextBoxTest::textChangedOnEveryChange_data()
{
    // Counts are textChanged emissions after the one from setText.
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("changes");

    QTest::newRow("each key typed") << QStringLiteral("abc") << 3;
    QTest::newRow("moving and selecting") << QStringLiteral("{Left}{S-Home}{C-End}{C-A}") << 0;
    // Backspace removes 甲, Home changes nothing, Delete removes 乙 and Return adds a break: three
    // edits.
    QTest::newRow("Backspace, Delete, Return") << QStringLiteral("{Backspace}{Home}{Delete}{Return}") << 3;
    // Undo and redo each count as a change, so x, undo and redo give 3.
    QTest::newRow("undo and redo") << QStringLiteral("x{C-Z}{C-Y}") << 3;
    // Undo right after setText finds nothing to undo, and Delete at the very end removes nothing,
    // so neither emits.
    QTest::newRow("nothing to undo or delete") << QStringLiteral("{C-Z}{C-End}{Delete}") << 0;
    QTest::newRow("copy") << QStringLiteral("{C-A}{C-C}") << 0;
}

void TextBoxTest::textChangedOnEveryChange()
{
    QFETCH(QString, script);
    QFETCH(int, changes);

    ShownBox shown;
    QSignalSpy spy(&shown.box, &forms::TextBox::textChanged);
    shown.box.setText(QStringLiteral("甲乙\r\n丙"));
    // setText emits exactly once, however many lines it sets.
    QCOMPARE(spy.count(), 1);
    shown.box.setCursorPosition({0, 1});
    playKeys(&shown.box, script);
    QCOMPARE(spy.count(), 1 + changes);
}

void TextBoxTest::pasteNormalisesLineBreaks_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("after");
    QTest::addColumn<TextPosition>("caretAfter");

    // Pasted over "中间" in "左中间右", with "上" on the line before.
    QTest::newRow("LF") << QStringLiteral("甲\n乙\n") << QStringLiteral("上\r\n左甲\r\n乙\r\n右") << TextPosition{3, 0};
    QTest::newRow("CR LF") << QStringLiteral("甲\r\n乙") << QStringLiteral("上\r\n左甲\r\n乙右") << TextPosition{2, 1};
    QTest::newRow("CR") << QStringLiteral("甲\r乙") << QStringLiteral("上\r\n左甲\r\n乙右") << TextPosition{2, 1};
    QTest::newRow("mixed, with CR CR LF")
        << QStringLiteral("1\r\r\n2\n3\r") << QStringLiteral("上\r\n左1\r\n\r\n2\r\n3\r\n右") << TextPosition{5, 0};
    QTest::newRow("no break") << QStringLiteral("\t王 五\u00A0") << QStringLiteral("上\r\n左\t王 五\u00A0右")
                              << TextPosition{1, 6};
}

void TextBoxTest::pasteNormalisesLineBreaks()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, after);
    QFETCH(TextPosition, caretAfter);

    if (!clipboardHolds(clipboard))
        QSKIP("this platform's clipboard does not hold text");
    ShownBox shown;
    const QString before = QStringLiteral("上\r\n左中间右");
    shown.box.setText(before);
    shown.box.setCursorPosition({1, 1});
    shown.box.setCursorPosition({1, 3}, true);
    playKeys(&shown.box, u"{C-V}");
    QCOMPARE(shown.box.Text(), after);
    QCOMPARE(shown.box.cursorPosition(), caretAfter);

    // One undo reverts the whole paste and brings the selection back.
    playKeys(&shown.box, u"{C-Z}");
    QCOMPARE(shown.box.Text(), before);
    QCOMPARE(shown.box.selectedText(), QStringLiteral("中间"));
}

void TextBoxTest::pasteWithForeignLineEndings_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("read");

    QTest::newRow("Linux LF") << QStringLiteral("甲\n乙\n") << QStringLiteral("甲\r\n乙\r\n");
    QTest::newRow("Windows CR LF") << QStringLiteral("甲\r\n乙") << QStringLiteral("甲\r\n乙");
    QTest::newRow("old Mac CR") << QStringLiteral("甲\r乙") << QStringLiteral("甲\r\n乙");
}

void TextBoxTest::pasteWithForeignLineEndings()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, read);

    if (!clipboardHolds(clipboard))
        QSKIP("this platform's clipboard does not hold text");
    QWidget window;
    forms::TextBox box(&window, QStringLiteral("T"), {0, 0, 1500, 1500});
    // Called directly on a box never shown, into empty text.
    box.paste();
    QCOMPARE(box.Text(), read);
}

void TextBoxTest::copyAndCut_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("after");

    // Copy writes LF-only breaks to the clipboard while the box keeps CR LF: 甲乙\r\n\r\n丙 goes out
    // as 甲乙\n\n丙.
    QTest::newRow("select all and cut") << QStringLiteral("{C-A}{C-X}") << QStringLiteral("甲乙\n\n丙") << QString();
    QTest::newRow("select all and copy") << QStringLiteral("{C-A}{C-C}") << QStringLiteral("甲乙\n\n丙")
                                         << QStringLiteral("甲乙\r\n\r\n丙");
    // From {0,1}, Shift+Down reaches {1,0} on the empty line, selecting 乙 and one break.
    QTest::newRow("cut across a line break")
        << QStringLiteral("{S-Down}{C-X}") << QStringLiteral("乙\n") << QStringLiteral("甲\r\n丙");
    QTest::newRow("Shift+Delete cuts") << QStringLiteral("{S-End}{S-Delete}") << QStringLiteral("乙")
                                       << QStringLiteral("甲\r\n\r\n丙");
    // The clipboard still holds "before", left by clipboardHolds, which shows neither key wrote to
    // it.
    QTest::newRow("without a selection, nothing")
        << QStringLiteral("{C-X}{C-C}") << QStringLiteral("before") << QStringLiteral("甲乙\r\n\r\n丙");
}

void TextBoxTest::copyAndCut()
{
    QFETCH(QString, script);
    QFETCH(QString, clipboard);
    QFETCH(QString, after);

    if (!clipboardHolds(QStringLiteral("before")))
        QSKIP("this platform's clipboard does not hold text");
    ShownBox shown;
    shown.box.setText(QStringLiteral("甲乙\r\n\r\n丙"));
    shown.box.setCursorPosition({0, 1});
    playKeys(&shown.box, script);
    QCOMPARE(QApplication::clipboard()->text(), clipboard);
    QCOMPARE(shown.box.Text(), after);
    QCOMPARE(shown.box.isEmpty(), after.isEmpty());
}

void TextBoxTest::caretKeptInView_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("atBottom");

    const QString many = manyLines(20000);
    QTest::newRow("Ctrl+End") << many << QStringLiteral("{C-End}") << true;
    QTest::newRow("Ctrl+End then Ctrl+Home") << many << QStringLiteral("{C-End}{C-Home}") << false;
    QTest::newRow("Page Down") << many << QStringLiteral("{PageDown}{PageDown}") << false;
    QTest::newRow("Page Down and back up") << many << QStringLiteral("{PageDown}{PageDown}{PageUp}{PageUp}") << false;
    QTest::newRow("typing lines") << QString() << QStringLiteral("a{Return}").repeated(12) << true;
    // Long lines wrap: their ends are further down, never to the right.
    QTest::newRow("end of a long line") << QString(600, u'名') << QStringLiteral("{C-End}") << true;
    // Ctrl+End goes to the x line; Left returns to the end of the 50000-character line, which
    // still has to be scrolled into view.
    QTest::newRow("end of a line too long to lay out whole")
        << QString(50000, u'名') + QStringLiteral("\r\nx") << QStringLiteral("{C-End}{Left}") << true;
    QTest::newRow("back to the start of a long line")
        << QString(50000, u'名') << QStringLiteral("{C-End}{C-Home}") << false;
    // End on the long line first, then Ctrl+End to the line below it.
    QTest::newRow("Ctrl+End below a long line")
        << QString(50000, u'名') + QStringLiteral("\r\nx") << QStringLiteral("{End}{C-End}") << true;
}

void TextBoxTest::caretKeptInView()
{
    QFETCH(QString, text);
    QFETCH(QString, script);
    QFETCH(bool, atBottom);

    ShownBox shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    shown.box.setText(text);
    playKeys(&shown.box, script);
    const QScrollBar *const vertical = shown.box.verticalScrollBar();
    const QScrollBar *const horizontal = shown.box.horizontalScrollBar();
    if (atBottom)
        QCOMPARE(vertical->value(), vertical->maximum());
    else
        QVERIFY(vertical->value() < vertical->maximum() || vertical->maximum() == 0);
    // Long lines wrap, so the horizontal bar stays hidden and at 0.
    QVERIFY(!horizontal->isVisible());
    QCOMPARE(horizontal->value(), 0);
    const QRect caret = shown.box.cursorRect();
    // The whole caret rectangle has to lie inside the viewport; the message gives where it was.
    QVERIFY2(shown.box.viewport()->rect().contains(caret),
             qPrintable(QStringLiteral("caret at %1,%2").arg(caret.x()).arg(caret.y())));
}

void TextBoxTest::tabMovesFocus()
{
    QWidget window;
    // The layout places both widgets in the window, so Tab has a next widget to go to.
    auto *const layout = new QVBoxLayout(&window);
    auto *const box = new forms::TextBox(&window, QStringLiteral("T"), {0, 0, 1500, 1500});
    auto *const next = new QLineEdit(&window);
    layout->addWidget(box);
    layout->addWidget(next);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    QVERIFY(box->hasFocus());

    box->setText(QStringLiteral("甲"));
    // Tab moves focus instead of inserting a tab character: the text stays 甲.
    QTest::keyClick(box, Qt::Key_Tab);
    QVERIFY(next->hasFocus());
    QCOMPARE(box->Text(), QStringLiteral("甲"));
    QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(box->hasFocus());
}

void TextBoxTest::largerFontMakesTallerLines()
{
    ShownBox shown;
    forms::TextBox &box = shown.box;
    box.setText(manyLines(100));
    const int height = box.cursorRect().height();
    const int page = box.verticalScrollBar()->pageStep();
    QFont larger = box.font();
    // Tripling the point size more than doubles the caret height; fewer lines fit a page, so the
    // page step falls and the maximum, lines minus page step, rises above 100 minus the old step.
    larger.setPointSizeF(larger.pointSizeF() * 3);
    box.setFont(larger);
    QVERIFY(box.cursorRect().height() > 2 * height);
    QVERIFY(box.verticalScrollBar()->pageStep() < page);
    QVERIFY(box.verticalScrollBar()->maximum() > 100 - page);
}

void TextBoxTest::paintsWithThePalette()
{
    ShownBox shown;
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    forms::TextBox &box = shown.box;
    QPalette colours = box.palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::blue);
    colours.setColor(QPalette::Highlight, Qt::red);
    colours.setColor(QPalette::HighlightedText, Qt::green);
    box.setPalette(colours);
    box.setText(QStringLiteral("甲乙丙\r\n丁"));

    // Counts pixels of exactly one colour in a fresh grab, so each call sees the box as it is
    // then.
    const auto count = [&box](QRgb wanted) {
        const QImage image = box.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int found = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                found += image.pixel(x, y) == wanted;
        return found;
    };
    // Text is painted blue; with nothing selected, nothing is red.
    QVERIFY(count(qRgb(0, 0, 255)) > 0);
    QCOMPARE(count(qRgb(255, 0, 0)), 0);

    box.selectAll();
    // After selectAll the highlight shows red and the selected text green.
    QVERIFY(count(qRgb(255, 0, 0)) > 0);
    QVERIFY(count(qRgb(0, 255, 0)) > 0);
}

void TextBoxTest::contextMenuTexts_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("text");

    // Action object names mapped to Qt's Chinese texts, ampersand marks included.
    QTest::newRow("undo") << QStringLiteral("edit-undo") << QStringLiteral("撤消(&U)");
    QTest::newRow("redo") << QStringLiteral("edit-redo") << QStringLiteral("重做(&R)");
    QTest::newRow("cut") << QStringLiteral("edit-cut") << QStringLiteral("剪切(&T)");
    QTest::newRow("copy") << QStringLiteral("edit-copy") << QStringLiteral("复制(&C)");
    QTest::newRow("paste") << QStringLiteral("edit-paste") << QStringLiteral("粘贴(&P)");
    QTest::newRow("delete") << QStringLiteral("edit-delete") << QStringLiteral("删除");
    QTest::newRow("select all") << QStringLiteral("select-all") << QStringLiteral("全选");
}

void TextBoxTest::contextMenuTexts()
{
    QFETCH(QString, action);
    QFETCH(QString, text);

    // scripts/setup installs them (qt6-translations-l10n), as the package depends on them.
    QVERIFY2(m_translated, "Qt's Chinese translations are not installed");
    QWidget window;
    forms::TextBox box(&window, QStringLiteral("T"), {0, 0, 1500, 1500});
    const QMenu *const menu = box.createContextMenu(&window);
    const QAction *const found = menu->findChild<QAction *>(action);
    QVERIFY(found);
    // An action text may carry its shortcut after a tab; only the part before it is compared.
    QCOMPARE(found->text().section(u'\t', 0, 0), text);
}

void TextBoxTest::contextMenuActions()
{
    ShownBox shown;
    forms::TextBox &box = shown.box;
    // Lists the enabled actions in menu order, from a menu built fresh on each call so it follows
    // the box's current state.
    const auto enabled = [&box] {
        QStringList names;
        QWidget owner;
        const QMenu *const menu = box.createContextMenu(&owner);
        for (const QAction *action : menu->actions()) {
            if (!action->isSeparator() && action->isEnabled())
                names << action->objectName();
        }
        return names;
    };
    // Triggers one action, found by object name, on a freshly built menu.
    const auto trigger = [&box](const char *name) {
        QWidget owner;
        const QMenu *const menu = box.createContextMenu(&owner);
        menu->findChild<QAction *>(QString::fromLatin1(name))->trigger();
    };
    const bool clipboard = clipboardHolds(QStringLiteral("贴"));

    // With no text, selection or history, only paste can be enabled, and only when the clipboard
    // holds 贴.
    QCOMPARE(enabled(), clipboard ? QStringList{"edit-paste"} : QStringList{});
    box.setText(QStringLiteral("甲\r\n乙"));
    QCOMPARE(enabled(), clipboard ? (QStringList{"edit-paste", "select-all"}) : QStringList{"select-all"});

    trigger("select-all");
    QCOMPARE(box.selectedText(), QStringLiteral("甲\r\n乙"));
    QVERIFY(enabled().contains(QStringLiteral("edit-cut")));
    QVERIFY(enabled().contains(QStringLiteral("edit-copy")));
    trigger("edit-delete");
    QVERIFY(box.isEmpty());
    // After the deletion, undo is enabled and comes first in menu order.
    QCOMPARE(enabled().first(), QStringLiteral("edit-undo"));
    trigger("edit-undo");
    QCOMPARE(box.Text(), QStringLiteral("甲\r\n乙"));
    // Redo repeats the deletion, emptying the box again.
    trigger("edit-redo");
    QVERIFY(box.isEmpty());
    if (clipboard) {
        // Pastes 贴, left on the clipboard by clipboardHolds.
        trigger("edit-paste");
        QCOMPARE(box.Text(), QStringLiteral("贴"));
    }
}

QTEST_MAIN(TextBoxTest)
#include "text_box_test.moc"
