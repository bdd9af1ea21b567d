#pragma once
// The skin's glyph list: equal cells the size of its "1.bmp". Digits sit at
// 0 to 9, the decimal point at 10 when the skin has one, then the prefix and
// suffix glyphs of the meters in the order they were read.
#include <QImage>

#include <cstdint>
#include <vector>

namespace kesto {

class TGlyphList {
 public:
  TGlyphList(std::int32_t cellWidth, std::int32_t cellHeight);

  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  std::int32_t Count() const { return static_cast<std::int32_t>(cells_.size()); }

  // Adds a picture as the next cell and returns its index.
  std::int32_t Add(const QImage& picture);
  // The cell at `index`, or nullptr when the list has no such cell.
  const QImage* At(std::int32_t index) const;

  // Index 10 holds the decimal point.
  bool HasDecimalPoint = false;
  static constexpr std::int32_t kDecimalPoint = 10;

 private:
  std::int32_t width_;
  std::int32_t height_;
  std::vector<QImage> cells_;
};

}  // namespace kesto
