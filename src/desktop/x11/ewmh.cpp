/*
 * Sets the skip-taskbar and skip-pager states of an X11 window in one of two ways. Before mapping,
 * it edits the window's own _NET_WM_STATE property; once the window is mapped, it sends the window
 * manager a _NET_WM_STATE client message through the root window. Both do nothing without an X
 * connection or a window id, and both flush at once.
 */
#include "desktop/x11/ewmh.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "desktop/x11/x11_connection.h"

namespace kesto::x11 {

namespace {
constexpr uint32_t kNetWmStateRemove = 0;
constexpr uint32_t kNetWmStateAdd = 1;
constexpr uint32_t kSourceApplication = 1;
}  // namespace

void SetSkipTaskbarProperty(WId window, bool skip) {
  xcb_connection_t* c = Connection();
  if (!c || !window) return;
  const auto id = static_cast<xcb_window_t>(window);
  const xcb_atom_t state = Atom("_NET_WM_STATE");
  const xcb_atom_t wanted[] = {Atom("_NET_WM_STATE_SKIP_TASKBAR"), Atom("_NET_WM_STATE_SKIP_PAGER")};

  // Keep whatever else the state holds (Qt puts its own atoms there).
  std::vector<xcb_atom_t> atoms;
  // Reads at most 1024 32-bit units, so up to 1024 atoms.
  const auto cookie = xcb_get_property(c, 0, id, state, XCB_ATOM_ATOM, 0, 1024);
  if (xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr)) {
    // A property of another type or format, or no property at all, leaves the list empty.
    if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
      const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
      // The value length is in bytes, and each atom takes four of them.
      atoms.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
  }
  // Adding skips atoms that are already present, so repeated calls add no duplicates; removing
  // drops the first match.
  for (xcb_atom_t atom : wanted) {
    const auto at = std::find(atoms.begin(), atoms.end(), atom);
    if (skip) {
      if (at == atoms.end()) atoms.push_back(atom);
    } else if (at != atoms.end()) {
      atoms.erase(at);
    }
  }
  // The whole property is replaced with the merged list.
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, static_cast<uint32_t>(atoms.size()),
                      atoms.data());
  xcb_flush(c);
}

void RequestSkipTaskbar(WId window, bool skip) {
  xcb_connection_t* c = Connection();
  if (!c || !window) return;
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = static_cast<xcb_window_t>(window);
  message.type = Atom("_NET_WM_STATE");
  message.data.data32[0] = skip ? kNetWmStateAdd : kNetWmStateRemove;
  message.data.data32[1] = Atom("_NET_WM_STATE_SKIP_TASKBAR");
  message.data.data32[2] = Atom("_NET_WM_STATE_SKIP_PAGER");
  message.data.data32[3] = kSourceApplication;
  // Propagation is off and only the substructure masks are set, which is the form EWMH asks for in
  // messages to the window manager.
  xcb_send_event(c, 0, Root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(c);
}

}  // namespace kesto::x11
