// Controls drawn on the window's background must show exactly what controls
// that paint themselves show: two windows are built alike, one each way, put
// through the same changes, and compared pixel for pixel, both as a grab
// (painted through a painter) and as the window's buffer holds it (written
// straight into it).
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "gfx/raster.h"
#include "gfx/window_presenter.h"
#include "skinning/form_rgn.h"
#include "skinning/pixel_helpers.h"

namespace kesto {
namespace {

constexpr TColor kKey = clFuchsia;
constexpr TColor kYellow = RGBColor(255, 255, 0);
constexpr TColor kAqua = RGBColor(0, 255, 255);
constexpr TColor kPurple = RGBColor(128, 0, 128);
constexpr TColor kNavy = RGBColor(0, 0, 128);
constexpr TColor kGreen = RGBColor(0, 128, 0);

QImage Striped(int w, int h, TColor a, TColor b) {
  QImage picture = gfx::NewBitmap(w, h, a);
  for (int y = 0; y < h; y += 2) gfx::FillRect(picture, 0, y, w, y + 1, b);
  return picture;
}

// Colours that change from column to column, as a graph's do.
QImage Slanted(int w, int h) {
  QImage picture = gfx::NewBitmap(w, h, kNavy);
  for (int y = 0; y < h; ++y)
    for (int x = (y * 2) % 5; x < w; x += 5) gfx::FillRect(picture, x, y, x + 2, y + 1, RGBColor(40 * (x % 6), 255, 0));
  return picture;
}

// A digit-like picture: a frame round a hole of the key colour.
QImage Keyed(int w, int h, TColor ink) {
  QImage picture = gfx::NewBitmap(w, h, kKey);
  gfx::FillRect(picture, 0, 0, w, 1, ink);
  gfx::FillRect(picture, 0, h - 1, w, h, ink);
  gfx::FillRect(picture, 0, 0, 1, h, ink);
  gfx::FillRect(picture, w - 1, 0, w, h, ink);
  return picture;
}

// `control`'s picture moved `shift` pixels to the left, with `fresh` new
// columns of `ink` at the right (a graph's step), shown as such.
void Scroll(TPictureControl& control, int shift, int fresh, TColor ink) {
  const QImage& before = control.Picture();
  QImage after = gfx::NewBitmap(before.width(), before.height(), ink);
  if (shift < before.width()) gfx::CopyRect(after, 0, 0, before, shift, 0, before.width() - shift, before.height());
  for (int y = 0; y < after.height(); y += 3)
    gfx::FillRect(after, std::max(after.width() - fresh, 0), y, after.width(), y + 1, ink ^ 0xFFFFFFu);
  control.SetScrolledPicture(after, shift, fresh);
}

// A window as a skin builds it: a background and, over it, a solid graph, a
// keyed meter lying partly over the graph, and a control whose picture is
// smaller than the control.
struct Window {
  QWidget window;
  TFormRgn* background = new TFormRgn(&window);
  TPictureControl* graph = new TPictureControl(&window);
  TPictureControl* meter = new TPictureControl(&window);
  TPictureControl* small = new TPictureControl(&window);

  explicit Window(bool canvas) {
    window.resize(70, 45);
    background->setGeometry(0, 0, 64, 40);  // the window's colour shows beyond it
    background->SetPicture(Striped(64, 40, RGBColor(90, 90, 90), RGBColor(30, 60, 90)));
    graph->setGeometry(5, 5, 24, 12);
    graph->SetPicture(Striped(24, 12, kNavy, clLime));
    meter->setGeometry(20, 9, 14, 8);
    meter->SetTransparent(true);
    meter->SetTransparentColor(kKey);
    meter->SetPicture(Keyed(14, 8, clRed));
    small->setGeometry(40, 20, 15, 15);
    small->SetPicture(gfx::NewBitmap(10, 10, kYellow));
    if (canvas)
      for (TPictureControl* control : {graph, meter, small}) control->SetCanvas(background);
    window.move(canvas ? 200 : 0, 0);
    window.show();
    Settle();
  }

  static void Settle() { test::Settle(); }
  QImage Grabbed() { return window.grab().toImage().convertToFormat(QImage::Format_RGB32); }
  QImage Buffer() {
    Settle();
    return Shown();
  }
  // The window's buffer as it is, with no event handled first.
  QImage Shown() { return test::Shown(window); }
};

TEST(PictureCanvas, ShowsWhatSelfPaintingControlsShow) {
  struct Step {
    const char* name;
    std::function<void(Window&)> change;
  } const steps[] = {
      {"as built", [](Window&) {}},
      {"a new picture under the meter", [](Window& w) { w.graph->SetPicture(Striped(24, 12, clWhite, clBlue)); }},
      {"a new meter picture", [](Window& w) { w.meter->SetPicture(Keyed(14, 8, kAqua)); }},
      {"the graph scrolled under the meter", [](Window& w) { Scroll(*w.graph, 2, 4, kPurple); }},
      {"the meter inside the graph", [](Window& w) { w.meter->move(8, 7); }},
      {"the graph hidden under the meter", [](Window& w) { w.graph->hide(); }},
      {"the graph shown under the meter", [](Window& w) { w.graph->show(); }},
      {"the graph grown under the meter", [](Window& w) { w.graph->resize(28, 14); }},
      {"the graph moved under the meter", [](Window& w) { w.graph->move(3, 4); }},
      {"the meter moved", [](Window& w) { w.meter->move(30, 24); }},
      {"the meter grown", [](Window& w) { w.meter->resize(20, 8); }},
      {"the graph given a picture of its size", [](Window& w) { w.graph->SetPicture(Slanted(28, 14)); }},
      {"the graph scrolled", [](Window& w) { Scroll(*w.graph, 2, 4, kAqua); }},
      {"the graph scrolled again", [](Window& w) { Scroll(*w.graph, 2, 4, kYellow); }},
      {"the graph scrolled twice before it is shown",
       [](Window& w) {
         Scroll(*w.graph, 2, 4, kPurple);
         Scroll(*w.graph, 3, 1, kGreen);
       }},
      {"the graph scrolled by its whole width", [](Window& w) { Scroll(*w.graph, 28, 2, kNavy); }},
      {"the graph given a new picture, then scrolled",
       [](Window& w) {
         w.graph->SetPicture(Slanted(28, 14));
         Scroll(*w.graph, 2, 2, kAqua);
       }},
      {"the graph scrolled while hidden",
       [](Window& w) {
         w.graph->hide();
         Scroll(*w.graph, 2, 4, kPurple);
         Scroll(*w.graph, 2, 4, kAqua);
       }},
      {"the graph shown after scrolling while hidden", [](Window& w) { w.graph->show(); }},
      {"the graph scrolled after being shown", [](Window& w) { Scroll(*w.graph, 2, 4, kGreen); }},
      {"the graph scrolled and painted by the window before it is shown",
       [](Window& w) {
         Scroll(*w.graph, 2, 4, kYellow);
         w.graph->repaint();
       }},
      {"the meter placed anew, smaller, over the background alone",
       [](Window& w) { w.meter->SetPlace(QRect(2, 30, 8, 8)); }},
      {"the meter placed over the graph", [](Window& w) { w.meter->SetPlace(QRect(6, 6, 14, 8)); }},
      {"the graph placed anew under the meter", [](Window& w) { w.graph->SetPlace(QRect(4, 3, 20, 12)); }},
      {"the meter placed partly outside the window", [](Window& w) { w.meter->SetPlace(QRect(60, 40, 20, 8)); }},
      {"the meter placed back, under the small control", [](Window& w) { w.meter->SetPlace(QRect(34, 18, 14, 8)); }},
      {"the meter's key colour changed", [](Window& w) { w.meter->SetTransparentColor(kAqua); }},
      {"the meter solid", [](Window& w) { w.meter->SetTransparent(false); }},
      {"the graph hidden", [](Window& w) { w.graph->hide(); }},
      {"the graph shown", [](Window& w) { w.graph->show(); }},
      {"the small control given a larger picture",
       [](Window& w) { w.small->SetPicture(gfx::NewBitmap(20, 20, kGreen)); }},
      {"the meter deleted",
       [](Window& w) {
         delete w.meter;
         w.meter = nullptr;
       }},
      {"the background moved", [](Window& w) { w.background->move(3, 2); }},
      {"a new background", [](Window& w) { w.background->SetPicture(gfx::NewBitmap(50, 30, kPurple)); }},
  };
  Window own(false), drawn(true);
  for (const Step& step : steps) {
    step.change(own);
    step.change(drawn);
    Window::Settle();
    EXPECT_EQ(drawn.Grabbed(), own.Grabbed()) << step.name;
    EXPECT_EQ(drawn.Buffer(), own.Buffer()) << step.name;
  }
}

// The refresh holds what its steps change and shows it all when they are
// done: nothing before, everything at once when the last hold ends, with no
// turn of the event loop needed.
TEST(PictureCanvas, HeldChangesShowTogetherWhenTheLastHoldEnds) {
  Window own(false), drawn(true);
  const QImage before = drawn.Buffer();
  const auto change = [](Window& w) {
    w.graph->SetPicture(Striped(24, 12, clWhite, clBlue));
    w.meter->SetPlace(QRect(30, 24, 10, 8));
    w.small->SetPicture(gfx::NewBitmap(12, 12, kGreen));
  };
  change(own);
  {
    const TPictureCanvas::Hold outer(drawn.background);
    {
      const TPictureCanvas::Hold inner(drawn.background);
      change(drawn);
    }
    Window::Settle();
    EXPECT_EQ(drawn.Shown(), before) << "shown while still held";
  }
  EXPECT_EQ(drawn.Shown(), own.Buffer()) << "not shown when the hold ended";
  Window::Settle();
  EXPECT_EQ(drawn.Buffer(), own.Buffer());
}

// A control whose picture only scrolled has the window system move the pixels
// it already has: only the new columns are drawn into the window's buffer.
// Told so of a picture that changed everywhere, the window shows the old
// pixels moved, and the new ones in the new columns alone.
TEST(PictureCanvas, AScrolledPictureHasOnlyItsNewColumnsDrawn) {
  Window drawn(true);
  drawn.meter->move(40, 30);  // nothing lies over the graph
  drawn.graph->SetPicture(Slanted(24, 12));
  for (int step = 0; step < 3; ++step) {
    const QImage before = drawn.Buffer();
    drawn.graph->SetScrolledPicture(gfx::NewBitmap(24, 12, clRed), 2, 3);
    QImage expected = before;
    const QRect place = drawn.graph->geometry();  // the background lies at the window's corner
    gfx::CopyRect(expected, place.x(), place.y(), before, place.x() + 2, place.y(), place.width() - 2, place.height());
    gfx::FillRect(expected, place.right() - 2, place.top(), place.right() + 1, place.bottom() + 1, clRed);
    EXPECT_EQ(drawn.Buffer(), expected) << "step " << step;
  }
}

// A step may replace the skin: a hold outlives its canvas harmlessly.
TEST(PictureCanvas, AHoldOutlivesItsCanvas) {
  Window drawn(true);
  const TPictureCanvas::Hold hold(drawn.background);
  drawn.meter->SetPicture(Keyed(14, 8, clBlue));
  delete drawn.background;
  drawn.background = nullptr;
}

// A control drawn on a canvas paints its whole area, so the window never
// paints beneath it first.
TEST(PictureCanvas, ControlsOnACanvasAreOpaque) {
  Window drawn(true);
  for (TPictureControl* control : {drawn.graph, drawn.meter, drawn.small})
    EXPECT_TRUE(control->testAttribute(Qt::WA_OpaquePaintEvent));
  drawn.meter->SetCanvas(nullptr);
  EXPECT_FALSE(drawn.meter->testAttribute(Qt::WA_OpaquePaintEvent));
}

// The canvas outlives nothing it must not: a control whose canvas is gone
// paints itself again, and a canvas forgets a deleted control.
TEST(PictureCanvas, EitherMayGoFirst) {
  Window drawn(true);
  delete drawn.background;
  drawn.background = nullptr;
  drawn.meter->SetPicture(Keyed(14, 8, clBlue));
  Window::Settle();
  EXPECT_EQ(gfx::PixelAt(drawn.Grabbed(), 20, 9), clBlue);
  EXPECT_FALSE(drawn.meter->testAttribute(Qt::WA_OpaquePaintEvent));
}

}  // namespace
}  // namespace kesto

namespace kesto {
namespace {

// A window shown on a surface of the program's own: what the canvas writes
// into the window's buffer is handed to the surface's presenter, region by
// region, and never flushed to Qt's window.
class RecordingPresenter : public WindowPresenter {
 public:
  explicit RecordingPresenter(const QObject* window) { PresentFor(window); }
  void Present(const QRegion& region) override { regions.push_back(region); }
  std::vector<QRegion> regions;
};

TEST(PictureCanvas, ChangesGoToTheWindowsPresenter) {
  Window drawn(true);
  RecordingPresenter presenter(&drawn.window);
  drawn.small->SetPicture(gfx::NewBitmap(12, 12, kGreen));  // nothing lies over it
  Window::Settle();
  ASSERT_EQ(presenter.regions.size(), 1u);
  EXPECT_EQ(presenter.regions[0], QRegion(drawn.small->geometry()));
  // The buffer holds the new pixels for the presenter to read.
  Window own(false);
  own.small->SetPicture(gfx::NewBitmap(12, 12, kGreen));
  EXPECT_EQ(drawn.Buffer(), own.Buffer());
}

TEST(PictureCanvas, AWindowWithoutAPresenterHasNone) {
  Window drawn(true);
  EXPECT_EQ(WindowPresenter::Of(&drawn.window), nullptr);
  {
    RecordingPresenter presenter(&drawn.window);
    EXPECT_EQ(WindowPresenter::Of(&drawn.window), &presenter);
  }
  EXPECT_EQ(WindowPresenter::Of(&drawn.window), nullptr);
}

}  // namespace
}  // namespace kesto
