#include "url_opener.h"

#include <QDesktopServices>

namespace forms {

namespace {
// The innermost live UrlInterception; a test seam, never set by the program.
UrlInterception *g_interception = nullptr;
} // namespace

UrlInterception::UrlInterception()
    : m_previous(g_interception)
{
    g_interception = this;
}

UrlInterception::~UrlInterception()
{
    g_interception = m_previous;
}

void openUrl(const QUrl &url)
{
    if (g_interception) {
        g_interception->m_urls.push_back(url);
        return;
    }
    // The outcome is deliberately ignored: a missing browser is not the
    // About window's business.
    (void)QDesktopServices::openUrl(url);
}

} // namespace forms
