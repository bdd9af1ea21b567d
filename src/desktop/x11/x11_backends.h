#pragma once
// The X11 backends of the desktop services, as the backend chooser sees
// them: each is made only on the xcb platform with a live connection (and,
// for the tray, a tray host's selection), else nothing is made. No X type
// shows here, so the chooser needs none.
#include <memory>

#include "desktop/hot_key_grabber.h"
#include "desktop/tray_backend.h"
#include "desktop/window_stacking.h"

namespace kesto::x11 {

std::unique_ptr<HotKeyGrabber> MakeHotKeyGrabber();
std::shared_ptr<WindowStacking> MakeWindowStacking();
// The icon as a window of its own that the tray embeds.
std::unique_ptr<TrayBackend> MakeTrayBackend(TrayBackend::Sink sink);

}  // namespace kesto::x11
