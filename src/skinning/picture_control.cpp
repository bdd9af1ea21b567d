#include "skinning/picture_control.h"

#include <QMouseEvent>
#include <QPainter>

namespace kesto {

TPictureControl::TPictureControl(QWidget* parent) : QWidget(parent) {
  // Nothing is painted outside the picture: the parent shows through there.
  setAttribute(Qt::WA_NoSystemBackground);
}

void TPictureControl::SetPicture(const QImage& picture) {
  picture_ = picture.isNull() || picture.format() == QImage::Format_RGB32
                 ? picture
                 : picture.convertToFormat(QImage::Format_RGB32);
  keyedStale_ = true;
  update();
}

void TPictureControl::SetTransparent(bool on) {
  if (transparent_ == on) return;
  transparent_ = on;
  keyedStale_ = true;
  update();
}

void TPictureControl::SetTransparentColor(TColor color) {
  if (transparentColor_ == color) return;
  transparentColor_ = color;
  keyedStale_ = true;
  update();
}

const QImage& TPictureControl::Shown() {
  if (!transparent_ || picture_.isNull()) return picture_;
  if (keyedStale_) {
    // Alpha is either 0 or 255, so drawing this over the parent is exact.
    keyed_ = QImage(picture_.size(), QImage::Format_ARGB32);
    const QRgb key = ToQRgb(transparentColor_) & 0x00FFFFFFu;
    for (int y = 0; y < picture_.height(); ++y) {
      const QRgb* from = reinterpret_cast<const QRgb*>(picture_.constScanLine(y));
      QRgb* to = reinterpret_cast<QRgb*>(keyed_.scanLine(y));
      for (int x = 0; x < picture_.width(); ++x) {
        const QRgb rgb = from[x] & 0x00FFFFFFu;
        to[x] = rgb == key ? 0u : (rgb | 0xFF000000u);
      }
    }
    keyedStale_ = false;
  }
  return keyed_;
}

void TPictureControl::paintEvent(QPaintEvent* /*event*/) {
  const QImage& shown = Shown();
  if (shown.isNull()) return;
  QPainter painter(this);
  painter.drawImage(0, 0, shown);
}

void TPictureControl::mousePressEvent(QMouseEvent* event) {
  if (!OnMouseDown) {
    event->ignore();
    return;
  }
  OnMouseDown(*this, *event);
}

void TPictureControl::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!OnDblClick) {
    event->ignore();
    return;
  }
  OnDblClick(*this);
}

}  // namespace kesto
