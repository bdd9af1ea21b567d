// What the refresh cycle does not repaint: a gauge whose bar keeps its
// length, a meter that is redrawn in place, and whatever lies under a
// control that covers it with an opaque picture.
#include <QEvent>
#include <QPaintEvent>

#include <gtest/gtest.h>

#include "gfx/raster.h"
#include "skinning/form_rgn.h"
#include "skinning/line_graph.h"
#include "skinning/meter_image.h"
#include "skinning/progress_bar.h"
#include "skinning/skin_update.h"

namespace kesto {
namespace {

// Counts the events of one kind that reach a widget.
struct EventCounter : QObject {
  QEvent::Type type;
  int count = 0;
  explicit EventCounter(QEvent::Type t) : type(t) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == type) ++count;
    return false;
  }
};

// A skin gauge of 100 pixels for a maximum of 1000: ten positions per pixel.
struct Gauge : ::testing::Test {
  QWidget window;
  TALProgressBar* bar = new TALProgressBar(&window);
  Gauge() {
    bar->SetShowBorder(false);
    bar->SetShowPosText(false);
    bar->SetTransParent(true);
    bar->SetBackgroundColor(clBlue);
    bar->SetBarBitmap(gfx::NewBitmap(5, 4, clRed));
    bar->SetMax(1000);
    bar->setGeometry(0, 0, 100, 4);
    window.resize(120, 20);
    window.show();
    bar->SetPosition(500);
  }
  // The pixels of a fresh gauge set straight to `position`.
  QImage Fresh(int position) {
    TALProgressBar other(&window);
    other.SetShowBorder(false);
    other.SetShowPosText(false);
    other.SetTransParent(true);
    other.SetBackgroundColor(clBlue);
    other.SetBarBitmap(gfx::NewBitmap(5, 4, clRed));
    other.SetMax(1000);
    other.setGeometry(0, 0, 100, 4);
    other.show();
    other.SetPosition(position);
    return other.Picture().copy();
  }
};

TEST_F(Gauge, APositionOfTheSameLengthLeavesThePictureAlone) {
  struct Case {
    const char* name;
    int position;
    bool redrawn;
  } const cases[] = {
      {"same length, a little more", 504, false},
      {"same length, a little less", 496, false},
      {"one pixel longer", 510, true},
      {"one pixel shorter", 490, true},
      {"empty", 0, true},
      {"full", 1000, true},
  };
  for (const Case& c : cases) {
    bar->SetPosition(500);
    const qint64 before = bar->Picture().cacheKey();
    bar->SetPosition(c.position);
    EXPECT_EQ(bar->Picture().cacheKey() != before, c.redrawn) << c.name;
    EXPECT_EQ(bar->Position(), c.position) << c.name;
    EXPECT_EQ(bar->Picture(), Fresh(c.position)) << c.name;
  }
}

// Positions that each moved too little to show still add up.
TEST_F(Gauge, SmallStepsAddUpToTheRightLength) {
  for (int p = 501; p <= 537; ++p) bar->SetPosition(p);
  EXPECT_EQ(bar->Picture(), Fresh(537));
}

// A gauge's text needs the fonts, whose loading is the costliest step of
// the start-up: the text is drawn once the gauge is on show, not before.
TEST(GaugeText, WaitsUntilTheGaugeIsShown) {
  QWidget window;
  window.resize(100, 40);
  TALProgressBar* bar = new TALProgressBar(&window);
  bar->SetShowBorder(false);
  bar->SetBarColorStyle(TBarColorStyle::cs1Color);
  bar->SetBarColor1(clWhite);
  bar->SetBackgroundColor(clWhite);
  bar->setGeometry(0, 0, 80, 30);
  bar->SetPosition(88);
  auto inked = [&] {
    const QImage& p = bar->Picture();
    for (int y = 0; y < p.height(); ++y)
      for (int x = 0; x < p.width(); ++x)
        if (gfx::PixelAt(p, x, y) == clBlack) return true;
    return false;
  };
  EXPECT_FALSE(inked());
  window.show();
  EXPECT_TRUE(inked());
  bar->SetPosition(12);
  EXPECT_TRUE(inked());
}

struct Meter : ::testing::Test {
  QWidget window;
  TGlyphList glyphs{4, 6};
  TMeterImage* meter = new TMeterImage(&window);
  EventCounter hides{QEvent::Hide};
  Meter() {
    for (int d = 0; d < 10; ++d) glyphs.Add(gfx::NewBitmap(4, 6, RGBColor(std::uint8_t(20 * d), 0, 0)));
    meter->SetTransparentColor(clFuchsia);
    meter->SetTransparent(true);
    meter->RightEdge = 60;
    meter->resize(4, 6);
    window.resize(80, 20);
    window.show();
    meter->installEventFilter(&hides);
  }
};

// A meter already on show is redrawn where it is: hiding and showing it
// around the drawing would make the window repaint under it twice.
TEST_F(Meter, AShownMeterIsRedrawnWithoutHiding) {
  DrawMeter(*meter, "12", &glyphs);
  ASSERT_TRUE(meter->isVisible());
  hides.count = 0;
  DrawMeter(*meter, "345", &glyphs);
  EXPECT_EQ(hides.count, 0);
  EXPECT_TRUE(meter->isVisible());
  EXPECT_EQ(meter->width(), 12);
  EXPECT_EQ(meter->x(), 60 - 12);
  EXPECT_EQ(gfx::PixelAt(meter->Picture(), 8, 0), RGBColor(100, 0, 0));
}

TEST_F(Meter, ATextWithoutGlyphsStillHidesTheMeter) {
  DrawMeter(*meter, "12", &glyphs);
  EXPECT_THROW(DrawMeter(*meter, "1,234", &glyphs), EMeterError);
  EXPECT_TRUE(meter->isHidden());
  EXPECT_TRUE(meter->ShownText.empty());
  DrawMeter(*meter, "7", &glyphs);
  EXPECT_TRUE(meter->isVisible());
}

// The window skips painting what lies under a control only when the
// control's own picture covers every pixel of it.
TEST(OpaqueControls, OnlyAWholeSolidPictureHidesWhatIsUnder) {
  struct Case {
    const char* name;
    bool transparent;
    QSize picture;
    QSize control;
    bool opaque;
  } const cases[] = {
      {"solid and covering", false, {30, 10}, {30, 10}, true},
      {"solid and larger", false, {40, 12}, {30, 10}, true},
      {"with a see-through colour", true, {30, 10}, {30, 10}, false},
      {"narrower than the control", false, {20, 10}, {30, 10}, false},
      {"lower than the control", false, {30, 8}, {30, 10}, false},
      {"no picture", false, {0, 0}, {30, 10}, false},
  };
  for (const Case& c : cases) {
    QWidget window;
    window.resize(100, 50);
    TFormRgn control(&window);
    control.SetTransparent(c.transparent);
    control.resize(c.control);
    window.show();
    control.SetPicture(c.picture.isEmpty() ? QImage() : gfx::NewBitmap(c.picture.width(), c.picture.height(), clRed));
    EXPECT_EQ(control.testAttribute(Qt::WA_OpaquePaintEvent), c.opaque) << c.name;
  }
}

TEST(OpaqueControls, GrowingPastThePictureMakesAControlSeeThroughAgain) {
  QWidget window;
  window.resize(100, 50);
  TFormRgn control(&window);
  control.resize(30, 10);
  window.show();
  control.SetPicture(gfx::NewBitmap(30, 10, clRed));
  ASSERT_TRUE(control.testAttribute(Qt::WA_OpaquePaintEvent));
  control.resize(31, 10);
  EXPECT_FALSE(control.testAttribute(Qt::WA_OpaquePaintEvent));
}

// An opaque graph over a background: the window shows the graph's pixels
// where it lies and the background everywhere else, as before.
TEST(OpaqueControls, TheWindowStillShowsEveryPixel) {
  QWidget window;
  window.resize(40, 30);
  TFormRgn background(&window);
  background.setGeometry(0, 0, 40, 30);
  background.SetPicture(gfx::NewBitmap(40, 30, clBlue));
  TLineGraph* graph = new TLineGraph(&window);
  graph->setGeometry(5, 5, 20, 10);
  graph->Color = RGBColor(255, 255, 0);
  graph->Linecolor = clRed;
  graph->VisibleLine = {false, false};
  graph->SetActive(false);
  graph->Position = 50;
  graph->Step();
  window.show();
  const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(gfx::PixelAt(shown, 2, 2), clBlue);
  EXPECT_EQ(gfx::PixelAt(shown, 6, 6), RGBColor(255, 255, 0));
  EXPECT_EQ(gfx::PixelAt(shown, 30, 20), clBlue);
  EXPECT_EQ(shown.copy(5, 5, 20, 10), graph->Picture());
}

}  // namespace
}  // namespace kesto
