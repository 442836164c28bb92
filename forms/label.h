#pragma once

// A label: a caption in plain text (never interpreted as markup), that can
// size itself to its caption while keeping its Left and Top, and reports a
// click, a double-click and each change of its caption.

#include "extent.h"

#include <QLabel>

namespace forms {

class Label : public QLabel, public Extent
{
    Q_OBJECT

public:
    enum class AutoSize { Off, On };

    Label(QWidget *parent, const QString &name, const QString &caption, const TwipsRect &rect, AutoSize autoSize);

    // Exactly as set; the label shows no more than its first few thousand units.
    [[nodiscard]] QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);

signals:
    void Click();
    void doubleClicked();
    // The caption became a different text.
    void captionChanged();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fitCaption();

    AutoSize m_autoSize;
    QString m_caption;
};

} // namespace forms
