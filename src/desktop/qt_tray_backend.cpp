#include "desktop/qt_tray_backend.h"

#include "desktop/tray_icon_image.h"

namespace kesto {

QtTrayBackend::QtTrayBackend(Sink sink) : mouse_(&tray_, std::move(sink)) {}

void QtTrayBackend::ShowPicture(const QImage& picture) { ShowIcon(IconFromPicture(picture)); }

void QtTrayBackend::ShowIcon(const QIcon& icon) {
  // A tray without a picture would not show the icon at all; "no icon" is a
  // blank picture instead.
  tray_.setIcon(icon.isNull() ? BlankTrayIcon() : icon);
}

void QtTrayBackend::SetToolTip(const QString& tip) {
  // The tray host is told of a tip only when it changed: every refresh sets
  // a new icon, and a tool tip sent along each time costs the tray a redraw.
  if (tip != tray_.toolTip()) tray_.setToolTip(tip);
}

void QtTrayBackend::ShowMessage(const QString& title, const QString& text) {
  constexpr int kShownMs = 8000;
  tray_.showMessage(title, text, QSystemTrayIcon::Information, kShownMs);
}

}  // namespace kesto
