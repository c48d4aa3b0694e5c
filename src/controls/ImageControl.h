#pragma once

#include <QImage>
#include <QWidget>

namespace tavo {

// The image control: holds a picture and draws it.
// - AutoSize: the control takes the picture's size whenever a picture is set.
// - Stretch: the picture is drawn scaled to the control's whole size (not kept
//   in proportion; whoever sizes the control keeps the proportion), smoothly.
// - Center: an unstretched picture smaller than the control is centred in it.
// - Fitted: the control is sized to show its whole picture in its view, so a
//   view that changes its size fits it again (whoever sizes it sets this;
//   turning AutoSize on or Stretch off ends it).
// The scaled picture is cached for the control's current size, so a repaint
// costs no new scaling. A size whose scaled picture there is no memory for is
// drawn by the painter from the picture itself, scaling only what it paints.
class ImageControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool autoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(bool stretch READ Stretch WRITE SetStretch)
    Q_PROPERTY(bool center READ Center WRITE SetCenter)

public:
    explicit ImageControl(QWidget* parent = nullptr);

    const QImage& Picture() const { return picture_; }
    void SetPicture(QImage picture);

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool on);
    bool Center() const { return center_; }
    void SetCenter(bool on);
    bool Fitted() const { return fitted_; }
    void SetFitted(bool on) { fitted_ = on; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    const QImage& Scaled();

    QImage picture_;
    QImage scaled_;
    // The size no scaled picture could be made for: not tried again at every paint.
    QSize scaleFailedAt_;
    bool autoSize_ = false;
    bool stretch_ = false;
    bool center_ = false;
    bool fitted_ = false;
};

} // namespace tavo
