#pragma once
// TCoolTrayIcon: one icon in the notification area. It keeps the icon there
// (docked again when the tray host restarts), turns
// mouse actions on it into events by the click rules below, pops up the tray
// menu, and can hide its window to the tray when the window is minimised.
//
// Click rules: a single left click raises OnClick once, at the release. When
// OnDblClick is assigned, the click waits one double-click time after the
// press so that a double click raises only OnDblClick; without it, a double
// click raises OnClick for its first click only (so a toggle runs once).
//
// What the tray shows is left to a backend (TrayBackend): the kind of tray
// is the desktop's business, the rules above are the same on every one.
#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop/simple_timer.h"
#include "desktop/tray_backend.h"
#include "desktop/tray_mouse_source.h"

namespace kesto {

class TCoolTrayIcon : public QObject {
 public:
  using NotifyEvent = std::function<void(TCoolTrayIcon* sender)>;
  using MouseEvent =
      std::function<void(TCoolTrayIcon* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)>;
  using MouseMoveEvent = std::function<void(TCoolTrayIcon* sender, Qt::KeyboardModifiers shift, int x, int y)>;
  using StartupEvent = std::function<void(TCoolTrayIcon* sender, bool& showMainForm)>;

  // `owner` is the window that MinimizeToTray hides (may be null); the
  // backend is made at once, its notifications coming here.
  explicit TCoolTrayIcon(QWidget* owner, const TrayBackendFactory& makeBackend = MakeTrayBackend);
  ~TCoolTrayIcon() override;

  // --- plain properties ---
  bool Enabled = true;          // mouse handling on/off
  bool LeftPopup = false;       // also on left button down
  bool MinimizeToTray = false;  // minimising the owner hides it to the tray
  std::vector<QIcon> IconList;  // pictures for CycleIcons
  int DoubleClickTime;          // ms; the desktop's double-click time

  // --- properties with effects ---
  // The menu shown on right button down (not owned; null for none); the
  // backend is handed it too, for trays that draw the menu themselves.
  QMenu* PopupMenu() const { return popupMenu_.data(); }
  void SetPopupMenu(QMenu* menu);
  const QIcon& Icon() const { return icon_; }
  // Copies the picture and refreshes the tray; a null icon shows a blank one.
  void SetIcon(const QIcon& icon);
  // Shows a 16 x 16 picture, transparent where the tray shows through,
  // scaled to the tray's size pixel by pixel: what a picture drawn every
  // refresh takes, without an icon made of it each time. `picture` gets back
  // the picture shown before (or a null one), for the next to be drawn into:
  // no new picture is made each refresh.
  void TakePicture(QImage& picture);
  bool IconVisible() const { return iconVisible_; }
  void SetIconVisible(bool visible);
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint);
  // A tip that changes with the figures it lists: handed straight to the
  // tray, without the picture again and uncut, in place of the hint while
  // it is not empty.
  void SetLiveTip(const QString& tip);
  const QString& LiveTip() const { return liveTip_; }
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool show);
  int IconIndex() const { return iconIndex_; }
  void SetIconIndex(int index);
  bool CycleIcons() const { return cycleIcons_; }
  void SetCycleIcons(bool on);
  unsigned CycleInterval() const { return cycleInterval_; }
  void SetCycleInterval(unsigned milliseconds);
  bool WantEnterExitEvents() const { return wantEnterExit_; }
  void SetWantEnterExitEvents(bool on);

  // --- operations ---
  void ShowIcon();
  void HideIcon();
  // Hands the current picture and tip to the notification area.
  void RefreshIcon();
  // Raises OnStartup, then applies the stored properties to the tray. Call
  // once after configuring; the result says whether to show the owner.
  bool Startup();
  // Hides the owner and shows the icon.
  void DoMinimizeToTray();

  // One mouse notification about the icon (what the tray reports, already
  // translated); public so a different tray source can feed it.
  void HandleNotification(TrayNotification notification);

  // The tip as it is handed over: cut, or empty when not to be shown.
  std::string EffectiveHint() const;
  // What shows the icon.
  TrayBackend& Backend() { return *backend_; }
  TSimpleTimer& ClickTimer() { return clickTimer_; }

  // Where the cursor is; replaceable so tests need no real pointer.
  std::function<QPoint()> CursorPos;

  // --- events ---
  NotifyEvent OnClick, OnDblClick, OnMouseEnter, OnMouseExit, OnCycle, OnMinimizeToTray;
  MouseEvent OnMouseDown, OnMouseUp;
  MouseMoveEvent OnMouseMove;
  StartupEvent OnStartup;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PopUpMenu();
  void ClickTimerTick();
  void CycleTick();
  void EnterExitTick();
  void RaiseMouse(const MouseEvent& event, Qt::MouseButton button);

  QWidget* owner_;
  std::unique_ptr<TrayBackend> backend_;
  QPointer<QMenu> popupMenu_;
  TSimpleTimer clickTimer_, cycleTimer_, enterExitTimer_;
  QIcon icon_;
  QImage picture_;  // shown instead of icon_ when set
  bool iconVisible_ = false;
  std::string hint_;
  QString liveTip_;
  bool showHint_ = true;
  int iconIndex_ = 0;
  bool cycleIcons_ = false;
  unsigned cycleInterval_ = 0;
  bool wantEnterExit_ = false;
  // click state
  bool buttonDown_ = false;
  bool clickPending_ = false;
  bool doubleClickSeen_ = false;
  bool cursorOutside_ = true;
  QPoint lastOverIcon_;
};

}  // namespace kesto
