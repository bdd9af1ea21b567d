#pragma once
// A 5 x 7 pixel font for the shipped skins' glyphs and labels: drawn without
// any smoothing, so no pixel blends into a skin's key colour.
#include <QImage>

#include <string_view>

namespace skingen {

// Draws `text` with its top-left at (x, y), each font pixel as a scale x scale
// square of `color`. Returns the x after the last character. Unknown
// characters are drawn as blanks.
int DrawText(QImage& image, int x, int y, std::string_view text, QRgb color, int scale = 1);
int TextWidth(std::string_view text, int scale = 1);

}  // namespace skingen
