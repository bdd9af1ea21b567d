// The window's pixels as the layer surface shows them: the cut-out fully
// transparent whatever colour Qt painted there, the rest premultiplied by
// the window's opacity.
#include <gtest/gtest.h>

#include <QImage>

#include "desktop/wayland/surface_pixels.h"

namespace kesto::wayland {
namespace {

constexpr QRgb kKey = 0xffff00ff;    // the skin's key colour, as Qt paints it in the cut-out
constexpr QRgb kSkin = 0xff204080;   // a skin pixel
constexpr QRgb kStale = 0x12345678;  // what the surface held before

QImage Frame(QImage::Format format) {
  QImage frame(8, 4, format);
  frame.fill(kSkin);
  frame.setPixel(0, 0, kKey);  // the cut-out corner
  return frame;
}

QImage Surface() {
  QImage surface(8, 4, QImage::Format_ARGB32_Premultiplied);
  surface.fill(kStale);
  return surface;
}

const QRegion kShape = QRegion(0, 0, 8, 4) - QRegion(0, 0, 1, 1);

struct AlphaCase {
  std::uint8_t alpha;
  QRgb skin;  // the skin pixel as the surface holds it
};

class SurfacePixelsAlpha : public ::testing::TestWithParam<AlphaCase> {};

TEST_P(SurfacePixelsAlpha, TheCutOutIsClearAndTheSkinPremultiplied) {
  for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
    const QImage frame = Frame(format);
    QImage surface = Surface();
    CopyToSurface(frame, surface, QRegion(frame.rect()), kShape, GetParam().alpha);
    EXPECT_EQ(surface.pixel(0, 0), 0u) << "the key colour must never show";
    EXPECT_EQ(surface.pixel(1, 0), GetParam().skin);
    EXPECT_EQ(surface.pixel(7, 3), GetParam().skin);
  }
}

INSTANTIATE_TEST_SUITE_P(Opacities, SurfacePixelsAlpha,
                         ::testing::Values(AlphaCase{255, kSkin},
                                           // 0x20*128/255 = 16.06, 0x40 -> 32.1, 0x80 -> 64.25
                                           AlphaCase{128, 0x80102040u}, AlphaCase{0, 0u}));

TEST(SurfacePixels, OnlyTheAreaAskedForIsWritten) {
  const QImage frame = Frame(QImage::Format_RGB32);
  QImage surface = Surface();
  CopyToSurface(frame, surface, QRegion(2, 1, 3, 2), kShape, 255);
  EXPECT_EQ(surface.pixel(2, 1), kSkin);
  EXPECT_EQ(surface.pixel(4, 2), kSkin);
  EXPECT_EQ(surface.pixel(1, 1), kStale);
  EXPECT_EQ(surface.pixel(5, 2), kStale);
  EXPECT_EQ(surface.pixel(0, 0), kStale);
}

TEST(SurfacePixels, WithoutAShapeTheWholeWindowShows) {
  const QImage frame = Frame(QImage::Format_RGB32);
  QImage surface = Surface();
  CopyToSurface(frame, surface, QRegion(frame.rect()), std::nullopt, 255);
  EXPECT_EQ(surface.pixel(0, 0), kKey);
}

TEST(SurfacePixels, AnAreaBeyondThePicturesIsClipped) {
  const QImage frame = Frame(QImage::Format_RGB32);
  QImage surface(4, 2, QImage::Format_ARGB32_Premultiplied);  // a surface smaller than the window
  surface.fill(kStale);
  CopyToSurface(frame, surface, QRegion(-5, -5, 100, 100), kShape, 255);
  EXPECT_EQ(surface.pixel(0, 0), 0u);
  EXPECT_EQ(surface.pixel(3, 1), kSkin);
}

TEST(SurfacePixels, OpacityBecomesAlpha) {
  EXPECT_EQ(SurfaceAlpha(1.0), 255);
  EXPECT_EQ(SurfaceAlpha(0.0), 0);
  EXPECT_EQ(SurfaceAlpha(229.0 / 255.0), 229);  // 10 % transparency, as Qt keeps it
  EXPECT_EQ(SurfaceAlpha(7.5), 255);
  EXPECT_EQ(SurfaceAlpha(-1.0), 0);
  EXPECT_EQ(SurfaceAlpha(std::numeric_limits<double>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace kesto::wayland
