#pragma once
// Pictures as a StatusNotifierItem hands them over: ARGB32, one pixel in
// four bytes A R G B (network byte order), row after row.
#include <QIcon>
#include <QImage>

#include "desktop/dbus/sni_types.h"

namespace kesto {

// Writes `picture` into `single` at its own size and into `doubled` at twice
// its size, each pixel a 2 x 2 block (the tray number stays crisp where a
// host wants a larger icon). The buffers are used again; the result says
// whether any pixel or size differs from what they held, and nothing is
// written when none does.
bool UpdatePicturePixmaps(const QImage& picture, SniPixmap& single, SniPixmap& doubled);

// The icon at the sizes trays commonly ask for (16, 22, 32, 48); a null icon
// gives one blank 16 x 16 picture.
SniPixmapList PixmapsFromIcon(const QIcon& icon);

}  // namespace kesto
