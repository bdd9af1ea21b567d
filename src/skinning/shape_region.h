#pragma once
// The window shape cut out of a picture: every horizontal run of pixels that
// differ from the key colour is part of the shape. Identical neighbouring rows
// are merged into bands and the region is built in one pass.
#include <QImage>
#include <QPoint>
#include <QRegion>

#include <cstdint>
#include <vector>

#include "gfx/color.h"

namespace kesto {

// X silently drops a window shape of more than this many rectangles, and the
// window vanishes. A larger shape is simplified until it fits.
constexpr int kMaxShapeRects = 32765;

// One run of row y: columns [left, right).
struct TShapeRun {
  std::int32_t y;
  std::int32_t left;
  std::int32_t right;
  bool operator==(const TShapeRun&) const = default;
};

// The runs of a width x height area showing `picture` at its top-left corner.
// Pixels outside the picture count as solid. A run made of column 0 alone is
// left out, as the window system's own scan leaves it out (so a picture one
// pixel wide gives no shape at all).
std::vector<TShapeRun> ShapeRuns(const QImage& picture, int width, int height, TColor key);

struct TShapeRegion {
  QRegion region;
  int rects = 0;            // rectangles in the region
  int exactRects = 0;       // rectangles the exact shape needed
  bool simplified = false;  // the exact shape had too many rectangles
};

// The region of ShapeRuns, moved by `offset`. Above `maxRects` rectangles,
// rows are merged in ever larger groups (each group takes the union of its
// rows), so the shape grows a little but never disappears.
TShapeRegion BuildShapeRegion(const QImage& picture, int width, int height, TColor key, QPoint offset = {},
                              int maxRects = kMaxShapeRects);

}  // namespace kesto
