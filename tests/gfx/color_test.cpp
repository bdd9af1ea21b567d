/*
 * Checks, table by table, how ColorToRGB maps system colour indices and plain RGB values, and that
 * conversions to and from Qt's pixel value keep the channels in place.
 */
#include "gfx/color.h"

#include <gtest/gtest.h>

namespace kesto {
namespace {

// Each case names itself, so a failing row can be found from its message.
TEST(ColorToRGB, ResolvesSystemColoursAndKeepsPlainOnes) {
  struct Case {
    const char* name;
    TColor in;
    TColor out;
  } const cases[] = {
      {"plain colour unchanged", RGBColor(1, 2, 3), RGBColor(1, 2, 3)},
      {"button face is light grey", clBtnFace, RGBColor(212, 208, 200)},
      {"button shadow is grey", clBtnShadow, RGBColor(128, 128, 128)},
      {"button highlight is white", clBtnHighlight, clWhite},
      {"window text is black", clSystemColor + 8, clBlack},
      {"unknown system index is black", clSystemColor + 200, clBlack},
      {"none keeps only its colour bytes", clNone, 0x00FFFFFFu},
  };
  for (const Case& c : cases) EXPECT_EQ(ColorToRGB(c.in), c.out) << c.name;
}

// Both directions are checked with distinct channel values, so any swap of red and blue would
// show.
TEST(ColorToRGB, PixelValueIsRedFirst) {
  EXPECT_EQ(ToQRgb(RGBColor(0x12, 0x34, 0x56)), qRgb(0x12, 0x34, 0x56));
  EXPECT_EQ(FromQRgb(qRgb(0x12, 0x34, 0x56)), RGBColor(0x12, 0x34, 0x56));
}

}  // namespace
}  // namespace kesto
