#include "desktop/x11/x11_window_stacking.h"

#include <QWindow>

#include "desktop/x11/ewmh.h"
#include "desktop/x11/x11_connection.h"

namespace kesto::x11 {

void X11WindowStacking::SetAlwaysOnTop(QWidget& window, bool on) {
  QWindow* native = window.windowHandle();
  if (!native) return;
  native->setFlag(Qt::WindowStaysOnTopHint, on);
  Flush();  // the state request must not wait in the buffer for other traffic
}

void X11WindowStacking::MarkSkipTaskbar(QWidget& window, bool skip) { SetSkipTaskbarProperty(window.winId(), skip); }

void X11WindowStacking::RequestSkipTaskbar(QWidget& window, bool skip) {
  x11::RequestSkipTaskbar(window.winId(), skip);
}

void X11WindowStacking::Flush() { x11::Flush(); }

}  // namespace kesto::x11
