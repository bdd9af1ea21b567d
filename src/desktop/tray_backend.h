#pragma once
// The notification area's side of the tray icon: showing a picture and a
// tip, and reporting what the mouse does on it. TCoolTrayIcon holds the
// click rules and the menu; one backend per kind of tray does the showing.
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QString>

#include <functional>
#include <memory>

#include "desktop/tray_mouse_source.h"

namespace kesto {

class TrayBackend {
 public:
  using Sink = std::function<void(TrayNotification)>;

  virtual ~TrayBackend() = default;
  // Puts the icon into the tray (now, or once a tray appears) and takes it out.
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // A picture drawn anew for (nearly) every refresh: 16 x 16, transparent
  // where the tray shows through, scaled pixel by pixel to the tray's size.
  // The backend may keep a shallow copy until the next picture.
  virtual void ShowPicture(const QImage& picture) = 0;
  // A designed icon, drawn large and scaled smoothly; a null icon shows
  // nothing (a blank picture).
  virtual void ShowIcon(const QIcon& icon) = 0;
  // An empty tip shows none. The first line is the tip's title.
  virtual void SetToolTip(const QString& tip) = 0;
  // A short message beside the icon, for news the user did not wait at the
  // gadget for. Trays without such messages show none: what it says is in
  // the tip as well.
  virtual void ShowMessage(const QString& title, const QString& text) {
    (void)title;
    (void)text;
  }
  // The desktop's double-click time, for backends that tell clicks apart themselves.
  virtual void SetDoubleClickTime(int milliseconds) = 0;
  // The menu of the icon (not owned; null for none). A tray that draws the
  // menu itself (a StatusNotifierItem host) is handed it here; the others
  // leave the pop-up to TCoolTrayIcon.
  virtual void SetMenu(QMenu* menu) { (void)menu; }
};

// Makes a backend whose mouse notifications go to `sink`.
using TrayBackendFactory = std::function<std::unique_ptr<TrayBackend>(TrayBackend::Sink sink)>;

// The tray of the desktop the application runs on: a StatusNotifierItem
// when a watcher runs on the session bus, else the embedded X window on X11,
// else a StatusNotifierItem waiting for a watcher when there is a session
// bus (a Wayland panel that starts after the program), else Qt's tray icon.
std::unique_ptr<TrayBackend> MakeTrayBackend(TrayBackend::Sink sink);

}  // namespace kesto
