#pragma once
// A child control that shows a picture at its top-left corner, optionally with
// one colour left out so the window behind shows through there. Meters,
// buttons, graphs, gauges and the window background all show themselves this
// way, so grabbing the window renders exactly their pixels. A control drawn on
// a canvas (the window's background) paints what lies beneath it too, with its
// own picture composed over it.
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

#include "gfx/color.h"

namespace kesto {

class TPictureCanvas;

class TPictureControl : public QWidget {
 public:
  using MouseHandler = std::function<void(TPictureControl& sender, QMouseEvent& event)>;
  using Notify = std::function<void(TPictureControl& sender)>;

  explicit TPictureControl(QWidget* parent = nullptr);
  ~TPictureControl() override;
  TPictureControl(const TPictureControl&) = delete;
  TPictureControl& operator=(const TPictureControl&) = delete;

  // Shows `picture` (converted to RGB32); a null picture shows nothing.
  void SetPicture(const QImage& picture);
  const QImage& Picture() const { return picture_; }
  // Shows `picture`: the one shown before, moved `shift` pixels to the left,
  // with new pixels in its `fresh` rightmost columns only. On a canvas the
  // window system then moves the pixels it already has, and is sent only the
  // new ones.
  void SetScrolledPicture(const QImage& picture, int shift, int fresh);

  // How the picture changed since the canvas last showed this control: its
  // pixels moved `shift` to the left, new ones in the `fresh` rightmost
  // columns. Taken by the canvas as it shows the control; none when the
  // picture changed otherwise.
  struct Scroll {
    int shift = 0;
    int fresh = 0;
  };
  std::optional<Scroll> TakeScroll();

  bool Transparent() const { return transparent_; }
  void SetTransparent(bool on);
  TColor TransparentColor() const { return transparentColor_; }
  void SetTransparentColor(TColor color);

  // From now on this control is drawn on `canvas` (a sibling beneath it, or
  // nullptr for none): it paints what the canvas shows there with its own
  // picture on top.
  void SetCanvas(TPictureCanvas* canvas);

  // Moves and resizes this control to `place` (in the parent's coordinates).
  // On a canvas, the canvas shows the change itself with the next refresh's
  // other changes; the window's own repaint of both places would cost many
  // times the copying.
  void SetPlace(const QRect& place);

  // General-purpose integer; skin widgets keep their data source code here.
  std::int32_t Tag = 0;

  // Unassigned handlers let the event go on to the parent window, which is
  // where dragging, the show/hide double-click and the pop-up menu live.
  MouseHandler OnMouseDown;
  Notify OnDblClick;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

  // What this control shows has changed.
  virtual void Repaint();

 private:
  // Whether this control paints every pixel of its area, so that nothing
  // beneath it need be painted first.
  bool PaintsEveryPixel() const;
  const QImage& Shown();
  // Tells the window system whether this control paints every pixel itself.
  void UpdateOpaque();

  QImage picture_;
  QImage keyed_;  // the picture with the key colour made fully transparent
  bool keyedStale_ = true;
  bool transparent_ = false;
  TColor transparentColor_ = clFuchsia;
  QPointer<TPictureCanvas> canvas_;
  // None until the canvas has shown this control, and after any change but
  // a scroll.
  std::optional<Scroll> scroll_;
};

}  // namespace kesto
