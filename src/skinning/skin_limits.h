#pragma once
// How large a skin may make the window and its widgets. Skins are downloaded
// from strangers, and one line of one can ask for a widget of 2^31 pixels a
// side: every size and place a skin gives is bounded here before anything is
// allocated for it.
#include <cstdint>
#include <string>

namespace kesto {

// The longest side of any skin picture or widget, in pixels. Qt's raster
// paint engine and the X server handle pictures up to this size without
// trouble (X pixmaps and window shapes work in 16-bit coordinates, so 32767
// is the hard wall), and it is several times any screen's width.
inline constexpr std::int64_t kMaxSkinSide = 16384;

// All the pixels one skin may hold at once: its background, every widget's
// area and every picture it reads. 64 M pixels are 256 MB as 32-bit
// pixels; the largest skins in use (a full-screen background and a few
// screen-wide graphs) take a tenth of it, while a skin that repeats large
// elements to exhaust memory meets it long before.
inline constexpr std::int64_t kMaxSkinPixels = std::int64_t{64} << 20;

// The farthest a widget may be placed from the window's corner. A widget
// beyond it lies outside any window (one is at most kMaxSkinSide a side)
// whatever its size, so pulling a position in to it changes nothing seen,
// and keeps Qt's int rectangle arithmetic (right = left + width - 1) far
// from overflow.
inline constexpr std::int32_t kMaxSkinPosition = 4 * kMaxSkinSide;

// The most glyph cells a meter shows; a longer text is cut off at the right.
// No value a meter shows has more than twenty characters.
inline constexpr std::int64_t kMaxMeterCells = 64;

// A skin's position pulled into -kMaxSkinPosition..kMaxSkinPosition.
std::int32_t ClampSkinPosition(std::int32_t position);

// The pixels a skin has taken so far.
class TSkinBudget {
 public:
  // Takes width x height pixels for `what` (an element or file, as the
  // message names it). Throws ESkinError when a side is longer than
  // kMaxSkinSide or the skin would hold more than kMaxSkinPixels in all;
  // nothing is taken then.
  void Take(const std::string& what, std::int64_t width, std::int64_t height);
  std::int64_t Used() const { return used_; }
  std::int64_t Left() const { return kMaxSkinPixels - used_; }
  // How often Take refused for the total (not for a side): a report can
  // tell the skin's excess once instead of for every element beyond it.
  int TotalRefusals() const { return totalRefusals_; }

 private:
  std::int64_t used_ = 0;
  int totalRefusals_ = 0;
};

}  // namespace kesto
