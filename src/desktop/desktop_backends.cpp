// The one place that chooses a desktop backend for each service, from the
// window system the application runs on. A new backend is one more choice
// here and a folder of its own; the rules above the interfaces stay as they are.
#include "desktop/hot_key_grabber.h"
#include "desktop/qt_tray_backend.h"
#include "desktop/tray_backend.h"
#include "desktop/window_stacking.h"
#include "desktop/x11/x11_connection.h"
#include "desktop/x11/x11_window_stacking.h"
#include "desktop/x11/xcb_hot_key_grabber.h"
#include "desktop/x11/xembed_tray_window.h"

namespace kesto {

std::unique_ptr<HotKeyGrabber> MakeHotKeyGrabber() {
  if (x11::Available()) return std::make_unique<x11::XcbHotKeyGrabber>();
  return std::make_unique<InertHotKeyGrabber>();
}

std::shared_ptr<WindowStacking> MakeWindowStacking() {
  if (x11::Available()) return std::make_shared<x11::X11WindowStacking>();
  return std::make_shared<QtWindowStacking>();
}

std::unique_ptr<TrayBackend> MakeTrayBackend(TrayBackend::Sink sink) {
  // On X11 the icon is a window of its own that the tray embeds: a new
  // picture every second costs it a few image requests, where Qt's tray
  // icon repaints through its widget painting.
  if (std::unique_ptr<XEmbedTrayWindow> own = XEmbedTrayWindow::Create(sink)) return own;
  return std::make_unique<QtTrayBackend>(std::move(sink));
}

}  // namespace kesto
