/*
 * Keeps glyph pictures as cells in one 32-bit RGB format, indexed from 0 in the order added; an
 * out-of-range lookup gives nullptr.
 */
#include "skinning/glyph_list.h"

#include <algorithm>

namespace kesto {

TGlyphList::TGlyphList(std::int32_t cellWidth, std::int32_t cellHeight)
    : width_(std::max(cellWidth, 0)), height_(std::max(cellHeight, 0)) {}

std::int32_t TGlyphList::Add(const QImage& picture) {
  // A null picture still takes a cell, as an empty image, so the indexes of later glyphs stay in
  // place.
  cells_.push_back(picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB32));
  return Count() - 1;
}

const QImage* TGlyphList::At(std::int32_t index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return &cells_[static_cast<std::size_t>(index)];
}

}  // namespace kesto
