#include <QWindow>

#include "desktop/window_stacking.h"

namespace kesto {

void QtWindowStacking::SetAlwaysOnTop(QWidget& window, bool on) {
  if (QWindow* native = window.windowHandle()) native->setFlag(Qt::WindowStaysOnTopHint, on);
}

}  // namespace kesto
