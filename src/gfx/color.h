#pragma once
// The platform colour: a 32-bit value laid out 0x00BBGGRR (red in the low byte).
// Values 0x80000000 + n stand for the desktop's system colour n; 0x1FFFFFFF is "none".
#include <cstdint>

#include <QRgb>

namespace kesto {

using TColor = std::uint32_t;

constexpr TColor RGBColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16);
}
constexpr std::uint8_t RedOf(TColor c) { return std::uint8_t(c & 0xFF); }
constexpr std::uint8_t GreenOf(TColor c) { return std::uint8_t((c >> 8) & 0xFF); }
constexpr std::uint8_t BlueOf(TColor c) { return std::uint8_t((c >> 16) & 0xFF); }

constexpr TColor clBlack = RGBColor(0, 0, 0);
constexpr TColor clRed = RGBColor(255, 0, 0);
constexpr TColor clLime = RGBColor(0, 255, 0);
constexpr TColor clBlue = RGBColor(0, 0, 255);
constexpr TColor clWhite = RGBColor(255, 255, 255);
constexpr TColor clFuchsia = RGBColor(255, 0, 255);  // the program-wide transparent colour
constexpr TColor clSystemColor = 0x80000000u;
constexpr TColor clNone = 0x1FFFFFFFu;

// System colours used as control defaults (index n of clSystemColor + n).
constexpr TColor clBtnFace = clSystemColor + 15;
constexpr TColor clBtnShadow = clSystemColor + 16;
constexpr TColor clBtnHighlight = clSystemColor + 20;

// Resolves a system colour to its RGB value through a fixed table of the
// classic desktop defaults (an unknown index gives black); any other value
// keeps its red, green and blue bytes.
TColor ColorToRGB(TColor color);

// The pixel value of a colour in a QImage::Format_RGB32 picture.
inline QRgb ToQRgb(TColor color) {
  const TColor c = ColorToRGB(color);
  return qRgb(RedOf(c), GreenOf(c), BlueOf(c));
}

// The platform colour of a picture pixel (its alpha byte is ignored).
constexpr TColor FromQRgb(QRgb pixel) {
  return RGBColor(std::uint8_t(qRed(pixel)), std::uint8_t(qGreen(pixel)), std::uint8_t(qBlue(pixel)));
}

}  // namespace kesto
