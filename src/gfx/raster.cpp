#include "gfx/raster.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kesto::gfx {
namespace {

// Coordinates are clamped to this range before any arithmetic, so that the
// products of the line stepping stay far inside 64 bits.
constexpr std::int64_t kCoordLimit = std::int64_t{1} << 29;
constexpr int kMaxPenWidth = 1024;

std::int64_t Clamp(std::int64_t v) { return std::clamp(v, -kCoordLimit, kCoordLimit); }

bool Usable(const QImage& image) { return !image.isNull() && image.depth() == 32; }

// floor(a / b) for b > 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b) != 0 && a < 0) --q;
  return q;
}

// a / b rounded to the nearest integer, halves upwards; b > 0.
std::int64_t RoundDiv(std::int64_t a, std::int64_t b) { return FloorDiv(2 * a + b, 2 * b); }

}  // namespace

QImage NewBitmap(int width, int height, TColor fill) {
  QImage image(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
  if (!image.isNull()) image.fill(ToQRgb(fill));
  return image;
}

void Resize(QImage& image, int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (image.width() == width && image.height() == height && image.format() == QImage::Format_RGB32) return;
  image = QImage(width, height, QImage::Format_RGB32);
}

void SetPixel(QImage& image, int x, int y, TColor color) {
  if (!Usable(image) || x < 0 || y < 0 || x >= image.width() || y >= image.height()) return;
  reinterpret_cast<QRgb*>(image.scanLine(y))[x] = ToQRgb(color);
}

TColor PixelAt(const QImage& image, int x, int y) {
  if (!Usable(image) || x < 0 || y < 0 || x >= image.width() || y >= image.height()) return clBlack;
  return FromQRgb(reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]);
}

void FillRect(QImage& image, int left, int top, int right, int bottom, TColor color) {
  if (!Usable(image)) return;
  const int l = std::max(left, 0);
  const int t = std::max(top, 0);
  const int r = std::min(right, image.width());
  const int b = std::min(bottom, image.height());
  if (l >= r || t >= b) return;
  const QRgb value = ToQRgb(color);
  // One detach for the whole fill, not one per row.
  uchar* bits = image.bits();
  const qsizetype stride = image.bytesPerLine();
  for (int y = t; y < b; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(bits + y * stride);
    std::fill(row + l, row + r, value);
  }
}

void Line(QImage& image, int x0, int y0, int x1, int y1, TColor color, int width) {
  if (!Usable(image)) return;
  const std::int64_t w = std::clamp(width, 1, kMaxPenWidth);
  const std::int64_t ax = Clamp(x0), ay = Clamp(y0), bx = Clamp(x1), by = Clamp(y1);
  const std::int64_t dx = bx - ax, dy = by - ay;
  if (dx == 0 && dy == 0) return;  // the only point is the end point

  if (dx == 0 || dy == 0) {
    // Level and upright lines (grids, graph columns, gauge edges) are the
    // common ones: the squares of the pen then make one rectangle, from the
    // start point up to the step before the end point.
    const std::int64_t back = w / 2;
    const std::int64_t loX = std::min(ax, bx + (dx < 0 ? 1 : 0)), hiX = std::max(ax, bx - (dx > 0 ? 1 : 0));
    const std::int64_t loY = std::min(ay, by + (dy < 0 ? 1 : 0)), hiY = std::max(ay, by - (dy > 0 ? 1 : 0));
    const std::int64_t l = std::clamp<std::int64_t>(loX - back, 0, image.width());
    const std::int64_t r = std::clamp<std::int64_t>(hiX - back + w, 0, image.width());
    const std::int64_t t = std::clamp<std::int64_t>(loY - back, 0, image.height());
    const std::int64_t b = std::clamp<std::int64_t>(hiY - back + w, 0, image.height());
    FillRect(image, int(l), int(t), int(r), int(b), color);
    return;
  }

  const bool xMajor = std::abs(dx) >= std::abs(dy);
  const std::int64_t steps = xMajor ? std::abs(dx) : std::abs(dy);
  const std::int64_t majorStart = xMajor ? ax : ay;
  const std::int64_t majorDir = (xMajor ? dx : dy) > 0 ? 1 : -1;
  const std::int64_t minorStart = xMajor ? ay : ax;
  const std::int64_t minorDelta = xMajor ? dy : dx;
  const std::int64_t majorSize = xMajor ? image.width() : image.height();
  const std::int64_t minorSize = xMajor ? image.height() : image.width();

  // Only the steps whose square can touch the picture along the major axis.
  // A square reaches less than w pixels from its own pixel: a margin of w is enough.
  std::int64_t first = 0, last = steps;  // [first, last)
  if (majorDir > 0) {
    first = std::max<std::int64_t>(first, -w - majorStart);
    last = std::min<std::int64_t>(last, majorSize + w - majorStart);
  } else {
    first = std::max<std::int64_t>(first, majorStart - majorSize - w);
    last = std::min<std::int64_t>(last, majorStart + w + 1);
  }
  if (first >= last) return;

  const QRgb value = ToQRgb(color);
  const std::int64_t imgW = image.width(), imgH = image.height();
  uchar* bits = image.bits();  // one detach for the whole line
  const qsizetype stride = image.bytesPerLine();
  const std::int64_t back = w / 2;  // how far a square reaches left of and above its pixel
  for (std::int64_t i = first; i < last; ++i) {
    const std::int64_t major = majorStart + majorDir * i;
    const std::int64_t minor = minorStart + RoundDiv(i * minorDelta, steps);
    if (minor < -w || minor > minorSize + w) continue;
    const std::int64_t px = xMajor ? major : minor;
    const std::int64_t py = xMajor ? minor : major;
    const std::int64_t l = std::max<std::int64_t>(px - back, 0);
    const std::int64_t r = std::min<std::int64_t>(px - back + w, imgW);
    const std::int64_t t = std::max<std::int64_t>(py - back, 0);
    const std::int64_t b = std::min<std::int64_t>(py - back + w, imgH);
    for (std::int64_t y = t; y < b; ++y) {
      QRgb* row = reinterpret_cast<QRgb*>(bits + y * stride);
      for (std::int64_t x = l; x < r; ++x) row[x] = value;
    }
  }
}

void Pen::LineTo(int x, int y) {
  Line(image_, x_, y_, x, y, color_, width_);
  x_ = x;
  y_ = y;
}

void CopyRect(QImage& dest, int dx, int dy, const QImage& source, int sx, int sy, int w, int h) {
  if (!Usable(dest) || !Usable(source) || w <= 0 || h <= 0) return;
  // Clip against the source, then against the destination, in 64 bits.
  std::int64_t x0 = sx, y0 = sy, tx = dx, ty = dy, cw = w, ch = h;
  if (x0 < 0) {
    tx -= x0;
    cw += x0;
    x0 = 0;
  }
  if (y0 < 0) {
    ty -= y0;
    ch += y0;
    y0 = 0;
  }
  if (tx < 0) {
    x0 -= tx;
    cw += tx;
    tx = 0;
  }
  if (ty < 0) {
    y0 -= ty;
    ch += ty;
    ty = 0;
  }
  cw = std::min({cw, source.width() - x0, dest.width() - tx});
  ch = std::min({ch, source.height() - y0, dest.height() - ty});
  if (cw <= 0 || ch <= 0) return;

  // The destination first: writing to it may detach it from a source that
  // shares its pixels, which then still reads the pixels as they were.
  uchar* to0 = dest.bits();
  const uchar* from0 = source.constBits();
  const qsizetype toStride = dest.bytesPerLine(), fromStride = source.bytesPerLine();
  const bool same = to0 == from0;
  const std::size_t bytes = std::size_t(cw) * sizeof(QRgb);
  auto copyRow = [&](std::int64_t r) {
    const QRgb* from = reinterpret_cast<const QRgb*>(from0 + (y0 + r) * fromStride) + x0;
    QRgb* to = reinterpret_cast<QRgb*>(to0 + (ty + r) * toStride) + tx;
    std::memmove(to, from, bytes);
  };
  // Within one picture, walk the rows away from the overlap.
  if (same && ty > y0) {
    for (std::int64_t r = ch - 1; r >= 0; --r) copyRow(r);
  } else {
    for (std::int64_t r = 0; r < ch; ++r) copyRow(r);
  }
}

void Draw(QImage& dest, int dx, int dy, const QImage& source) {
  CopyRect(dest, dx, dy, source, 0, 0, source.width(), source.height());
}

void DrawTransparent(QImage& dest, int dx, int dy, const QImage& source, TColor key) {
  if (!Usable(dest) || !Usable(source)) return;
  const QRgb keyRgb = ToQRgb(key) & 0x00FFFFFFu;
  const std::int64_t l = std::max<std::int64_t>(0, dx), t = std::max<std::int64_t>(0, dy);
  const std::int64_t r = std::min<std::int64_t>(dest.width(), std::int64_t(dx) + source.width());
  const std::int64_t b = std::min<std::int64_t>(dest.height(), std::int64_t(dy) + source.height());
  for (std::int64_t y = t; y < b; ++y) {
    const QRgb* from = reinterpret_cast<const QRgb*>(source.constScanLine(int(y - dy)));
    QRgb* to = reinterpret_cast<QRgb*>(dest.scanLine(int(y)));
    for (std::int64_t x = l; x < r; ++x) {
      const QRgb p = from[x - dx];
      if ((p & 0x00FFFFFFu) != keyRgb) to[x] = p | 0xFF000000u;
    }
  }
}

void Tile(QImage& dest, const QImage& tile) {
  if (!Usable(dest) || !Usable(tile) || tile.width() == 0 || tile.height() == 0) return;
  for (int y = 0; y < dest.height(); y += tile.height()) {
    for (int x = 0; x < dest.width(); x += tile.width()) Draw(dest, x, y, tile);
  }
}

}  // namespace kesto::gfx
