/*
 * Draws skin pictures pixel by pixel into opaque images and saves them as BMP files. A background
 * starts as Panel, which fills a key-coloured Blank, uses InRounded for its shape and rim, and
 * uses Mix for its gradient; FillRect, Well and DrawArrow then draw onto it. SaveGlyphs and
 * SaveButton turn one recipe into several files, and buttons take an Icon callback. Each saving
 * step evaluates Save before the flag in `Save(...) && ok`, so later files are still attempted
 * after a failure and the flag reports it.
 */
#include "skin_drawing.h"

#include <QFile>

#include <cmath>
#include <cstdio>

#include "pixel_font.h"

namespace skingen {

QImage Blank(int w, int h, QRgb color) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(color);
  return image;
}

QRgb Mix(QRgb a, QRgb b, double t) {
  auto lerp = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
  return qRgb(lerp(qRed(a), qRed(b)), lerp(qGreen(a), qGreen(b)), lerp(qBlue(a), qBlue(b)));
}

// Is (x, y) inside the rectangle [0,w) x [0,h) with corners rounded by r?
bool InRounded(int x, int y, int w, int h, int r) {
  // Corner pixels are measured against the centre of their corner's circle and the rest against
  // themselves, so only the corners are cut. With w = 256 and r = 12, (0, 0) lies 16.3 from (11.5,
  // 11.5), beyond the limit of 11.75, so it is out; (12, 0) lies 11.5 away, so it is in.
  const double cx = x < r ? r - 0.5 : (x >= w - r ? w - r - 0.5 : x);
  const double cy = y < r ? r - 0.5 : (y >= h - r ? h - r - 0.5 : y);
  const double dx = x - cx, dy = y - cy;
  return dx * dx + dy * dy <= (r - 0.25) * (r - 0.25);
}

// A rounded panel with a vertical gradient and a one-pixel rim, on a key colour.
QImage Panel(int w, int h, int r, QRgb top, QRgb bottom, QRgb rim, QRgb key) {
  QImage image = Blank(w, h, key);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!InRounded(x, y, w, h, r)) continue;
      // A pixel is rim when any of its four neighbours is outside the shape. Neighbours past the
      // image's edge count as outside (x = -1 lies 12.5 from its centre when r = 12), so the
      // outermost rows and columns become rim too.
      const bool edge = !InRounded(x - 1, y, w, h, r) || !InRounded(x + 1, y, w, h, r) ||
                        !InRounded(x, y - 1, w, h, r) || !InRounded(x, y + 1, w, h, r);
      image.setPixel(x, y, edge ? rim : Mix(top, bottom, double(y) / (h - 1)));
    }
  return image;
}

void FillRect(QImage& image, int x, int y, int w, int h, QRgb color) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i)
      if (image.rect().contains(i, j)) image.setPixel(i, j, color);
}

// A sunken well for a graph or a gauge: dark inside, a darker rim above, a lighter one below.
void Well(QImage& image, int x, int y, int w, int h, QRgb inside, QRgb shadow, QRgb light) {
  // Order matters here. The shadow fills the whole one-pixel frame, the light then overwrites its
  // bottom row and right column, and the inside covers the middle, so shadow stays only on the top
  // and left edges.
  FillRect(image, x - 1, y - 1, w + 2, h + 2, shadow);
  FillRect(image, x - 1, y + h, w + 2, 1, light);
  FillRect(image, x + w, y - 1, 1, h + 2, light);
  FillRect(image, x, y, w, h, inside);
}

bool Save(const QImage& image, const QString& path) {
  if (image.save(path, "BMP")) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

// Ten digits, the point and the unit signs, each on the key colour in one cell size.
bool SaveGlyphs(const QDir& dir, int cellW, int cellH, int scale, QRgb ink, QRgb key, const std::string& extra) {
  bool ok = true;
  auto glyph = [&](char ch, const QString& name) {
    QImage cell = Blank(cellW, cellH, key);
    // The glyph is centred with truncating division, so odd slack puts the extra pixel to the
    // right and below. A 16-pixel cell at scale 2 leaves (16 - 14) / 2 = 1 row above the glyph.
    const int x = (cellW - TextWidth(std::string(1, ch), scale)) / 2;
    DrawText(cell, x, (cellH - 7 * scale) / 2, std::string(1, ch), ink, scale);
    ok = Save(cell, dir.filePath(name)) && ok;
  };
  for (char d = '0'; d <= '9'; ++d) glyph(d, QString("%1.bmp").arg(d));
  glyph('.', "dot.bmp");
  for (const char ch : extra) {
    const QString name = ch == '%' ? "percent.bmp" : QString("unit_%1.bmp").arg(QChar(ch).toLower());
    glyph(ch, name);
  }
  return ok;
}

// A small picture button on a magenta key: a rounded face with an icon.
bool SaveButton(const QDir& dir, const QString& name, int w, int h, const Icon& icon) {
  struct Look {
    const char* suffix;
    QRgb face, rim, ink;
    int shift;
  } looks[] = {
      {"up", qRgb(46, 62, 82), qRgb(93, 122, 153), qRgb(159, 196, 232), 0},
      {"over", qRgb(62, 86, 114), qRgb(142, 240, 255), qRgb(220, 246, 255), 0},
      {"down", qRgb(24, 34, 46), qRgb(93, 122, 153), qRgb(142, 240, 255), 1},
  };
  bool ok = true;
  for (const Look& look : looks) {
    QImage image = Panel(w, h, 4, look.face, look.face, look.rim, kMagenta);
    // The down look shifts the icon one pixel right and down, so it appears pressed.
    icon(image, look.shift, look.shift, look.ink);
    ok = Save(image, dir.filePath(QString("%1_%2.bmp").arg(name, look.suffix))) && ok;
  }
  return ok;
}

Icon Letter(char ch) {
  return [ch](QImage& image, int dx, int dy, QRgb ink) {
    DrawText(image, (image.width() - 5) / 2 + dx, (image.height() - 7) / 2 + dy, std::string(1, ch), ink);
  };
}

// A clock face with its hands at ten past ten.
void ClockIcon(QImage& image, int dx, int dy, QRgb ink) {
  const double cx = (image.width() - 1) / 2.0 + dx, cy = (image.height() - 1) / 2.0 + dy;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const double d = std::hypot(x - cx, y - cy);
      if (d > 4.6 && d < 5.6) image.setPixel(x, y, ink);
    }
  // The hands start at the truncated centre. A 20 x 16 button gives the centre (9.5, 7.5), so one
  // hand runs from (9, 7) up to (9, 4) and the other right to (11, 7), inside a ring of pixels 4.6
  // to 5.6 away.
  for (int i = 0; i <= 3; ++i) image.setPixel(int(cx), int(cy) - i, ink);
  for (int i = 0; i <= 2; ++i) image.setPixel(int(cx) + i, int(cy), ink);
}

// A cog: a ring with eight teeth.
void GearIcon(QImage& image, int dx, int dy, QRgb ink) {
  const double cx = (image.width() - 1) / 2.0 + dx, cy = (image.height() - 1) / 2.0 + dy;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const double d = std::hypot(x - cx, y - cy);
      const double a = std::atan2(y - cy, x - cx);
      // cos(8a) peaks every 45 degrees, so the 0.3 threshold keeps about 9 degrees on either side
      // of each peak. This gives eight teeth reaching from the ring's outer edge at 4.6 out to
      // 6.2.
      const bool tooth = std::cos(8 * a) > 0.3 && d < 6.2;
      if ((d > 1.6 && d < 4.6) || (tooth && d >= 4.6)) image.setPixel(x, y, ink);
    }
}

bool WriteText(const QString& path, const QString& text) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  file.write(text.toUtf8());
  return true;
}

void DrawArrow(QImage& image, int x, int y, bool up, QRgb color) {
  static const char* const kUp[7] = {"  #  ", " ### ", "# # #", "  #  ", "  #  ", "  #  ", "  #  "};
  for (int row = 0; row < 7; ++row)
    for (int col = 0; col < 5; ++col)
      if (kUp[up ? row : 6 - row][col] == '#' && image.rect().contains(x + col, y + row))
        image.setPixel(x + col, y + row, color);
}

}  // namespace skingen
