#pragma once
// Pixel-exact drawing on QImage::Format_RGB32 pictures, with the rules of the
// platform's classic drawing layer rather than QPainter's:
// - a line leaves out its end point, so joined lines never paint a corner twice;
// - a rectangle fill covers [left, right) x [top, bottom);
// - a transparent copy leaves out every pixel of the key colour.
// Every operation clips: zero, negative or huge sizes and positions far
// outside the picture never write outside it. A null picture is left alone.
#include <QImage>

#include "gfx/color.h"

namespace kesto::gfx {

// A new picture of the given size, filled with `fill`. Negative sizes count as 0.
QImage NewBitmap(int width, int height, TColor fill);

// Gives `image` the size (contents undefined where it grows) and the RGB32 format.
void Resize(QImage& image, int width, int height);

void SetPixel(QImage& image, int x, int y, TColor color);
TColor PixelAt(const QImage& image, int x, int y);  // black outside the picture

// Fills [left, right) x [top, bottom).
void FillRect(QImage& image, int left, int top, int right, int bottom, TColor color);

// A line from (x0, y0) towards (x1, y1), end point left out. `width` is the pen
// width: each pixel of the one-pixel line becomes a width x width square that
// reaches width / 2 pixels left of and above it, so a 2-pixel vertical line at
// x covers columns x - 1 and x, as the platform's wide pens do.
void Line(QImage& image, int x0, int y0, int x1, int y1, TColor color, int width = 1);

// A pen with a current position, as the platform's MoveTo/LineTo pair.
class Pen {
 public:
  Pen(QImage& image, TColor color, int width = 1) : image_(image), color_(color), width_(width) {}
  void SetColor(TColor color) { color_ = color; }
  void SetWidth(int width) { width_ = width; }
  void MoveTo(int x, int y) {
    x_ = x;
    y_ = y;
  }
  void LineTo(int x, int y);

 private:
  QImage& image_;
  TColor color_;
  int width_;
  int x_ = 0;
  int y_ = 0;
};

// Copies the w x h area of `source` at (sx, sy) to (dx, dy) of `dest`.
// `dest` and `source` may be the same picture; overlapping areas copy correctly.
void CopyRect(QImage& dest, int dx, int dy, const QImage& source, int sx, int sy, int w, int h);

// Copies all of `source` to (dx, dy).
void Draw(QImage& dest, int dx, int dy, const QImage& source);

// Copies all of `source` to (dx, dy), leaving out the pixels of colour `key`.
void DrawTransparent(QImage& dest, int dx, int dy, const QImage& source, TColor key);

// Covers all of `dest` with copies of `tile`, the first at (0, 0).
void Tile(QImage& dest, const QImage& tile);

}  // namespace kesto::gfx
