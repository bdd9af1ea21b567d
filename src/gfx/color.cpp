#include "gfx/color.h"

#include <array>

namespace kesto {
namespace {

// The classic desktop scheme, indexed like the platform's system colour numbers.
constexpr std::array<TColor, 31> kSystemColors = {
    RGBColor(212, 208, 200),  //  0 scroll bar
    RGBColor(58, 110, 165),   //  1 desktop background
    RGBColor(10, 36, 106),    //  2 active caption
    RGBColor(128, 128, 128),  //  3 inactive caption
    RGBColor(212, 208, 200),  //  4 menu
    RGBColor(255, 255, 255),  //  5 window
    RGBColor(0, 0, 0),        //  6 window frame
    RGBColor(0, 0, 0),        //  7 menu text
    RGBColor(0, 0, 0),        //  8 window text
    RGBColor(255, 255, 255),  //  9 caption text
    RGBColor(212, 208, 200),  // 10 active border
    RGBColor(212, 208, 200),  // 11 inactive border
    RGBColor(128, 128, 128),  // 12 application work space
    RGBColor(10, 36, 106),    // 13 highlight
    RGBColor(255, 255, 255),  // 14 highlight text
    RGBColor(212, 208, 200),  // 15 button face
    RGBColor(128, 128, 128),  // 16 button shadow
    RGBColor(128, 128, 128),  // 17 grey text
    RGBColor(0, 0, 0),        // 18 button text
    RGBColor(212, 208, 200),  // 19 inactive caption text
    RGBColor(255, 255, 255),  // 20 button highlight
    RGBColor(64, 64, 64),     // 21 3-D dark shadow
    RGBColor(212, 208, 200),  // 22 3-D light
    RGBColor(0, 0, 0),        // 23 tooltip text
    RGBColor(255, 255, 225),  // 24 tooltip background
    RGBColor(0, 0, 0),        // 25 (unused)
    RGBColor(0, 0, 128),      // 26 hot-tracked item
    RGBColor(166, 202, 240),  // 27 active caption gradient
    RGBColor(192, 192, 192),  // 28 inactive caption gradient
    RGBColor(49, 106, 197),   // 29 menu highlight
    RGBColor(212, 208, 200),  // 30 menu bar
};

}  // namespace

TColor ColorToRGB(TColor color) {
  if ((color & clSystemColor) != 0) {
    const TColor index = color & 0xFF;
    return index < kSystemColors.size() ? kSystemColors[index] : clBlack;
  }
  return color & 0x00FFFFFFu;
}

}  // namespace kesto
