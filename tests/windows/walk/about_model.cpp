/*
 * Models the About window (Form3) for the walk: whether it is open, and the actions that change
 * that. Each action first looks for the loaded window, and when there is none it clicks the main
 * window's About label instead. A link click brings the window forward and expects one of two
 * sites, a picture click or the close box marks it closed, and check compares the live window with
 * the model.
 */
#include "about_model.h"

#include "walk.h"

#include "tests/support/controls.h"
#include "windows/form3.h"
#include "windows/instances.h"

#include <QTest>
#include <QUrl>

namespace walk {

namespace {

// Label1 must open the first site and Label2 the second.
const QUrl kAuthorSite{QStringLiteral("https://velmora.example/")};
const QUrl kCommunitySite{QStringLiteral("https://zevrin.example/")};

} // namespace

void AboutModel::opened()
{
    m_open = true;
    m_walk.setFront(instances::loadedForm3());
}

void AboutModel::link()
{
    Form3 *const about = instances::loadedForm3();
    if (!about)
        return m_walk.main().aboutLabel();
    m_walk.setFront(about);
    // Each link is picked half the time.
    const bool author = m_walk.chance(50);
    m_walk.log(QStringLiteral("About: %1 link").arg(author ? QStringLiteral("author") : QStringLiteral("community")));
    test_support::click(*about, author ? "Label1" : "Label2");
    m_walk.expectUrl(author ? kAuthorSite : kCommunitySite);
}

void AboutModel::picture()
{
    Form3 *const about = instances::loadedForm3();
    if (!about)
        return m_walk.main().aboutLabel();
    m_walk.log(QStringLiteral("About: picture"));
    test_support::click(*about, "Image1");
    // Clicking the picture closes the window, so the model now expects no loaded Form3.
    m_open = false;
}

void AboutModel::close()
{
    Form3 *const about = instances::loadedForm3();
    if (!about)
        return m_walk.main().aboutLabel();
    m_walk.log(QStringLiteral("About: close box"));
    QVERIFY(about->close());
    m_open = false;
}

void AboutModel::check()
{
    const Form3 *const about = instances::loadedForm3();
    // Open in the model exactly when a Form3 is loaded, and then it must be visible.
    QCOMPARE(about != nullptr, m_open);
    if (about)
        QVERIFY(about->isVisible());
}

} // namespace walk
