#pragma once
// The drawing steps the shipped skins share: panels, wells, glyph sets and
// buttons, every one drawn pixel by pixel (no smoothing), so no edge blends
// into a key colour and leaves a fringe.
#include <QDir>
#include <QImage>
#include <QString>

#include <functional>
#include <string>

namespace skingen {

inline constexpr QRgb kMagenta = qRgb(255, 0, 255);
inline constexpr QRgb kGreenKey = qRgb(0, 255, 0);

QImage Blank(int w, int h, QRgb color);
// The colour t of the way from a to b.
QRgb Mix(QRgb a, QRgb b, double t);
// Is (x, y) inside the rectangle [0,w) x [0,h) with corners rounded by r?
bool InRounded(int x, int y, int w, int h, int r);
// A rounded panel with a vertical gradient and a one-pixel rim, on a key colour.
QImage Panel(int w, int h, int r, QRgb top, QRgb bottom, QRgb rim, QRgb key);
void FillRect(QImage& image, int x, int y, int w, int h, QRgb color);
// A sunken well for a graph or a gauge: dark inside, a darker rim above, a lighter one below.
void Well(QImage& image, int x, int y, int w, int h, QRgb inside, QRgb shadow, QRgb light);
bool Save(const QImage& image, const QString& path);
// Ten digits, the point and the unit signs, each on the key colour in one
// cell size: "%" is saved as percent.bmp, any other sign as unit_<sign>.bmp.
bool SaveGlyphs(const QDir& dir, int cellW, int cellH, int scale, QRgb ink, QRgb key, const std::string& extra);

// A small picture button on a magenta key: a rounded face with an icon, in
// its up, over and down looks.
using Icon = std::function<void(QImage&, int dx, int dy, QRgb ink)>;
bool SaveButton(const QDir& dir, const QString& name, int w, int h, const Icon& icon);
Icon Letter(char ch);
// A clock face with its hands at ten past ten.
void ClockIcon(QImage& image, int dx, int dy, QRgb ink);
// A cog: a ring with eight teeth.
void GearIcon(QImage& image, int dx, int dy, QRgb ink);

// A 5 x 7 arrow in the pixel font's cell: pointing up (sending) or down
// (receiving).
void DrawArrow(QImage& image, int x, int y, bool up, QRgb color);

bool WriteText(const QString& path, const QString& text);

}  // namespace skingen
