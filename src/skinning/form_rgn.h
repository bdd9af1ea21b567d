#pragma once
// TFormRgn: the window's background picture, filling the window, and the
// window shape cut out of it: every pixel of the transparent colour is
// removed, so the desktop shows through there and clicks fall through. It is
// the canvas the skin's controls are drawn on.
#include <QRegion>

#include <functional>
#include <optional>
#include <string>

#include "skinning/picture_canvas.h"
#include "skinning/shape_region.h"

namespace kesto {

class TFormRgn : public TPictureCanvas {
 public:
  explicit TFormRgn(QWidget* parent = nullptr);

  // Computes the shape from the picture and the transparent colour (pixels
  // of the control outside the picture count as solid) and makes it the
  // current region.
  void BuildRegion();
  // Gives the window the current region as its mask; nothing before the
  // first BuildRegion.
  void ApplyRegion();

  const std::optional<QRegion>& Region() const { return region_; }
  const TShapeRegion& LastBuild() const { return lastBuild_; }

  // Where the notice of a simplified shape goes; stderr when unassigned.
  std::function<void(const std::string& message)> OnWarning;

 private:
  std::optional<QRegion> region_;
  TShapeRegion lastBuild_;
};

}  // namespace kesto
