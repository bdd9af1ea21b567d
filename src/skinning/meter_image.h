#pragma once
// TMeterImage: one value shown as a row of glyph cells from the skin's glyph
// list, composed into its face picture and drawn with its transparent colour
// left out. Its data source code is kept in Tag.
#include <QImage>

#include <cstdint>
#include <optional>
#include <string>

#include "skinning/format_float.h"
#include "skinning/picture_control.h"

namespace kesto {

class TMeterImage : public TPictureControl {
 public:
  explicit TMeterImage(QWidget* parent = nullptr);

  // The face into which the glyph row is composed; its background (and the
  // colour left out when shown) is the meter's transparent colour.
  QImage Face;
  // The face of the draw before last, no longer shown: the next draw of the
  // same width is composed into it, and needs no new picture.
  QImage SpareFace;
  std::int32_t RightEdge = 0;    // above 0: right-aligned at this x
  std::int32_t CenterX = 0;      // above 0: centred at this x (wins over RightEdge)
  std::int32_t SuffixGlyph = 0;  // glyph index, 0 = none
  std::int32_t PrefixGlyph = 0;  // glyph index, 0 = none
  std::string NumberFormat = "0";

  // The text of the last successful draw; a refresh with the same text
  // leaves a shown meter as it is.
  std::string ShownText;

  // FormatFloat(NumberFormat, value, settings), remembered for the last
  // value: most meters show the same value for many refreshes in a row.
  const std::string& FormatValue(double value, const TFormatSettings& settings) const;

 private:
  struct TFormatted {
    double value = 0.0;
    TFormatSettings settings;
    std::string format;
    std::string text;
  };
  mutable std::optional<TFormatted> formatted_;
};

}  // namespace kesto
