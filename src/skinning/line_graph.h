#pragma once
// TLineGraph: a scrolling strip chart. Each step shifts the picture two pixels
// to the left and draws the newest value at the right edge, as a line or a
// filled area, over an optional grid and base line.
#include <QImage>
#include <QTimer>

#include <cstdint>
#include <functional>

#include "skinning/picture_control.h"

namespace kesto {

enum class TStyle { line, area };

// Which of the base line and the grid are drawn.
struct TVisibleLines {
  bool Base = true;
  bool Grid = true;
  bool operator==(const TVisibleLines&) const = default;
};

class TLineGraph : public TPictureControl {
 public:
  using Notify = std::function<void(TLineGraph& sender)>;

  explicit TLineGraph(QWidget* parent = nullptr);

  std::int32_t Baseline() const { return baseline_; }
  void SetBaseline(std::int32_t percent);
  // Stored rounded toward zero to an even number; below 2 it is taken as 2,
  // because the grid loops could never advance with a spacing of 0.
  std::int32_t Gridsize() const { return gridsize_; }
  void SetGridsize(std::int32_t pixels);
  bool Active() const { return active_; }
  void SetActive(bool on);
  std::int32_t Interval() const { return interval_; }
  void SetInterval(std::int32_t ms);
  void SetTransparentColor(TColor color);
  void SetTransParent(bool on);

  // Plain values, read by the next reset or step.
  std::int32_t Position = 50;  // percent: 0 at the bottom, 100 at the top
  TColor Color = RGBColor(0, 0, 0);
  TColor Gridcolor = RGBColor(0, 128, 0);
  TColor Linecolor = RGBColor(0, 255, 0);
  TColor Basecolor = RGBColor(255, 0, 0);
  TStyle Style = TStyle::line;
  TVisibleLines VisibleLine;
  Notify OnUpdate;

  // The stored configuration has been applied: from now on grid and base-line
  // changes reset the graph.
  void Loaded();

  // Clears the graph picture and draws the grid; shown from the next step on.
  void ResetGraph();
  // Advances the chart by one step and shows it.
  void Step();

  const QImage& GraphBitmap() const { return graph_; }
  std::int32_t BaselineY() const { return baseY_; }

 private:
  void ComputeBaselineY();
  std::int32_t YOfPercent(std::int32_t percent) const;
  // Calls line(y) for every horizontal grid line; a template so that the
  // two-pixel pieces each step draws cost no call through a function object.
  template <typename Line>
  void HorizontalGridLines(Line line) const;

  std::int32_t baseline_ = 50;
  std::int32_t gridsize_ = 16;
  bool active_ = false;
  std::int32_t interval_ = 500;
  bool ready_ = false;
  int resetWidth_ = -1;
  int resetHeight_ = -1;
  QImage graph_;
  // The picture the next step is drawn into: the previous frame, no longer
  // shown, so drawing into it copies nothing.
  QImage spare_;
  QTimer timer_;
  // Whether the shown picture is the one the next step scrolls: not after a
  // reset.
  bool scrollsOn_ = false;
  std::int32_t yBeforeLast_ = 0;
  std::int32_t yLast_ = 0;
  std::int32_t baseY_ = 0;
  std::int32_t gridStep_ = 1;
};

}  // namespace kesto
