#pragma once
// The window's pixels as a Wayland surface shows them: Qt paints the window
// opaque, with the skin's key colour where the shape cuts it away; the
// compositor wants premultiplied ARGB, where alpha 0 is the desktop showing
// through. Outside the shape every pixel is fully transparent (the key colour
// never reaches the screen), inside it the window's opacity is the alpha.
#include <QImage>
#include <QRegion>

#include <cstdint>
#include <optional>

namespace kesto::wayland {

// Writes `area` of `frame` (RGB32 or ARGB32_Premultiplied, opaque) into
// `surface` (ARGB32_Premultiplied, the same size): the pixels inside `shape`
// (the whole window when there is none) with alpha `alpha`, the rest clear.
void CopyToSurface(const QImage& frame, QImage& surface, const QRegion& area, const std::optional<QRegion>& shape,
                   std::uint8_t alpha);

// The window opacity Qt keeps (0.0 to 1.0) as a surface alpha.
std::uint8_t SurfaceAlpha(double opacity);

}  // namespace kesto::wayland
