// The one place that chooses a backend for each desktop service, from the
// window system the application runs on. A new backend is one more choice
// here and a folder of its own; the rules above the interfaces stay as they
// are.
#include <QDBusConnection>

#include "desktop/dbus/portal_hot_key_grabber.h"
#include "desktop/dbus/sni_tray_backend.h"
#include "desktop/desktop_log.h"
#include "desktop/hot_key_grabber.h"
#include "desktop/qt_tray_backend.h"
#include "desktop/tray_backend.h"
#include "desktop/wayland/layer_shell_window.h"
#include "desktop/window_stacking.h"
#include "desktop/window_system_prepared.h"
#include "desktop/x11/x11_backends.h"

namespace kesto {

std::unique_ptr<HotKeyGrabber> MakeHotKeyGrabber() {
  // In a Wayland session X11 grabs see keys only while an X11 window has
  // the focus (XWayland), so the desktop's shortcut service comes first.
  // With no session bus (DBUS_SESSION_BUS_ADDRESS "disabled:") Detect fails;
  // a portal whose back-end cannot be reached hands the keys to X11 grabs.
  if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") &&
      dbus::PortalHotKeyGrabber::Detect(QDBusConnection::sessionBus())) {
    qCInfo(lcDesktop) << "hot keys: the desktop's shortcut portal";
    return dbus::MakePortalHotKeyGrabber(QDBusConnection::sessionBus(), [] { return x11::MakeHotKeyGrabber(); });
  }
  if (auto grabber = x11::MakeHotKeyGrabber()) {
    qCInfo(lcDesktop) << "hot keys: X11 key grabs";
    return grabber;
  }
  qCInfo(lcDesktop) << "hot keys: none (no X connection and no shortcut portal)";
  return std::make_unique<InertHotKeyGrabber>();
}

namespace {
std::unique_ptr<wayland::WaylandDisplay>& PreparedDisplay() {
  static std::unique_ptr<wayland::WaylandDisplay> display;
  return display;
}
}  // namespace

void KeepPreparedDisplay(std::unique_ptr<wayland::WaylandDisplay> display) { PreparedDisplay() = std::move(display); }
std::unique_ptr<wayland::WaylandDisplay> TakePreparedDisplay() { return std::move(PreparedDisplay()); }

std::shared_ptr<WindowStacking> MakeWindowStacking() {
  // The layer surface when the window system was chosen so at start.
  if (auto layer = wayland::MakeLayerShellWindow(TakePreparedDisplay())) {
    qCInfo(lcDesktop) << "window: layer surface";
    return layer;
  }
  if (auto stacking = x11::MakeWindowStacking()) {
    qCInfo(lcDesktop) << "window: X11 window";
    return stacking;
  }
  qCInfo(lcDesktop) << "window: Qt's window";
  return std::make_shared<QtWindowStacking>();
}

std::unique_ptr<TrayBackend> MakeTrayBackend(TrayBackend::Sink sink) {
  // Without a session bus (the program sets "disabled:" when none is given)
  // the bus is simply not connected, and nothing is started for it.
  const QDBusConnection bus = QDBusConnection::sessionBus();
  // A running StatusNotifierWatcher is the desktop's own tray, on X11 and
  // Wayland alike: its host draws the icon and the menu as the desktop's.
  if (SniTrayBackend::Detect(bus)) {
    qCInfo(lcDesktop) << "tray: StatusNotifierItem";
    return std::make_unique<SniTrayBackend>(bus, std::move(sink));
  }
  // On X11 the icon is a window of its own that the tray embeds: a new
  // picture every second costs it a few image requests, where Qt's tray
  // icon repaints through its widget painting.
  if (auto own = x11::MakeTrayBackend(sink)) {
    qCInfo(lcDesktop) << "tray: XEmbed window";
    return own;
  }
  // No X11 but a session bus: a Wayland session whose panel may not be up
  // yet. The item registers itself once a watcher appears.
  if (bus.isConnected()) {
    qCInfo(lcDesktop) << "tray: StatusNotifierItem (waiting for a StatusNotifierWatcher)";
    return std::make_unique<SniTrayBackend>(bus, std::move(sink));
  }
  qCInfo(lcDesktop) << "tray: Qt's system tray icon";
  return std::make_unique<QtTrayBackend>(std::move(sink));
}

}  // namespace kesto
