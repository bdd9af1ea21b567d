/*
 * Builds the X11 desktop backends, returning null when no live xcb connection exists, so callers
 * can fall back to another backend.
 */
#include "desktop/x11/x11_backends.h"

#include "desktop/x11/x11_connection.h"
#include "desktop/x11/x11_window_stacking.h"
#include "desktop/x11/xcb_hot_key_grabber.h"
#include "desktop/x11/xembed_tray_window.h"

namespace kesto::x11 {

std::unique_ptr<HotKeyGrabber> MakeHotKeyGrabber() {
  if (!Available()) return nullptr;
  return std::make_unique<XcbHotKeyGrabber>();
}

std::shared_ptr<WindowStacking> MakeWindowStacking() {
  if (!Available()) return nullptr;
  return std::make_shared<X11WindowStacking>();
}

// No Available() check here: Create itself returns null without a connection or when the tray
// host's picture format cannot be served.
std::unique_ptr<TrayBackend> MakeTrayBackend(TrayBackend::Sink sink) {
  return XEmbedTrayWindow::Create(std::move(sink));
}

}  // namespace kesto::x11
