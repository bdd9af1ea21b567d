#pragma once
// Small pictures written as rows of characters, and pixel readers, for the
// skin widget tests.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>

#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "gfx/raster.h"

namespace kesto::test {

// '.' is the key colour (magenta), '#' black, 'r' red, 'g' green, 'b' blue, 'w' white.
inline TColor ColorOfChar(char c) {
  switch (c) {
    case '.': return clFuchsia;
    case 'r': return clRed;
    case 'g': return clLime;
    case 'b': return clBlue;
    case 'w': return clWhite;
    default: return clBlack;
  }
}

inline QImage Picture(std::initializer_list<std::string_view> rows) {
  const int h = int(rows.size());
  const int w = h == 0 ? 0 : int(rows.begin()->size());
  QImage image = gfx::NewBitmap(w, h, clBlack);
  int y = 0;
  for (std::string_view row : rows) {
    for (int x = 0; x < int(row.size()); ++x) gfx::SetPixel(image, x, y, ColorOfChar(row[std::size_t(x)]));
    ++y;
  }
  return image;
}

// Columns of `image` holding at least one pixel of `color`.
inline std::set<int> ColumnsWith(const QImage& image, TColor color) {
  std::set<int> columns;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (gfx::PixelAt(image, x, y) == color) columns.insert(x);
    }
  }
  return columns;
}

inline std::set<int> Range(int from, int to) {  // inclusive
  std::set<int> s;
  for (int i = from; i <= to; ++i) s.insert(i);
  return s;
}

inline std::set<int> Union(std::initializer_list<std::set<int>> parts) {
  std::set<int> s;
  for (const auto& p : parts) s.insert(p.begin(), p.end());
  return s;
}

// Lets the posted events, the repaints among them, run.
inline void Settle() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

// What the window's buffer holds now, with no event handled first.
inline QImage Shown(const QWidget& window) {
  return QGuiApplication::primaryScreen()
      ->grabWindow(window.winId(), 0, 0, window.width(), window.height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

}  // namespace kesto::test
