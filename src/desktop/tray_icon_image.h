#pragma once
// Pictures and texts for the notification area: the 16 x 16 tray picture
// made from a bitmap with a key colour, the blank picture, the tip text.
#include <QIcon>
#include <QImage>

#include <string>

#include "gfx/color.h"

namespace kesto {

constexpr int kTrayIconSize = 16;
constexpr int kMaxHintLength = 127;  // characters the notification area takes

// The top-left 16 x 16 pixels of `bitmap` with every pixel of `maskColor`
// (and every pixel the bitmap does not cover) fully transparent.
QImage TrayImageFromBitmap(const QImage& bitmap, TColor maskColor);
// The same made in `out`, whose memory is used again when it is such a
// picture of its own already.
void TrayImageFromBitmap(const QImage& bitmap, TColor maskColor, QImage& out);

// `picture` scaled to `size` as Qt's fast transformation scales it: each
// pixel is the picture's pixel under its centre. Drawn into `into`, whose
// memory is used again when it has that size already: the tray number is
// scaled to the tray's size every refresh, and Qt sets up a painter for each
// scaling.
void ScaleNearest(const QImage& picture, QSize size, QImage& into);

// An icon of `picture` as it is (a tray picture made above).
QIcon IconFromPicture(const QImage& picture);

// Fills `icon` with TrayImageFromBitmap; always succeeds.
bool IconFromBitmap(const QImage& bitmap, QIcon& icon, TColor maskColor);

// A fully transparent 16 x 16 icon: what the tray shows for "no icon".
QIcon BlankTrayIcon();

// The first 127 characters of a UTF-8 text (characters, not bytes, so a
// Japanese tip is never cut inside a character).
std::string CutHint(const std::string& hint);

}  // namespace kesto
