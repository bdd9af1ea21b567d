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
  UpdateOpaque();
  update();
}

void TPictureControl::SetTransparent(bool on) {
  if (transparent_ == on) return;
  transparent_ = on;
  keyedStale_ = true;
  UpdateOpaque();
  update();
}

void TPictureControl::UpdateOpaque() {
  // A picture without a see-through colour that covers the whole control
  // hides whatever lies beneath it, so the window need not paint that first:
  // a graph's step then repaints the graph alone.
  const bool opaque = !transparent_ && !picture_.isNull() && picture_.width() >= width() &&
                      picture_.height() >= height();
  if (testAttribute(Qt::WA_OpaquePaintEvent) != opaque) setAttribute(Qt::WA_OpaquePaintEvent, opaque);
}

void TPictureControl::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  UpdateOpaque();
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
    // Alpha is either 0 or 255, so drawing this over the parent is exact;
    // premultiplied, it is the format the painter blends without converting.
    keyed_ = QImage(picture_.size(), QImage::Format_ARGB32_Premultiplied);
    const QRgb key = ToQRgb(transparentColor_) & 0x00FFFFFFu;
    const int w = picture_.width(), h = picture_.height();
    const uchar* fromBits = picture_.constBits();
    uchar* toBits = keyed_.bits();
    const qsizetype fromStride = picture_.bytesPerLine(), toStride = keyed_.bytesPerLine();
    for (int y = 0; y < h; ++y) {
      const QRgb* from = reinterpret_cast<const QRgb*>(fromBits + y * fromStride);
      QRgb* to = reinterpret_cast<QRgb*>(toBits + y * toStride);
      for (int x = 0; x < w; ++x) {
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
