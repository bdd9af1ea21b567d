#pragma once
// Global hot keys through the desktop's shortcut service: the XDG desktop
// portal's GlobalShortcuts (version 1). The desktop owns the keys; we offer
// our actions with the stored combination as the preferred key, the desktop
// may assign another (the user changes it in the desktop's own settings),
// and a press arrives as the Activated signal. KDE files the actions under
// the session's name, "kestomon", and keeps the key it gave an action first:
// a new preferred key in our settings counts only for a new action.
//
// The seam is synchronous while the portal answers later: Grab and Release
// only record the wish, and one bind follows each burst of them (they come
// all four at start and after the settings dialog). Each bind runs in a
// session of its own, the previous one closed: KDE's back-end (5.27) takes
// the list when the session is created and lists it in that answer, and its
// BindShortcuts registers nothing (it opens the desktop's shortcut
// settings, where it can), so a second bind in one session changes nothing. BindShortcuts is sent only when the
// session's answer does not list our actions (a back-end that follows the
// portal's documentation to the letter).
// Nothing here waits for the portal; a user's question (if the desktop asks
// one) is answered whenever the user answers.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QTimer>

#include <map>

#include "desktop/dbus/portal_shortcuts.h"
#include "desktop/fallback_hot_key_grabber.h"
#include "desktop/hot_key_grabber.h"

namespace kesto::dbus {

class PortalHotKeyGrabber final : public QObject, public HotKeyGrabber {
  Q_OBJECT

 public:
  explicit PortalHotKeyGrabber(QDBusConnection bus);
  ~PortalHotKeyGrabber() override;

  // True when the portal is on `bus` and offers GlobalShortcuts (its
  // version property can be read). Waits for the answer (a short timeout):
  // meant for the choice at start.
  static bool Detect(const QDBusConnection& bus);

  // Always true: the desktop decides later, and may assign another key.
  bool Grab(int id, HotKeyParts parts) override;
  bool Release(int id) override;
  HotKeyMechanism Mechanism() const override { return HotKeyMechanism::DesktopPortal; }

  // What the desktop answered to the last bind (empty before one, or when
  // it failed): our shortcut names with the desktop's trigger description.
  const PortalShortcutList& BoundShortcuts() const { return bound_; }
  const QString& SessionHandle() const { return session_; }
  // True once a bind has succeeded.
  bool EverBound() const { return everBound_; }

 signals:
  // A bind was answered: code 0 success, 1 the user declined, 2 failure
  // (also for an error reply or an unreadable answer).
  void BindFinished(unsigned code);

 private slots:
  void OnResponse(const QDBusMessage& message);
  void OnActivated(const QDBusMessage& message);

 private:
  enum class Step { Idle, CreatingSession, Binding };

  void ScheduleBind();
  void PortalGone();
  void Next();
  void CreateSession();
  void Bind();
  PortalShortcutList WantedShortcuts() const;
  bool HoldsAllSent(const PortalShortcutList& shortcuts) const;
  void CloseSession();
  // Sends a method call whose answer comes as a Request's Response: the
  // Response is listened for at the predicted path before the call goes out.
  void Request(const QDBusMessage& call, const QString& token);
  void ListenTo(const QString& requestPath);
  void StopListening();
  void Finish(Step step, unsigned code, const QVariantMap& results);
  void Bound(unsigned code, const QVariantMap& results);
  QString NewToken();

  QDBusConnection bus_;
  QTimer burst_;
  QDBusServiceWatcher watcher_;
  std::map<int, HotKeyParts> wanted_;
  std::map<int, HotKeyParts> sessionWanted_;  // what the session was made for
  PortalShortcutList sent_;                   // what the session in the making was given
  bool dirty_ = false;                        // wanted_ changed since the last bind went out
  Step step_ = Step::Idle;
  QString request_;  // the request path whose Response is awaited
  QString session_;  // empty while there is none
  PortalShortcutList bound_;
  bool everBound_ = false;
  unsigned tokens_ = 0;
  unsigned requests_ = 0;  // counts the requests sent, to know a stale reply
};

// The portal's grabber, whose keys move to `fallback`'s grabber when the
// first bind fails for want of a working back-end (answer 2 before any
// success; a user's "no" is respected). For the backend chooser.
std::unique_ptr<HotKeyGrabber> MakePortalHotKeyGrabber(QDBusConnection bus, FallbackHotKeyGrabber::Maker fallback);

}  // namespace kesto::dbus
