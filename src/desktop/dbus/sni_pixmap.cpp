/*
 * Converts pictures and icons into the ARGB byte arrays a StatusNotifierItem hands over.
 * UpdatePicturePixmaps reuses two buffers, rewrites only the pixels that differ, and then rebuilds
 * the doubled copy. PixmapsFromIcon builds fresh lists at fixed sizes through WriteImage.
 */
#include "desktop/dbus/sni_pixmap.h"

#include <QtEndian>

#include <cstring>

namespace kesto {
namespace {

constexpr int kIconSizes[] = {16, 22, 32, 48};

// Expects an ARGB32 image. Each QRgb 0xAARRGGBB is stored big-endian, so the bytes run A, R, G, B.
void WriteImage(const QImage& image, SniPixmap& pixmap) {
  pixmap.width = image.width();
  pixmap.height = image.height();
  pixmap.argb.resize(qsizetype(image.width()) * image.height() * 4);
  char* out = pixmap.argb.data();
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x, out += 4) qToBigEndian<quint32>(line[x], out);
  }
}

}  // namespace

bool UpdatePicturePixmaps(const QImage& picture, SniPixmap& single, SniPixmap& doubled) {
  // The tray picture comes as ARGB32 already; anything else is converted once.
  const QImage source =
      picture.format() == QImage::Format_ARGB32 ? picture : picture.convertToFormat(QImage::Format_ARGB32);
  const int width = source.width();
  const int height = source.height();
  const qsizetype bytes = qsizetype(width) * height * 4;
  // Any size mismatch marks a change up front, so a resized picture is always redrawn even where
  // the reused bytes happen to match.
  bool changed = single.width != width || single.height != height || single.argb.size() != bytes ||
                 doubled.width != 2 * width || doubled.height != 2 * height || doubled.argb.size() != 4 * bytes;
  if (changed) {
    single.width = width;
    single.height = height;
    single.argb.resize(bytes);
    doubled.width = 2 * width;
    doubled.height = 2 * height;
    doubled.argb.resize(4 * bytes);
  }
  // One pass compares and writes the picture at its own size: a picture
  // that did not change costs no more than reading it.
  char* out = single.argb.data();
  for (int y = 0; y < height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    for (int x = 0; x < width; ++x, out += 4) {
      // Compared in stored byte order, so the held bytes need no conversion back.
      const quint32 value = qToBigEndian<quint32>(line[x]);
      quint32 held;
      std::memcpy(&held, out, 4);
      if (held != value) {
        std::memcpy(out, &value, 4);
        changed = true;
      }
    }
  }
  if (!changed) return false;
  // Each row twice, each pixel twice in it, from the bytes just written.
  const char* from = single.argb.constData();
  char* to = doubled.argb.data();
  // A doubled row holds each source pixel twice: width 16 gives 128 bytes, and the 32 x 32 buffer
  // holds 4096.
  const qsizetype rowBytes = qsizetype(width) * 8;
  for (int y = 0; y < height; ++y) {
    char* row = to;
    for (int x = 0; x < width; ++x, from += 4, to += 8) {
      std::memcpy(to, from, 4);
      std::memcpy(to + 4, from, 4);
    }
    // The row just written is copied once below itself, so each source row becomes two identical
    // rows.
    std::memcpy(to, row, rowBytes);
    to += rowBytes;
  }
  return true;
}

SniPixmapList PixmapsFromIcon(const QIcon& icon) {
  SniPixmapList pixmaps;
  if (icon.isNull()) {
    QImage blank(16, 16, QImage::Format_ARGB32);
    // Filled so that a null icon shows as a transparent square rather than unset pixels.
    blank.fill(Qt::transparent);
    pixmaps.append(SniPixmap());
    WriteImage(blank, pixmaps.back());
    return pixmaps;
  }
  for (const int size : kIconSizes) {
    // Drawn at device pixel ratio 1 so the pixel size is the one requested; an icon may still
    // return another size, which is then stretched.
    QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
    if (image.size() != QSize(size, size))
      image = image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    pixmaps.append(SniPixmap());
    WriteImage(image.convertToFormat(QImage::Format_ARGB32), pixmaps.back());
  }
  return pixmaps;
}

}  // namespace kesto
