/*
 * Learns what a font's missing-glyph box looks like and then searches screenshots for it. The
 * constructor draws one character in each family and pixel size on a white canvas. It turns the
 * clearly dark and clearly light pixels of the inked area into a Pattern, keeping each distinct
 * pattern once. Find slides every learnt pattern over the grey values of an image and reports each
 * top-left corner where all its dark and light pixels match. Grey is shared by both and gives one
 * row-major grey value per pixel.
 */
#include "e2e/missing_glyph_finder.h"

#include <QPainter>

#include <algorithm>

namespace kesto::test {
namespace {

// Drawn text is anti-aliased: a pixel counts as ink or paper only when it is
// clearly one of the two, and the edge pixels in between are not compared.
constexpr int kInk = 110;
// Grey values below `kInk` count as ink and above `kPaper` as paper. Values from 110 to 190 fall
// between and are ignored.
constexpr int kPaper = 190;

// Converting to RGB32 first lets any input format be read the same way. The index of (x, y) is y *
// width + x.
std::vector<int> Grey(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  std::vector<int> grey(std::size_t(rgb.width()) * std::size_t(rgb.height()));
  for (int y = 0; y < rgb.height(); ++y)
    for (int x = 0; x < rgb.width(); ++x)
      grey[std::size_t(y) * std::size_t(rgb.width()) + std::size_t(x)] = qGray(rgb.pixel(x, y));
  return grey;
}

}  // namespace

QString CharacterWithoutGlyph() { return QString::fromUtf8("\xF0\x9E\xA4\x80"); }

MissingGlyphFinder::MissingGlyphFinder(const QStringList& families, int smallest, int largest) {
  for (const QString& family : families) {
    for (int size = smallest; size <= largest; ++size) {
      QFont font(family);
      font.setPixelSize(size);
      // The canvas leaves room around the character. At size 10 it is 40×30, with the baseline
      // point at (10, 20).
      QImage canvas(4 * size, 3 * size, QImage::Format_RGB32);
      canvas.fill(Qt::white);
      {
        QPainter painter(&canvas);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(size, 2 * size), CharacterWithoutGlyph());
      }
      const std::vector<int> grey = Grey(canvas);
      const auto at = [&](int x, int y) { return grey[std::size_t(y) * std::size_t(canvas.width()) + std::size_t(x)]; };
      QRect ink;
      for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
          if (at(x, y) < kInk) ink |= QRect(x, y, 1, 1);
      // A font that drew nothing dark adds no pattern.
      if (ink.isEmpty()) continue;
      // No paper around the box is asked for: the boxes of a text stand
      // side by side, touching.
      const QRect area = ink;
      Pattern pattern;
      pattern.size = area.size();
      for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
          const QPoint offset(x - area.left(), y - area.top());
          if (at(x, y) < kInk) pattern.dark.push_back(offset);
          if (at(x, y) > kPaper) pattern.light.push_back(offset);
        }
      }
      // Different families or sizes that produce the same box are stored only once.
      const bool known = std::any_of(patterns_.begin(), patterns_.end(), [&](const Pattern& p) {
        return p.size == pattern.size && p.dark == pattern.dark && p.light == pattern.light;
      });
      if (!known) patterns_.push_back(std::move(pattern));
    }
  }
}

// Every pattern is tried at every position where it fits whole. A box that matches two patterns is
// reported once for each, and an image smaller than a pattern gives nothing for it. Both
// thresholds are loosened by 40 to allow for screen rendering. A dark point must be below 150 (190
// − 40) and a light point above 150 (110 + 40).
std::vector<QPoint> MissingGlyphFinder::Find(const QImage& image) const {
  const std::vector<int> grey = Grey(image);
  const auto at = [&](const QPoint& p) {
    return grey[std::size_t(p.y()) * std::size_t(image.width()) + std::size_t(p.x())];
  };
  std::vector<QPoint> found;
  for (const Pattern& pattern : patterns_) {
    for (int y = 0; y + pattern.size.height() <= image.height(); ++y) {
      for (int x = 0; x + pattern.size.width() <= image.width(); ++x) {
        const QPoint corner(x, y);
        const bool dark = std::all_of(pattern.dark.begin(), pattern.dark.end(),
                                      [&](const QPoint& p) { return at(corner + p) < kPaper - 40; });
        if (dark && std::all_of(pattern.light.begin(), pattern.light.end(),
                                [&](const QPoint& p) { return at(corner + p) > kInk + 40; }))
          found.push_back(corner);
      }
    }
  }
  return found;
}

}  // namespace kesto::test
