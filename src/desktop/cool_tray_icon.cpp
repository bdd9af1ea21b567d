/*
 * Drives a tray icon through a replaceable backend. Setters store a property and push it with
 * RefreshIcon, and the backend reports mouse actions to HandleNotification. Three TSimpleTimer
 * objects carry the delayed single click, icon cycling and the polled enter/exit check. The click
 * state in buttonDown_, clickPending_ and doubleClickSeen_ is shared between HandleNotification
 * and ClickTimerTick. An event filter on the owner window catches minimising, and Startup applies
 * the stored visibility, cycling and enter/exit settings again after OnStartup has run.
 */
#include "desktop/cool_tray_icon.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>

#include <algorithm>

#include "desktop/tray_icon_image.h"

namespace kesto {

namespace {
// Polled because the tray reports moves over the icon but no leaving; EnterExitTick compares the
// cursor with the last position seen over the icon.
constexpr unsigned kEnterExitPollMs = 20;
}

TCoolTrayIcon::TCoolTrayIcon(QWidget* owner, const TrayBackendFactory& makeBackend)
    : DoubleClickTime(QGuiApplication::styleHints()->mouseDoubleClickInterval()), owner_(owner) {
  CursorPos = [] { return QCursor::pos(); };
  // The backend gets a callback into this object, so all its notifications pass through
  // HandleNotification and its Enabled check.
  backend_ = makeBackend([this](TrayNotification n) { HandleNotification(n); });
  clickTimer_.OnTimer = [this](TSimpleTimer*) { ClickTimerTick(); };
  cycleTimer_.OnTimer = [this](TSimpleTimer*) { CycleTick(); };
  enterExitTimer_.SetInterval(kEnterExitPollMs);
  enterExitTimer_.OnTimer = [this](TSimpleTimer*) { EnterExitTick(); };
  // With a null owner nothing is filtered, and MinimizeToTray has no window to hide.
  if (owner_) owner_->installEventFilter(this);
}

TCoolTrayIcon::~TCoolTrayIcon() {
  // The icon is hidden before backend_ is destroyed along with the other members.
  HideIcon();
  if (owner_) owner_->removeEventFilter(this);
}

// --- properties ---

void TCoolTrayIcon::SetIcon(const QIcon& icon) {
  icon_ = icon;
  // Clearing picture_ lets RefreshIcon show icon_, because a non-null picture is always preferred.
  picture_ = QImage();
  RefreshIcon();
}

void TCoolTrayIcon::SetPopupMenu(QMenu* menu) {
  popupMenu_ = menu;
  backend_->SetMenu(menu);
}

void TCoolTrayIcon::TakePicture(QImage& picture) {
  // Only the picture changed: the tip is left as the backend has it. The
  // backend lets go of the old picture, which only the caller then holds.
  picture_.swap(picture);
  // Clearing icon_ keeps Icon() from reporting an icon that is no longer shown.
  icon_ = QIcon();
  backend_->ShowPicture(picture_);
}

void TCoolTrayIcon::SetIconVisible(bool visible) {
  if (visible)
    ShowIcon();
  else
    HideIcon();
}

void TCoolTrayIcon::SetHint(const std::string& hint) {
  hint_ = hint;
  RefreshIcon();
}

void TCoolTrayIcon::SetShowHint(bool show) {
  showHint_ = show;
  RefreshIcon();
}

void TCoolTrayIcon::SetIconIndex(int index) {
  // With an empty IconList the index stays 0; otherwise it is clamped, e.g. 7 with three icons
  // gives 2, and -1 gives 0.
  if (IconList.empty()) {
    iconIndex_ = 0;
  } else {
    iconIndex_ = std::clamp(index, 0, static_cast<int>(IconList.size()) - 1);
  }
  RefreshIcon();
}

void TCoolTrayIcon::SetCycleIcons(bool on) {
  cycleIcons_ = on;
  if (on) {
    // Turning cycling on restarts at the first icon.
    SetIconIndex(0);
    cycleTimer_.SetInterval(cycleInterval_);
    cycleTimer_.Enable();
  } else {
    cycleTimer_.Disable();
  }
}

void TCoolTrayIcon::SetCycleInterval(unsigned milliseconds) {
  cycleInterval_ = milliseconds;
  cycleTimer_.SetInterval(milliseconds);
}

void TCoolTrayIcon::SetWantEnterExitEvents(bool on) {
  wantEnterExit_ = on;
  if (on)
    enterExitTimer_.Enable();
  else
    enterExitTimer_.Disable();
}

// --- operations ---

void TCoolTrayIcon::ShowIcon() {
  iconVisible_ = true;
  RefreshIcon();
  backend_->Show();
}

void TCoolTrayIcon::HideIcon() {
  iconVisible_ = false;
  backend_->Hide();
}

void TCoolTrayIcon::RefreshIcon() {
  // The public DoubleClickTime field reaches the backend only through this call, so a change to it
  // takes effect at the next refresh.
  backend_->SetDoubleClickTime(DoubleClickTime);
  if (!picture_.isNull())
    backend_->ShowPicture(picture_);
  else
    backend_->ShowIcon(icon_);
  // The live tip wins while hints are shown and it is not empty; otherwise EffectiveHint is used,
  // which is empty when showHint_ is false.
  backend_->SetToolTip(showHint_ && !liveTip_.isEmpty() ? liveTip_ : QString::fromStdString(EffectiveHint()));
}

void TCoolTrayIcon::SetLiveTip(const QString& tip) {
  liveTip_ = tip;
  // With hints off the backend's tip is left alone; the stored tip is used by the next
  // RefreshIcon.
  if (showHint_) backend_->SetToolTip(liveTip_.isEmpty() ? QString::fromStdString(EffectiveHint()) : liveTip_);
}

std::string TCoolTrayIcon::EffectiveHint() const {
  return (showHint_ && !hint_.empty()) ? CutHint(hint_) : std::string();
}

bool TCoolTrayIcon::Startup() {
  bool showMainForm = true;
  // OnStartup may set showMainForm to false, and then the owner is hidden.
  if (OnStartup) OnStartup(this, showMainForm);
  if (!showMainForm && owner_) owner_->hide();
  RefreshIcon();
  // The stored flags are applied once more so that the backend and the timers match the values set
  // before Startup.
  SetIconVisible(iconVisible_);
  SetCycleIcons(cycleIcons_);
  SetWantEnterExitEvents(wantEnterExit_);
  return showMainForm;
}

void TCoolTrayIcon::DoMinimizeToTray() {
  if (owner_) {
    // Shown again later, the window should come back as it was, not as an
    // icon of the window manager.
    owner_->setWindowState(owner_->windowState() & ~Qt::WindowMinimized);
    owner_->hide();
  }
  ShowIcon();
}

// --- mouse ---

void TCoolTrayIcon::RaiseMouse(const MouseEvent& event, Qt::MouseButton button) {
  // With no handler assigned, the cursor and the modifiers are not queried at all.
  if (!event) return;
  const QPoint at = CursorPos();
  event(this, button, QGuiApplication::queryKeyboardModifiers(), at.x(), at.y());
}

void TCoolTrayIcon::HandleNotification(TrayNotification notification) {
  // With Enabled false every notification is dropped, menu popups included.
  if (!Enabled) return;
  switch (notification) {
    case TrayNotification::MouseMove: {
      const QPoint at = CursorPos();
      // cursorOutside_ starts true, so the first move raises OnMouseEnter when enter/exit events
      // are wanted.
      if (wantEnterExit_ && cursorOutside_) {
        cursorOutside_ = false;
        if (OnMouseEnter) OnMouseEnter(this);
      }
      if (OnMouseMove) OnMouseMove(this, QGuiApplication::queryKeyboardModifiers(), at.x(), at.y());
      // EnterExitTick treats any cursor position other than this one as having left the icon.
      lastOverIcon_ = at;
      break;
    }
    case TrayNotification::LeftDown:
      if (OnDblClick) {
        // The timer runs only when OnDblClick is assigned. It is at least 1 ms, so a zero or
        // negative double-click time still arms it, and restarting it makes each press wait a full
        // double-click time.
        clickTimer_.SetInterval(static_cast<unsigned>(std::max(1, DoubleClickTime)));
        clickTimer_.Disable();  // a new press measures from itself
        clickTimer_.Enable();
      }
      RaiseMouse(OnMouseDown, Qt::LeftButton);
      buttonDown_ = true;
      if (LeftPopup) PopUpMenu();
      break;
    case TrayNotification::LeftUp:
      // While the click timer runs, the release only marks a pending click, and ClickTimerTick
      // raises it later. For example, press at 0 ms and release at 100 ms with a 400 ms
      // double-click time raise OnClick at 400 ms. With no timer running, OnClick is raised right
      // away.
      if (buttonDown_) clickPending_ = true;
      if (buttonDown_ && !clickTimer_.Running()) {
        buttonDown_ = false;
        clickPending_ = false;
        if (OnClick) OnClick(this);
      }
      buttonDown_ = false;
      RaiseMouse(OnMouseUp, Qt::LeftButton);
      break;
    case TrayNotification::LeftDoubleClick:
      // Cancels the click waiting in the timer; doubleClickSeen_ also stops a later release from
      // re-arming it before the tick.
      clickPending_ = false;
      doubleClickSeen_ = true;
      if (OnDblClick) OnDblClick(this);
      // Without left-button popups, a double click also triggers the menu's default action, if it
      // has one.
      if (popupMenu_ && !LeftPopup)
        if (QAction* preferred = popupMenu_->defaultAction()) preferred->trigger();
      break;
    case TrayNotification::RightDown:
      RaiseMouse(OnMouseDown, Qt::RightButton);
      PopUpMenu();
      break;
    case TrayNotification::RightUp: RaiseMouse(OnMouseUp, Qt::RightButton); break;
    case TrayNotification::MiddleDown: RaiseMouse(OnMouseDown, Qt::MiddleButton); break;
    case TrayNotification::MiddleUp: RaiseMouse(OnMouseUp, Qt::MiddleButton); break;
  }
}

void TCoolTrayIcon::ClickTimerTick() {
  // The timer is used once per press: it is disabled at once, so a release after this raises
  // OnClick directly.
  clickTimer_.Disable();
  if (!doubleClickSeen_ && clickPending_) {
    clickPending_ = false;
    if (OnClick) OnClick(this);
  }
  // Reset on every tick, so a double click suppresses only the click that was timed from its own
  // press.
  doubleClickSeen_ = false;
}

void TCoolTrayIcon::PopUpMenu() {
  if (!popupMenu_) return;
  popupMenu_->popup(CursorPos());
}

void TCoolTrayIcon::CycleTick() {
  if (!IconList.empty()) {
    // Shows the current index first and then advances, so three icons run 0, 1, 2, 0. A picture
    // set by TakePicture is not cleared, so it stays shown instead.
    icon_ = IconList[static_cast<std::size_t>(iconIndex_)];
    RefreshIcon();
  }
  if (OnCycle) OnCycle(this);
  const int count = static_cast<int>(IconList.size());
  // Wraps to 0 after the last icon, and stays 0 when IconList is empty.
  iconIndex_ = (count == 0 || iconIndex_ + 1 >= count) ? 0 : iconIndex_ + 1;
}

void TCoolTrayIcon::EnterExitTick() {
  // OnMouseExit fires once per exit; cursorOutside_ stays true until the next MouseMove.
  if (!cursorOutside_ && CursorPos() != lastOverIcon_) {
    cursorOutside_ = true;
    if (OnMouseExit) OnMouseExit(this);
  }
}

bool TCoolTrayIcon::eventFilter(QObject* watched, QEvent* event) {
  // Reacts only when the owner has become minimised and MinimizeToTray is on; OnMinimizeToTray is
  // raised before the window is hidden.
  if (watched == owner_ && event->type() == QEvent::WindowStateChange && MinimizeToTray && owner_->isMinimized()) {
    if (OnMinimizeToTray) OnMinimizeToTray(this);
    DoMinimizeToTray();
  }
  // Never consumes the event, so the owner still handles its own state change.
  return false;
}

}  // namespace kesto
