#pragma once
// Which monitor a window belongs to, and where it goes so that none of it is
// lost: a saved place on a monitor that has since been unplugged, a monitor
// that shrank or moved. Pure rules on rectangles, shared by the X11 window
// (Qt's screens) and the Wayland layer surface (the compositor's outputs).
#include <QPoint>
#include <QRect>

#include <cstddef>
#include <optional>
#include <vector>

namespace kesto {

struct MonitorArea {
  QRect geometry;  // the whole monitor in desktop coordinates
  QRect workArea;  // the part that panels leave free; the whole when unknown
  friend bool operator==(const MonitorArea&, const MonitorArea&) = default;
};

// The rectangle of a window of `size` at `at`, pulled in from the far ends of
// int's range so that its edges can be represented (a settings file may say
// any number).
QRect WindowRect(QPoint at, QSize size);

// The monitor a window of `rect` belongs to: one that holds all of it (the
// first such); else the one holding the largest part of it; else the one
// nearest to it. None when there is no monitor (empty ones are skipped).
std::optional<std::size_t> MonitorFor(const std::vector<MonitorArea>& monitors, const QRect& rect);

// Whether `rect` lies wholly on one monitor.
bool FullyOnAMonitor(const std::vector<MonitorArea>& monitors, const QRect& rect);

// Where the top-left of a window of `rect` goes: where it is when it lies
// wholly on a monitor; else wholly into the work area of the monitor it
// belongs to (MonitorFor), moved as little as it can be, and with its
// top-left in the work area's when it is larger. None when there is no
// monitor.
std::optional<QPoint> KeptOnAMonitor(const std::vector<MonitorArea>& monitors, const QRect& rect);

// The place inside `area` nearest to a window of `rect`: its top-left is
// kept on `area`'s top-left side when the window is larger.
QPoint MovedInto(const QRect& area, const QRect& rect);

}  // namespace kesto
