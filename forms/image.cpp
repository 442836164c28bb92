/*
 * Shows a pixmap top-left aligned and unscaled within its twips rectangle, and raises Click on a
 * left-button release.
 */
#include "image.h"

#include <QMouseEvent>

namespace forms {

Image::Image(QWidget *parent, const QString &name, const QPixmap &picture, const TwipsRect &rect)
    : QLabel(parent),
      Extent(*this, rect)
{
    setObjectName(name);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setScaledContents(false);
    setPixmap(picture);
}

void Image::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // Only a release inside the image counts, so dragging off it before letting go gives no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

} // namespace forms
