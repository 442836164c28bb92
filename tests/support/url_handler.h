#pragma once

// Stands in for the desktop's browser for one scheme while it lives:
// QDesktopServices::openUrl hands it every address of that scheme, so a
// test follows the program's real way of opening a link up to the desktop.
// A test that uses it lists this header among its sources, for moc.

#include <QDesktopServices>
#include <QObject>
#include <QString>
#include <QUrl>

#include <vector>

namespace test_support {

class UrlHandler : public QObject
{
    Q_OBJECT

public:
    explicit UrlHandler(const QString &scheme)
        : m_scheme(scheme)
    {
        QDesktopServices::setUrlHandler(m_scheme, this, "open");
    }
    ~UrlHandler() override { QDesktopServices::unsetUrlHandler(m_scheme); }
    UrlHandler(const UrlHandler &) = delete;
    UrlHandler &operator=(const UrlHandler &) = delete;

    [[nodiscard]] const std::vector<QUrl> &urls() const { return m_urls; }
    void clear() { m_urls.clear(); }

public slots:
    void open(const QUrl &url) { m_urls.push_back(url); }

private:
    QString m_scheme;
    std::vector<QUrl> m_urls;
};

} // namespace test_support
