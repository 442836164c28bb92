#pragma once

// Hands a web address to the desktop's default handler. Whatever happens
// (no browser, no network) nothing is reported: the caller carries on. A
// test intercepts the call instead of starting a browser.

#include <QUrl>

#include <vector>

namespace forms {

void openUrl(const QUrl &url);

class UrlInterception
{
public:
    UrlInterception();
    ~UrlInterception();
    UrlInterception(const UrlInterception &) = delete;
    UrlInterception &operator=(const UrlInterception &) = delete;

    [[nodiscard]] const std::vector<QUrl> &urls() const { return m_urls; }
    void clear() { m_urls.clear(); }

private:
    friend void openUrl(const QUrl &);
    std::vector<QUrl> m_urls;
    UrlInterception *m_previous = nullptr;
};

} // namespace forms
