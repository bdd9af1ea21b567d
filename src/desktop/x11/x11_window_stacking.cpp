/*
 * Implements window stacking for X11 on top of Qt window flags and the EWMH helpers. Monitors()
 * starts from Qt's monitor list and narrows each work area by the strips that managed windows
 * reserve. Struts() reads _NET_CLIENT_LIST from the root, then each window's strut properties,
 * batching requests before replies.
 */
#include "desktop/x11/x11_window_stacking.h"

#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>

#include "desktop/qt_monitors.h"
#include "desktop/strut_work_area.h"

#include "desktop/x11/ewmh.h"
#include "desktop/x11/x11_connection.h"

namespace kesto::x11 {

void X11WindowStacking::SetAlwaysOnTop(QWidget& window, bool on) {
  QWindow* native = window.windowHandle();
  if (!native) return;
  native->setFlag(Qt::WindowStaysOnTopHint, on);
  Flush();  // the state request must not wait in the buffer for other traffic
}

// Writes the property onto the window directly, whereas RequestSkipTaskbar goes through the EWMH
// helper of the same name.
void X11WindowStacking::MarkSkipTaskbar(QWidget& window, bool skip) { SetSkipTaskbarProperty(window.winId(), skip); }

void X11WindowStacking::RequestSkipTaskbar(QWidget& window, bool skip) {
  x11::RequestSkipTaskbar(window.winId(), skip);
}

void X11WindowStacking::Flush() { x11::Flush(); }

namespace {

// Deleter for xcb replies, which are malloc'd, so Reply owns and frees them on every early return.
struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// The strips the managed windows reserve: _NET_WM_STRUT_PARTIAL, else the
// older _NET_WM_STRUT (strips along the whole edge). The requests go out
// together and the answers are read after, so it costs two round trips.
std::vector<StrutPartial> Struts(xcb_connection_t* connection, xcb_window_t root) {
  std::vector<StrutPartial> struts;
  // Up to 4096 32-bit window ids; a longer list is cut off.
  const Reply<xcb_get_property_reply_t> list(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, root, Atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 0, 4096), nullptr));
  // No list, or one not made of 32-bit values, means no strips at all.
  if (!list || list->format != 32) return struts;
  const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
  // The value length is in bytes, four per window id.
  const int count = xcb_get_property_value_length(list.get()) / 4;
  const xcb_atom_t partial = Atom("_NET_WM_STRUT_PARTIAL"), plain = Atom("_NET_WM_STRUT");
  std::vector<std::pair<xcb_get_property_cookie_t, xcb_get_property_cookie_t>> cookies;
  // Guards reserve against a negative count.
  cookies.reserve(static_cast<std::size_t>(std::max(count, 0)));
  // All requests are queued before any reply is read, so the reads below wait on one batch rather
  // than one window at a time.
  for (int i = 0; i < count; ++i)
    cookies.emplace_back(xcb_get_property(connection, 0, windows[i], partial, XCB_ATOM_CARDINAL, 0, 12),
                         xcb_get_property(connection, 0, windows[i], plain, XCB_ATOM_CARDINAL, 0, 4));
  for (const auto& [partialCookie, plainCookie] : cookies) {
    const Reply<xcb_get_property_reply_t> full(xcb_get_property_reply(connection, partialCookie, nullptr));
    const Reply<xcb_get_property_reply_t> old(xcb_get_property_reply(connection, plainCookie, nullptr));
    StrutPartial strut{};
    const auto values = [](const xcb_get_property_reply_t* reply, int wanted) -> const std::uint32_t* {
      // Rejects a missing reply, a wrong format, or fewer values than wanted.
      if (!reply || reply->format != 32 || xcb_get_property_value_length(reply) < wanted * 4) return nullptr;
      return static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    };
    if (const std::uint32_t* v = values(full.get(), 12)) {
      std::copy(v, v + 12, strut.begin());
    } else if (const std::uint32_t* w = values(old.get(), 4)) {
      std::copy(w, w + 4, strut.begin());
      // Indices 5, 7, 9 and 11 are the end coordinates of the four strips; their starts stay 0
      // from the zeroed strut. For example, a plain strut of {0, 0, 30, 0} becomes top 30 spanning
      // x from 0 to UINT32_MAX.
      for (std::size_t end = 5; end < 12; end += 2) strut[end] = UINT32_MAX;  // the whole edge
    } else {
      // A window with neither property reserves nothing and is left out.
      continue;
    }
    struts.push_back(strut);
  }
  return struts;
}

}  // namespace

std::optional<std::vector<MonitorArea>> X11WindowStacking::Monitors() const {
  std::vector<MonitorArea> monitors = QtMonitors();
  xcb_connection_t* connection = Connection();
  // Without X the result is Qt's list unchanged, never an empty optional.
  if (!connection) return monitors;
  const xcb_window_t root = Root();
  const Reply<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, root), nullptr));
  if (!geometry) return monitors;
  const std::vector<StrutPartial> struts = Struts(connection, root);
  // The root window's size is the frame the struts are measured against.
  const QSize screen(geometry->width, geometry->height);
  for (MonitorArea& monitor : monitors) {
    // The narrower of the two: Qt's own (from _NET_WORKAREA with one
    // monitor) and the one the strips leave.
    monitor.workArea = monitor.workArea.intersected(WorkAreaFromStruts(monitor.geometry, screen, struts));
    // A strip covering the whole monitor would leave nothing, so the full geometry is used then.
    if (monitor.workArea.isEmpty()) monitor.workArea = monitor.geometry;
  }
  return monitors;
}

}  // namespace kesto::x11
