#include "controls/ImageControl.h"

#include "core/pictures/ScaledToSize.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

namespace tavo {

ImageControl::ImageControl(QWidget* parent)
    : QWidget(parent)
{
    // No background of its own: around and under the picture the parent
    // shows through.
    setAutoFillBackground(false);
}

void ImageControl::SetPicture(QImage picture)
{
    picture_ = std::move(picture);
    scaled_ = QImage();
    scaleFailedAt_ = QSize();
    // An empty picture leaves the size alone, as it gives no size to take.
    if (autoSize_ && !picture_.isNull())
        resize(picture_.size());
    updateGeometry();
    update();
}

void ImageControl::SetAutoSize(bool on)
{
    autoSize_ = on;
    if (on)
        fitted_ = false;
    if (autoSize_ && !picture_.isNull())
        resize(picture_.size());
}

void ImageControl::SetStretch(bool on)
{
    if (!on)
        fitted_ = false;
    if (stretch_ == on)
        return;
    stretch_ = on;
    update();
}

void ImageControl::SetCenter(bool on)
{
    if (center_ == on)
        return;
    center_ = on;
    update();
}

QSize ImageControl::sizeHint() const
{
    return picture_.size();
}

void ImageControl::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    QPainter painter(this);
    if (stretch_) {
        const QImage& scaled = Scaled();
        if (!scaled.isNull()) {
            painter.drawImage(QPoint(0, 0), scaled);
        } else {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(rect(), picture_);
        }
        return;
    }
    QPoint origin(0, 0);
    // A picture larger than the control is centred too, so it is cut off
    // evenly on both sides.
    if (center_)
        origin = QPoint((width() - picture_.width()) / 2, (height() - picture_.height()) / 2);
    painter.drawImage(origin, picture_);
}

void ImageControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The scaled picture of the old size is no use any more; drop its memory.
    scaled_ = QImage();
}

const QImage& ImageControl::Scaled()
{
    if (picture_.isNull() || size().isEmpty()) {
        scaled_ = QImage();
        return scaled_;
    }
    // Keyed by the size drawn at: one scaling per fit, none per paint.
    if ((scaled_.isNull() || scaled_.size() != size()) && scaleFailedAt_ != size()) {
        scaled_ = ScaledToSize(picture_, size());
        scaleFailedAt_ = scaled_.isNull() ? size() : QSize();
    }
    return scaled_;
}

} // namespace tavo
