#pragma once
// TPictureCanvas: a picture control that the controls above it can hand their
// drawing to. Such a control paints every pixel of its area itself: what the
// canvas and the controls beneath it show there, with its own picture on top,
// composed with plain row copies straight into the window's buffer. It is thus
// opaque to the window system, which repaints a changed meter or graph alone,
// instead of the background under it first and then the control blended over
// it through a painter of its own.
//
// The window's background is the canvas of every skin control, and every
// widget above it in the window is such a control: the canvas draws what
// they show, and knows of nothing else there.
#include <QImage>
#include <QPointer>

#include <vector>

#include "skinning/picture_control.h"

namespace kesto {

class TPictureCanvas : public TPictureControl {
 public:
  explicit TPictureCanvas(QWidget* parent = nullptr);

  // The controls drawn on this canvas, bottom first: the order they were
  // handed to it, which is the order the skin lists them and Qt stacks them.
  void Adopt(TPictureControl* control);
  void Release(TPictureControl* control);

  // `control`'s picture changed: it and every control above it that overlaps
  // it (which shows its pixels beneath its own) are painted again, once the
  // refresh is over.
  void PictureChanged(const TPictureControl& control);

  // While a hold is on, the changes wait; when the last hold ends they are
  // shown at once, in one go, instead of once the event loop comes round.
  // The refresh cycle holds the changes of its drawing steps so.
  void HoldPresent() { ++holds_; }
  void ReleasePresent();
  class Hold {
   public:
    explicit Hold(TPictureCanvas* canvas) : canvas_(canvas) {
      if (canvas_) canvas_->HoldPresent();
    }
    ~Hold() {
      if (canvas_) canvas_->ReleasePresent();
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    QPointer<TPictureCanvas> canvas_;  // a step may have replaced the skin
  };

  // Whether the canvas can show `control` moved or resized away from `old`
  // (in the parent's coordinates) by itself: a shown control drawn on it.
  bool ShowsPlaceChange(const TPictureControl& control, const QRect& old) const;
  // `area` (in the parent's coordinates), which a control on this canvas has
  // left without the window repainting it, is to be shown afresh.
  void Uncovered(const QRect& area);

  // Paints `region` of `control` (in the control's coordinates) straight
  // into `buffer`, where the control's point p is the pixel p + shift.
  void PaintControl(const TPictureControl& control, QImage& buffer, QPoint shift, const QRegion& region) const;
  // The same through `painter`, which paints on the control: for a grab into
  // a pixmap or a scaled screen.
  void PaintControl(const TPictureControl& control, QPainter& painter, const QRegion& region) const;
  // `device` when the canvas may write into it itself: a plain picture of
  // opaque pixels, one pixel a point; otherwise nullptr.
  static QImage* WritableImage(QPaintDevice* device);

 protected:
  // The controls on a canvas show its picture beneath theirs: when it
  // changes or moves, they are painted again too.
  void Repaint() override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void RepaintControls();
  // Whether a control above the one at `at` overlaps it; those that do are
  // asked to paint again.
  bool Overlapped(std::vector<TPictureControl*>::const_iterator at) const;
  void QueuePresent();
  void PresentPending();
  // Paints `due` (controls nothing overlaps) and the `uncovered` areas
  // straight into their window's buffer and shows the result at once, in one
  // go, without the window's painting of its controls (which costs far more
  // than the copying itself); false when the window's painting must do it.
  bool Present(const std::vector<TPictureControl*>& due, const std::vector<QRect>& uncovered) const;

  // Draws `area` (in the parent's coordinates) into `target`, where a point p
  // of the parent is the pixel p + shift: the own picture, then the shown
  // controls before `end`, bottom to top.
  void Compose(QImage& target, const QRect& area, QPoint shift,
               std::vector<TPictureControl*>::const_iterator end) const;

  // A part of the window a showing draws: in the parent's coordinates, with
  // the end of the controls drawn there.
  struct Part {
    QRect area;
    std::vector<TPictureControl*>::const_iterator end;
  };

  std::vector<TPictureControl*> controls_;
  std::vector<TPictureControl*> pending_;   // changed, to be shown together
  std::vector<TPictureControl*> spareDue_;  // the memory of the last list shown, for the next
  mutable std::vector<Part> parts_;         // the parts of the showing under way, kept for its memory
  std::vector<QRect> uncovered_;            // left by a control, to be shown with them
  bool presentQueued_ = false;
  int holds_ = 0;
};

}  // namespace kesto
