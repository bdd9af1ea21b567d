/*
 * Starts from the monitor's edges. A strut shrinks one side when the span of its strip meets the
 * monitor along that edge. Right and bottom struts are measured from the screen's far edges. For
 * example, on a 3840 by 1080 screen with the monitor at (1920, 0, 1920, 1080), a right strut of 40
 * over y 0 to 1079 gives edge 3800, and the work area is 1880 wide.
 */
#include "desktop/strut_work_area.h"

#include <algorithm>

namespace kesto {
namespace {

// Whether the span [start, end] (inclusive, as the property gives it)
// meets [low, low + length).
bool Meets(std::uint32_t start, std::uint32_t end, int low, int length) {
  // Counted in long long, so low + length cannot overflow int.
  return static_cast<long long>(start) < static_cast<long long>(low) + length && static_cast<long long>(end) >= low;
}

}  // namespace

QRect WorkAreaFromStruts(const QRect& monitor, QSize screen, const std::vector<StrutPartial>& struts) {
  // Edges as coordinates past the last pixel, in 64 bits against odd values.
  long long left = monitor.x(), top = monitor.y();
  long long right = left + monitor.width(), bottom = top + monitor.height();
  for (const StrutPartial& s : struts) {
    // A left strut counts only when it reaches past the monitor's left edge: a strut of 30 does
    // nothing to a monitor at x 1920.
    if (s[0] > 0 && Meets(s[4], s[5], monitor.y(), monitor.height()) && static_cast<long long>(s[0]) > monitor.x())
      left = std::max<long long>(left, s[0]);
    if (s[1] > 0 && Meets(s[6], s[7], monitor.y(), monitor.height())) {
      const long long edge = static_cast<long long>(screen.width()) - s[1];
      // A right edge at or beyond the current one leaves it unchanged.
      if (edge < right) right = std::min(right, edge);
    }
    if (s[2] > 0 && Meets(s[8], s[9], monitor.x(), monitor.width()) && static_cast<long long>(s[2]) > monitor.y())
      top = std::max<long long>(top, s[2]);
    if (s[3] > 0 && Meets(s[10], s[11], monitor.x(), monitor.width())) {
      const long long edge = static_cast<long long>(screen.height()) - s[3];
      if (edge < bottom) bottom = std::min(bottom, edge);
    }
  }
  // When the struts leave no width or no height, the whole monitor is the work area.
  if (right <= left || bottom <= top) return monitor;
  return QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
               static_cast<int>(bottom - top));
}

}  // namespace kesto
