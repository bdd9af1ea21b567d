#include "skinning/form_rgn.h"

#include <cstdio>

namespace kesto {

TFormRgn::TFormRgn(QWidget* parent) : TPictureCanvas(parent) {
  // The background is drawn whole; its key colour is cut away by the shape.
  SetTransparent(false);
  SetTransparentColor(clFuchsia);
}

void TFormRgn::BuildRegion() {
  // The shape is in window coordinates; the control normally sits at (0, 0).
  const QPoint offset = isWindow() ? QPoint() : mapTo(window(), QPoint());
  lastBuild_ = BuildShapeRegion(Picture(), width(), height(), TransparentColor(), offset);
  if (lastBuild_.simplified) {
    const std::string message = "kestomon: the window shape needs " + std::to_string(lastBuild_.exactRects) +
                                " rectangles, more than the window system shows; simplified to " +
                                std::to_string(lastBuild_.rects);
    if (OnWarning) {
      OnWarning(message);
    } else {
      std::fprintf(stderr, "%s\n", message.c_str());
    }
  }
  region_ = lastBuild_.region;
}

void TFormRgn::ApplyRegion() {
  if (!region_) return;
  window()->setMask(*region_);
}

}  // namespace kesto
