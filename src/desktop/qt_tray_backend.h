#pragma once
// The tray icon as Qt's QSystemTrayIcon: used where the gadget has no tray
// of its own (no X connection, or no tray host that embeds windows).
#include <QSystemTrayIcon>

#include <memory>

#include "desktop/tray_backend.h"
#include "desktop/tray_mouse_source.h"

namespace kesto {

class QtTrayBackend final : public TrayBackend {
 public:
  explicit QtTrayBackend(Sink sink);

  void Show() override { tray_.show(); }
  void Hide() override { tray_.hide(); }
  void ShowPicture(const QImage& picture) override;
  void ShowIcon(const QIcon& icon) override;
  void SetToolTip(const QString& tip) override;
  void ShowMessage(const QString& title, const QString& text) override;
  void SetDoubleClickTime(int) override {}  // Qt tells double clicks apart itself

  QSystemTrayIcon& Tray() { return tray_; }

 private:
  QSystemTrayIcon tray_;
  TrayMouseSource mouse_;
};

}  // namespace kesto
