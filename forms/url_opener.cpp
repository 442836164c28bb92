#include "url_opener.h"

#include <QDesktopServices>

namespace forms {

namespace {
// The innermost live UrlInterception; a test seam, never set by the program.
UrlInterception *g_urlInterception = nullptr;
} // namespace

UrlInterception::UrlInterception()
    : m_previous(g_urlInterception)
{
    g_urlInterception = this;
}

UrlInterception::~UrlInterception()
{
    g_urlInterception = m_previous;
}

void openUrl(const QUrl &url)
{
    if (g_urlInterception) {
        g_urlInterception->m_urls.push_back(url);
        return;
    }
    // The outcome is deliberately ignored: a missing browser is not the
    // About window's business.
    (void)QDesktopServices::openUrl(url);
}

} // namespace forms
