#pragma once
// SniTrayBackend: the tray icon as a StatusNotifierItem on the session bus,
// the tray of Wayland panels (waybar, KDE, GNOME's AppIndicator extension)
// and of many X11 ones. The host draws the icon from the pixels the item
// hands over and the menu from the dbusmenu export of the program's menu.
//
// The tray number changes nearly every refresh, so that path is kept
// short: the new picture is compared and converted in one pass into the
// buffers of the last one, and NewIcon goes out only when a pixel differs;
// the host then fetches IconPixmap (the picture at 16 x 16 and, pixel by
// pixel doubled, at 32 x 32).
//
// The tip lists figures that change with nearly every refresh, and each
// NewToolTip makes the host fetch it again. The property is always the
// current text; NewToolTip goes out at once for a change after a quiet
// while, then at most once per hold-off (the last change of a busy while
// is announced when it ends).
//
// The host's clicks reach the click rules as a mouse would: Activate is a
// left click, SecondaryActivate a middle one. ContextMenu pops the menu up
// at the point the host names (a Wayland client cannot know where the
// pointer is, the host does); without a menu it is a right click. All of
// them run after the call has been answered, since they may open a modal
// dialog and the host waits for the answer.
#include <QDBusConnection>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>

#include "desktop/dbus/dbusmenu_exporter.h"
#include "desktop/dbus/sni_item.h"
#include "desktop/dbus/sni_registration.h"
#include "desktop/tray_backend.h"

namespace kesto {

class SniTrayBackend final : public TrayBackend {
 public:
  static constexpr const char* kMenuPath = "/MenuBar";
  static constexpr int kToolTipHoldOffMs = 5000;

  SniTrayBackend(const QDBusConnection& bus, Sink sink);
  ~SniTrayBackend() override;
  SniTrayBackend(const SniTrayBackend&) = delete;
  SniTrayBackend& operator=(const SniTrayBackend&) = delete;

  // Whether a tray host can show the item now: the bus is there and a
  // StatusNotifierWatcher runs on it.
  static bool Detect(const QDBusConnection& bus);

  void Show() override;
  void Hide() override;
  void ShowPicture(const QImage& picture) override;
  void ShowIcon(const QIcon& icon) override;
  void SetToolTip(const QString& tip) override;
  void SetDoubleClickTime(int) override {}  // the host reports whole clicks
  void SetMenu(QMenu* menu) override;

  // How long after a NewToolTip the next waits (tests shorten it).
  void SetToolTipHoldOff(int milliseconds) { tipHoldOff_.setInterval(milliseconds); }

  // The bus name hosts know the item by.
  const QString& ServiceName() const { return registration_.ServiceName(); }

 private:
  void Later(std::function<void()> job);
  void IconChanged();
  void ToolTipChanged();
  void HoldOffEnded();

  QDBusConnection bus_;
  Sink sink_;
  SniItem item_;
  SniRegistration registration_;
  std::unique_ptr<DBusMenuExporter> menuExport_;
  QPointer<QMenu> menu_;
  QTimer tipHoldOff_;
  bool tipPending_ = false;          // a change waits for the hold-off to end
  std::optional<qint64> shownIcon_;  // the cache key of the icon shown, if one is
};

}  // namespace kesto
