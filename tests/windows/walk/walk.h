#pragma once

// A seeded random walk of user actions across the program's windows, with
// the program's rules checked after every action against a model of each
// window: the main window, the draw window, its stage and the About window.
// The walk holds what they share: its random numbers, the log of actions,
// the window in front, the message boxes and links it expects, and the
// keyboard, whose keys go to whichever window is in front.

#include "about_model.h"
#include "draw_model.h"
#include "main_model.h"
#include "stage_model.h"

#include "forms/message_box.h"
#include "forms/url_opener.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <vector>

class QWidget;

namespace walk {

// An action and how often the walk picks it among its neighbours.
struct Action
{
    int weight;
    std::function<void()> run;
};

class Walk
{
public:
    Walk(std::uint64_t seed, forms::UrlInterception &urls);

    // Runs `actions` actions; stops at the first broken rule.
    void run(int actions);

    // The walk's own numbers.
    std::uint64_t below(std::uint64_t n) { return m_rng() % n; }
    bool chance(int percent) { return below(100) < std::uint64_t(percent); }
    // 64 random bits.
    std::uint64_t bits() { return m_rng(); }
    const QString &anyName();
    // Entries with repeats and blank lines, each break CR LF, CR or LF.
    QString randomList(int maxEntries);
    QString randomBreak();

    void log(const QString &what) { m_log.push_back(QStringLiteral("#%1 %2").arg(m_step).arg(what)); }
    void expectBox(const forms::MessageBoxCall &call);
    // How the next message boxes are answered.
    void answerBoxesWith(forms::MsgBoxResult answer) { m_boxes.answerWith(answer); }
    void expectUrl(const QUrl &url) { m_expectedUrls.push_back(url); }
    // The window the user brought forward last.
    void setFront(QWidget *window) { m_front = window; }

    MainModel &main() { return m_main; }
    DrawModel &draw() { return m_draw; }
    StageModel &stage() { return m_stage; }
    AboutModel &about() { return m_about; }

    // A key to the focused control of the window in front.
    void pressKey();

private:
    // The window the user last brought forward, still loaded.
    QWidget *front();
    void failed();
    void paintOpenWindows();
    void checkBoxesAndUrls();

    const std::uint64_t m_seed;
    std::mt19937_64 m_rng;
    // The all-drawn notice comes with the timer already stopped.
    forms::Interception m_boxes;
    forms::UrlInterception &m_urls;
    std::deque<QString> m_log;
    int m_step = 0;
    QPointer<QWidget> m_front;
    std::vector<forms::MessageBoxCall> m_expectedBoxes;
    std::vector<QUrl> m_expectedUrls;

    MainModel m_main{*this};
    DrawModel m_draw{*this};
    StageModel m_stage{*this};
    AboutModel m_about{*this};

    // What the walk got to, reported at the end.
    int m_notices = 0;
    int m_keys = 0;
};

} // namespace walk
