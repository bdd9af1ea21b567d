#pragma once
// The X connection of the running Qt application, when there is one. Every
// X11 call of the program goes through here: under any other platform
// (offscreen in tests) Qt still answers with a native interface whose
// connection is null, and using that would crash, so the platform name is
// checked first.
#include <xcb/xcb.h>

namespace kesto::x11 {

// True on the xcb platform with a live connection.
bool Available();
xcb_connection_t* Connection();  // null when not Available()
xcb_window_t Root();             // the root window of the default screen; 0 when not Available()
xcb_atom_t Atom(const char* name);
// Sends what Qt and we have buffered; harmless without X.
void Flush();

}  // namespace kesto::x11
