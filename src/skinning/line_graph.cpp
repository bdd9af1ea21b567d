#include "skinning/line_graph.h"

#include <algorithm>

#include "gfx/raster.h"
#include "skinning/rounding.h"

namespace kesto {
namespace {
// Beyond this a y only lies further outside the picture; keeping it bounded
// keeps the arithmetic of absurd positions far from overflow.
constexpr std::int32_t kYLimit = 1 << 28;
}  // namespace

TLineGraph::TLineGraph(QWidget* parent) : TPictureControl(parent) {
  resize(208, 120);
  timer_.setInterval(interval_);
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { Step(); });
  ComputeBaselineY();
}

std::int32_t TLineGraph::YOfPercent(std::int32_t percent) const {
  // Height / 100 * percent above the bottom, rounded from the exact ratio.
  const std::int64_t y = std::int64_t(height()) - RoundRatioHalfEven(ExactInt(height()) * percent, 100);
  return std::int32_t(std::clamp<std::int64_t>(y, -kYLimit, kYLimit));
}

void TLineGraph::ComputeBaselineY() { baseY_ = YOfPercent(baseline_); }

void TLineGraph::SetBaseline(std::int32_t percent) {
  baseline_ = percent;
  ComputeBaselineY();
  if (ready_) ResetGraph();
}

void TLineGraph::SetGridsize(std::int32_t pixels) {
  gridsize_ = std::max<std::int32_t>(pixels / 2 * 2, 2);
  if (ready_) ResetGraph();
}

void TLineGraph::SetActive(bool on) {
  active_ = on;
  ResetGraph();
  ComputeBaselineY();
  timer_.setInterval(std::max(interval_, 0));
  if (on) {
    timer_.start();
  } else {
    timer_.stop();
  }
}

void TLineGraph::SetInterval(std::int32_t ms) {
  timer_.stop();
  interval_ = ms;
  ComputeBaselineY();
  timer_.setInterval(std::max(interval_, 0));
  if (active_) timer_.start();
}

void TLineGraph::SetTransparentColor(TColor color) { TPictureControl::SetTransparentColor(color); }

void TLineGraph::SetTransParent(bool on) { SetTransparent(on); }

void TLineGraph::Loaded() {
  ready_ = true;
  ResetGraph();
}

template <typename Line>
void TLineGraph::HorizontalGridLines(Line line) const {
  // The lines of the grid laid out from the base line: below it while the
  // previous line was above the bottom, above it while the previous one was
  // below the top, then the base line itself. Lines far outside the picture
  // are skipped in one jump, which leaves the drawn ones where they were.
  // Counted in 64 bits: a skin's grid size may be any 32-bit number, and a
  // line one grid step beyond the picture's edge would overflow 32 bits.
  // A line that lies outside the picture draws nothing wherever it lies,
  // so it is handed on pulled in to kYLimit.
  const std::int64_t h = height();
  const std::int64_t g = gridsize_;
  const auto draw = [&line](std::int64_t y) { line(std::int32_t(std::clamp<std::int64_t>(y, -kYLimit, kYLimit))); };
  std::int64_t y = baseY_;
  if (y < -g) y += (-g - y) / g * g;
  while (y < h) {
    y += g;
    draw(y);
  }
  y = baseY_;
  if (y > h + g) y -= (y - h - g) / g * g;
  while (y > 0) {
    y -= g;
    draw(y);
  }
  line(baseY_);
}

void TLineGraph::ResetGraph() {
  const int w = width();
  const int h = height();
  ComputeBaselineY();
  gfx::Resize(graph_, w, h);
  gfx::FillRect(graph_, 0, 0, w + 1, h + 1, Color);

  if (VisibleLine.Grid) {
    for (std::int64_t x = w; x > 0; x -= gridsize_) {
      gfx::Line(graph_, int(x - 1), 0, int(x - 1), h, Gridcolor);
    }
    HorizontalGridLines([&](std::int32_t y) { gfx::Line(graph_, 0, y, w, y, Gridcolor); });
  }
  if (VisibleLine.Base) gfx::Line(graph_, 0, baseY_, w, baseY_, Basecolor);

  yBeforeLast_ = h;
  yLast_ = h;
  gridStep_ = 1;
  resetWidth_ = w;
  resetHeight_ = h;
  scrollsOn_ = false;
}

void TLineGraph::Step() {
  // A graph resized since its last reset would scroll a picture of the old size.
  if (width() != resetWidth_ || height() != resetHeight_) ResetGraph();
  const int w = width();
  const int h = height();

  // The control shares graph_ for showing it: scrolling it in place would
  // copy the whole picture first. The new frame is drawn into the spare one
  // instead, from the scrolled current frame, and the two change places.
  gfx::Resize(spare_, w, h);
  gfx::CopyRect(spare_, 0, 0, graph_, 2, 0, w - 2, h);
  graph_.swap(spare_);
  // The two newest columns: blanked (what a two-pixel pen's upright line at
  // the right edge covers), then the grid's and the base line's pieces, as
  // plain fills.
  gfx::FillRect(graph_, w - 2, 0, w, h, Color);

  if (VisibleLine.Grid) {
    if (gridsize_ / 2 == gridStep_) {
      gfx::FillRect(graph_, w - 1, 0, w, h, Gridcolor);
      gridStep_ = 0;
    }
    ++gridStep_;
    HorizontalGridLines([&](std::int32_t y) { gfx::FillRect(graph_, w - 2, y, w, y + 1, Gridcolor); });
  }
  if (VisibleLine.Base) gfx::FillRect(graph_, w - 2, baseY_, w, baseY_ + 1, Basecolor);

  const std::int32_t newY = YOfPercent(Position);
  gfx::Pen pen(graph_, Linecolor);
  // The previous segment is drawn again: the blanking may have cut it.
  pen.MoveTo(w - 4, yBeforeLast_);
  pen.LineTo(w - 2, yLast_);
  pen.LineTo(w, newY);

  if (Style == TStyle::area) {
    // Filled under the previous segment only: the newest one is filled at the
    // next step, once it has moved two pixels to the left.
    gfx::Line(graph_, w - 4, yBeforeLast_, w - 4, h, Linecolor);
    gfx::Line(graph_, w - 2, yLast_, w - 2, h, Linecolor);
    gfx::Line(graph_, w - 3, HalfTowardZero(yBeforeLast_ + yLast_), w - 3, h, Linecolor);
  }

  yBeforeLast_ = yLast_;
  yLast_ = newY;

  // The control shows a copy; the next step detaches the graph picture from it.
  // Since the last step only the four newest columns changed (the previous
  // segment among them); since a reset, everything.
  if (scrollsOn_) {
    SetScrolledPicture(graph_, 2, 4);
  } else {
    SetPicture(graph_);
    scrollsOn_ = true;
  }
  if (OnUpdate) OnUpdate(*this);
}

}  // namespace kesto
