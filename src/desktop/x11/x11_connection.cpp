/*
 * Wraps the Qt application's xcb connection with small helpers for the root window, atom lookup
 * and flushing. Each helper asks Connection() again and returns a neutral value (null, 0,
 * XCB_ATOM_NONE) when X is absent.
 */
#include "desktop/x11/x11_connection.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>

namespace kesto::x11 {

xcb_connection_t* Connection() {
  // Checked before the native interface is asked for.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* native = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return native ? native->connection() : nullptr;
}

bool Available() { return Connection() != nullptr; }

xcb_window_t Root() {
  xcb_connection_t* c = Connection();
  if (!c) return 0;
  const xcb_setup_t* setup = xcb_get_setup(c);
  // Takes the first screen the setup lists.
  return setup ? xcb_setup_roots_iterator(setup).data->root : 0;
}

xcb_atom_t Atom(const char* name) {
  xcb_connection_t* c = Connection();
  if (!c) return XCB_ATOM_NONE;
  // A blocking round trip; only_if_exists is 0, so the server creates the atom when it has no such
  // name yet.
  const auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
  // The error out-pointer is null, so any failure just yields a null reply and thus XCB_ATOM_NONE.
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
  if (!reply) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  // xcb replies are malloc'd, so they are released with free.
  std::free(reply);
  return atom;
}

void Flush() {
  if (xcb_connection_t* c = Connection()) xcb_flush(c);
}

}  // namespace kesto::x11
