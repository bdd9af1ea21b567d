/*
 * Turns Qt's opaque frame into the premultiplied pixels of the surface: inside the shape every
 * colour channel is scaled by the alpha and the alpha byte is set, outside it each pixel is
 * zeroed, and only the changed area clipped to both images is touched.
 */
#include "desktop/wayland/surface_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kesto::wayland {
namespace {

// x * alpha / 255, rounded: the premultiplication the compositor expects.
inline std::uint32_t Scale(std::uint32_t x, std::uint32_t alpha) {
  const std::uint32_t t = x * alpha + 128;
  // Rounded division by 255 with shifts: x 255 and alpha 128 give t 32768, then (32768 + 128) >> 8
  // = 128; alpha 255 keeps 255.
  return (t + (t >> 8)) >> 8;
}

void CopyRow(const std::uint32_t* from, std::uint32_t* to, int count, std::uint8_t alpha) {
  if (alpha == 255) {
    // At full alpha the colours need no scaling; the top byte is forced, as an RGB32 frame leaves
    // it undefined.
    for (int i = 0; i < count; ++i) to[i] = from[i] | 0xff000000u;
    return;
  }
  const std::uint32_t a = alpha;
  for (int i = 0; i < count; ++i) {
    const std::uint32_t p = from[i];
    to[i] = (a << 24) | (Scale((p >> 16) & 0xff, a) << 16) | (Scale((p >> 8) & 0xff, a) << 8) | Scale(p & 0xff, a);
  }
}

void Copy(const QImage& frame, QImage& surface, const QRect& rect, std::uint8_t alpha) {
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    const auto* from = reinterpret_cast<const std::uint32_t*>(frame.constScanLine(y)) + rect.left();
    auto* to = reinterpret_cast<std::uint32_t*>(surface.scanLine(y)) + rect.left();
    CopyRow(from, to, rect.width(), alpha);
  }
}

void Clear(QImage& surface, const QRect& rect) {
  const std::size_t bytes = static_cast<std::size_t>(rect.width()) * sizeof(std::uint32_t);
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    std::memset(reinterpret_cast<std::uint32_t*>(surface.scanLine(y)) + rect.left(), 0, bytes);
}

}  // namespace

void CopyToSurface(const QImage& frame, QImage& surface, const QRegion& area, const std::optional<QRegion>& shape,
                   std::uint8_t alpha) {
  // Clipping to both rectangles keeps every row read and written inside the images.
  const QRect bounds = frame.rect() & surface.rect();
  const QRegion inside = area & bounds;
  if (inside.isEmpty()) return;
  if (!shape) {
    for (const QRect& rect : inside) Copy(frame, surface, rect, alpha);
    return;
  }
  for (const QRect& rect : inside&* shape) Copy(frame, surface, rect, alpha);
  for (const QRect& rect : inside - *shape) Clear(surface, rect);
}

std::uint8_t SurfaceAlpha(double opacity) {
  // Zero, negative and NaN opacities all give 0; 0.5 gives lround(127.5), that is 128.
  if (!(opacity > 0.0)) return 0;  // NaN too
  return static_cast<std::uint8_t>(std::lround(std::min(opacity, 1.0) * 255.0));
}

}  // namespace kesto::wayland
