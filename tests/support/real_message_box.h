#pragma once

// A real message box, shown and answered: while the box's modal loop runs,
// a timer finds it, notes what it shows and presses its OK button, so that a
// test checks the box the program really shows and never waits on it.

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

namespace test_support {

struct ShownBox
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QPointer<QWidget> owner;
    Qt::WindowModality modality = Qt::NonModal;
    bool activeModal = false; // the top of the modal stack: input elsewhere is blocked
    QMessageBox::StandardButtons buttons;
};

// Runs `show`, which is to show one message box and return when it is
// answered: what the box showed, or nothing when no box came up. A box still
// open at `deadline` is closed unanswered, so the test goes on to fail.
// `whileShown`, if given, runs once while the box is up, before the answer.
[[nodiscard]] inline std::optional<ShownBox> answerRealBox(const std::function<void()> &show,
                                                           std::chrono::milliseconds deadline = std::chrono::seconds(5),
                                                           const std::function<void(QMessageBox &)> &whileShown = {})
{
    std::optional<ShownBox> shown;
    const QDeadlineTimer giveUp(deadline);
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, &watch, [&shown, &giveUp, &whileShown] {
        QMessageBox *box = nullptr;
        for (QWidget *const window : QApplication::topLevelWidgets()) {
            if (auto *const found = qobject_cast<QMessageBox *>(window); found && found->isVisible())
                box = found;
        }
        if (!box)
            return;
        if (giveUp.hasExpired()) {
            box->close();
            return;
        }
        if (shown)
            return;
        shown = ShownBox{box->icon(),           box->windowTitle(),    box->text(),
                         box->parentWidget(),   box->windowModality(), QApplication::activeModalWidget() == box,
                         box->standardButtons()};
        if (whileShown)
            whileShown(*box);
        if (QAbstractButton *const ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->close();
    });
    watch.start();
    show();
    return shown;
}

} // namespace test_support
