#pragma once
// XEmbedTrayWindow: the tray icon as a small X window of our own, which the
// tray host embeds (the system-tray protocol over XEmbed) and which is drawn
// with plain X requests. QSystemTrayIcon repaints its icon through Qt's
// widget painting whenever it is given a new picture; the tray number gives
// it one nearly every second, and that repaint cost about as much as the
// rest of a refresh together. Here a new picture is a few image requests.
//
// The window has the tray's own background (ParentRelative) and only the
// picture's opaque pixels are drawn over it. It docks when shown, again when
// a tray host starts (the MANAGER announcement on the root window), and
// hides itself when its tray host goes away. Mouse actions on it become tray
// notifications (a second left press within the double-click time is a
// double click); resting the pointer on it shows the tip.
#include <QAbstractNativeEventFilter>
#include <QIcon>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QTimer>

#include <xcb/xcb.h>

#include <functional>
#include <memory>

#include "desktop/tray_backend.h"
#include "desktop/tray_mouse_source.h"

namespace kesto {

class XEmbedTrayWindow : public QObject, public QAbstractNativeEventFilter, public TrayBackend {
 public:
  // Nothing without an X connection (another platform; offscreen in tests).
  static std::unique_ptr<XEmbedTrayWindow> Create(Sink sink);
  ~XEmbedTrayWindow() override;
  XEmbedTrayWindow(const XEmbedTrayWindow&) = delete;
  XEmbedTrayWindow& operator=(const XEmbedTrayWindow&) = delete;

  // Asks the tray host to embed the window (now, or once one appears).
  void Show() override;
  // Takes the window out of the tray.
  void Hide() override;
  // The picture to show, transparent where the tray shows through; it is
  // scaled to the window's size with `mode`.
  void SetPicture(const QImage& picture, Qt::TransformationMode mode);
  void SetToolTip(const QString& tip) override;

  void ShowPicture(const QImage& picture) override { SetPicture(picture, Qt::FastTransformation); }
  // Drawn large and scaled down smoothly to whatever size the tray gives.
  void ShowIcon(const QIcon& icon) override {
    SetPicture(icon.isNull() ? QImage() : icon.pixmap(QSize(64, 64)).toImage(), Qt::SmoothTransformation);
  }
  void SetDoubleClickTime(int milliseconds) override { DoubleClickTime = milliseconds; }

  int DoubleClickTime = 400;  // ms

 protected:
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  XEmbedTrayWindow(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t selection, Sink sink);
  void RequestDock();
  // Takes the window out of the tray; not virtual, so the destructor may call it.
  void Undock();
  void Draw();
  // The drawing goes to the server when the event loop next waits, so that
  // it leaves with whatever else the same turn sends (the window's changes).
  void FlushBeforeWaiting();
  void Pressed(std::uint8_t button, xcb_timestamp_t time);
  void Released(std::uint8_t button);

  xcb_connection_t* connection_;
  Sink sink_;
  xcb_window_t root_;
  xcb_atom_t selection_;  // the tray selection of root_'s screen
  xcb_atom_t opcode_, manager_atom_;
  std::uint8_t depth_ = 24;  // of root_'s screen, the depth the pictures are sent in
  xcb_window_t window_ = 0;
  xcb_gcontext_t gc_ = 0;
  bool shown_ = false;
  bool embedded_ = false;
  int width_ = 0, height_ = 0;
  QImage picture_;
  Qt::TransformationMode mode_ = Qt::FastTransformation;
  QImage scaled_;  // picture_ at the window's size, once drawn
  bool scaledStale_ = true;
  QMetaObject::Connection flushesWhenWaiting_;
  bool flushDue_ = false;
  QString tip_;
  QTimer tipTimer_;
  QPoint pointer_;
  xcb_timestamp_t lastLeftPress_ = 0;
  bool lastLeftWasDouble_ = false;
};

}  // namespace kesto
