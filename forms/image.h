#pragma once

// A picture shown at its own size, never stretched, that reports a click.

#include "extent.h"

#include <QLabel>

namespace forms {

class Image : public QLabel, public Extent
{
    Q_OBJECT

public:
    Image(QWidget *parent, const QString &name, const QPixmap &picture, const TwipsRect &rect);

signals:
    void Click();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace forms
