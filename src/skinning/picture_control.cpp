#include "skinning/picture_control.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <utility>

#include "skinning/picture_canvas.h"

namespace kesto {

TPictureControl::TPictureControl(QWidget* parent) : QWidget(parent) {
  // Nothing is painted outside the picture: the parent shows through there.
  setAttribute(Qt::WA_NoSystemBackground);
}

TPictureControl::~TPictureControl() {
  if (canvas_) canvas_->Release(this);
}

void TPictureControl::SetCanvas(TPictureCanvas* canvas) {
  if (canvas_ == canvas) return;
  if (canvas_) canvas_->Release(this);
  canvas_ = canvas;
  if (canvas_) canvas_->Adopt(this);
  UpdateOpaque();
  update();
}

void TPictureControl::SetPlace(const QRect& place) {
  const QRect old = geometry();
  if (place == old) return;
  QWidget* parent = parentWidget();
  if (!canvas_ || parent == nullptr || !canvas_->ShowsPlaceChange(*this, old)) {
    setGeometry(place);
    return;
  }
  // With updates off in the parent and here, the window marks neither place
  // for repainting; the move and resize events still come, and ask the canvas
  // to show this control at its new place.
  const bool parentWasOff = parent->testAttribute(Qt::WA_UpdatesDisabled);
  const bool wasOff = testAttribute(Qt::WA_UpdatesDisabled);
  parent->setAttribute(Qt::WA_UpdatesDisabled, true);
  setAttribute(Qt::WA_UpdatesDisabled, true);
  setGeometry(place);
  setAttribute(Qt::WA_UpdatesDisabled, wasOff);
  parent->setAttribute(Qt::WA_UpdatesDisabled, parentWasOff);
  canvas_->Uncovered(old);
}

void TPictureControl::Repaint() {
  scroll_.reset();
  if (!canvas_) {
    update();
  } else if (!isHidden()) {
    canvas_->PictureChanged(*this);
  }
}

void TPictureControl::SetPicture(const QImage& picture) {
  picture_ = picture.isNull() || picture.format() == QImage::Format_RGB32
                 ? picture
                 : picture.convertToFormat(QImage::Format_RGB32);
  keyedStale_ = true;
  UpdateOpaque();
  Repaint();
}

void TPictureControl::SetScrolledPicture(const QImage& picture, int shift, int fresh) {
  const std::optional<Scroll> before = scroll_;
  const bool sameSize = picture.size() == picture_.size();
  SetPicture(picture);
  // Scrolled further than the picture is wide, every pixel is new.
  if (!before || !sameSize || shift < 0 || fresh < 0 || shift >= picture.width() - before->shift) return;
  scroll_ = Scroll{before->shift + shift, std::max(before->fresh + shift, fresh)};
}

std::optional<TPictureControl::Scroll> TPictureControl::TakeScroll() { return std::exchange(scroll_, Scroll{}); }

void TPictureControl::SetTransparent(bool on) {
  if (transparent_ == on) return;
  transparent_ = on;
  keyedStale_ = true;
  UpdateOpaque();
  Repaint();
}

bool TPictureControl::PaintsEveryPixel() const {
  // A picture without a see-through colour that covers the whole control
  // hides whatever lies beneath it, so the window need not paint that first:
  // a graph's step then repaints the graph alone. A control drawn on a
  // canvas paints what the canvas shows beneath its picture too.
  if (canvas_) return true;
  return !transparent_ && !picture_.isNull() && picture_.width() >= width() && picture_.height() >= height();
}

void TPictureControl::UpdateOpaque() {
  const bool opaque = PaintsEveryPixel();
  if (testAttribute(Qt::WA_OpaquePaintEvent) != opaque) setAttribute(Qt::WA_OpaquePaintEvent, opaque);
}

// The window repaints what a control uncovers, but takes an opaque control
// for one whose pixels are its own: it moves one by copying its pixels along,
// and does not repaint the opaque controls above one that appears. A control
// on a canvas shows what lies beneath it, so it is painted afresh where it now
// lies, and so is every control above it there.
void TPictureControl::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (canvas_) Repaint();
}

void TPictureControl::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  UpdateOpaque();
  if (canvas_) Repaint();
}

void TPictureControl::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (canvas_) Repaint();
}

void TPictureControl::SetTransparentColor(TColor color) {
  if (transparentColor_ == color) return;
  transparentColor_ = color;
  keyedStale_ = true;
  Repaint();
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

void TPictureControl::paintEvent(QPaintEvent* event) {
  // Painted in part, the window no longer shows one picture scrolled.
  if (scroll_ && scroll_->shift != 0) scroll_.reset();
  if (canvas_) {
    // While the window repaints, this control paints into the window's
    // buffer, shifted to its place there. Written straight into it, the
    // pixels need no painter, which costs more to set up than they to copy.
    QPoint offset;
    if (QImage* buffer = TPictureCanvas::WritableImage(redirected(&offset))) {
      canvas_->PaintControl(*this, *buffer, -offset, event->region());
    } else {
      QPainter painter(this);
      canvas_->PaintControl(*this, painter, event->region());
    }
    return;
  }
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
