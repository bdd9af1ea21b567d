#include "desktop/dbus/portal_hot_key_grabber.h"

#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QRandomGenerator>

#include <algorithm>

#include "desktop/dbus/shortcut_trigger.h"
#include "desktop/desktop_log.h"

namespace kesto::dbus {

namespace {

// Detect's wait for the portal (which the bus may have to start first).
constexpr int kDetectTimeoutMs = 3000;

}  // namespace

PortalHotKeyGrabber::PortalHotKeyGrabber(QDBusConnection bus) : bus_(std::move(bus)) {
  RegisterPortalShortcutTypes();
  burst_.setSingleShot(true);
  burst_.setInterval(0);
  connect(&burst_, &QTimer::timeout, this, &PortalHotKeyGrabber::Next);
  // A portal that went away took our session with it (and any answer in
  // flight); when it is back, the actions are offered again.
  watcher_.setConnection(bus_);
  watcher_.addWatchedService(QLatin1String(kPortalService));
  connect(&watcher_, &QDBusServiceWatcher::serviceUnregistered, this, &PortalHotKeyGrabber::PortalGone);
  connect(&watcher_, &QDBusServiceWatcher::serviceRegistered, this, [this] {
    if (!wanted_.empty()) ScheduleBind();
  });
  bus_.connect(QLatin1String(kPortalService), QLatin1String(kPortalPath), QLatin1String(kShortcutsInterface),
               QStringLiteral("Activated"), this, SLOT(OnActivated(QDBusMessage)));
}

PortalHotKeyGrabber::~PortalHotKeyGrabber() {
  StopListening();
  bus_.disconnect(QLatin1String(kPortalService), QLatin1String(kPortalPath), QLatin1String(kShortcutsInterface),
                  QStringLiteral("Activated"), this, SLOT(OnActivated(QDBusMessage)));
  CloseSession();
}

bool PortalHotKeyGrabber::Detect(const QDBusConnection& bus) {
  if (!bus.isConnected()) return false;
  QDBusMessage get =
      QDBusMessage::createMethodCall(QLatin1String(kPortalService), QLatin1String(kPortalPath),
                                     QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
  get << QLatin1String(kShortcutsInterface) << QStringLiteral("version");
  const QDBusMessage reply = bus.call(get, QDBus::Block, kDetectTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) return false;
  const QVariant version = reply.arguments()[0].value<QDBusVariant>().variant();
  return version.metaType() == QMetaType::fromType<uint>() && version.toUInt() >= 1;
}

bool PortalHotKeyGrabber::Grab(int id, HotKeyParts parts) {
  wanted_[id] = parts;
  ScheduleBind();
  return true;
}

bool PortalHotKeyGrabber::Release(int id) {
  if (wanted_.erase(id) == 0) return false;
  ScheduleBind();
  return true;
}

void PortalHotKeyGrabber::ScheduleBind() {
  dirty_ = true;
  burst_.start();
}

void PortalHotKeyGrabber::PortalGone() {
  StopListening();
  ++requests_;  // a late reply to what was asked is old news
  step_ = Step::Idle;
  session_.clear();
  sessionWanted_.clear();
  bound_.clear();
}

void PortalHotKeyGrabber::Next() {
  // A bind in flight finishes first; its end comes back here.
  if (step_ != Step::Idle || !dirty_) return;
  // The settings dialog gives up and takes all keys again on OK: unchanged,
  // the session stays.
  if (!session_.isEmpty() && wanted_ == sessionWanted_) {
    dirty_ = false;
    return;
  }
  CloseSession();
  if (wanted_.empty()) {
    dirty_ = false;
    bound_.clear();
    return;
  }
  CreateSession();
}

void PortalHotKeyGrabber::CreateSession() {
  // Grabs that come while this session is made wait for a session of their own.
  dirty_ = false;
  sessionWanted_ = wanted_;
  sent_ = WantedShortcuts();
  QDBusMessage call =
      QDBusMessage::createMethodCall(QLatin1String(kPortalService), QLatin1String(kPortalPath),
                                     QLatin1String(kShortcutsInterface), QStringLiteral("CreateSession"));
  const QString token = NewToken();
  // The list goes with the session as well: KDE's back-end (5.27) takes the
  // shortcuts only from here, and its BindShortcuts opens the desktop's
  // shortcut settings instead. The session's name is KDE's component name,
  // under which the user finds (and changes) the keys, so it stays the same.
  call << QVariantMap{{QStringLiteral("handle_token"), token},
                      {QStringLiteral("session_handle_token"), QStringLiteral("kestomon")},
                      {QStringLiteral("shortcuts"), QVariant::fromValue(sent_)}};
  step_ = Step::CreatingSession;
  Request(call, token);
}

PortalShortcutList PortalHotKeyGrabber::WantedShortcuts() const {
  PortalShortcutList shortcuts;
  for (const auto& [id, parts] : wanted_) {
    QVariantMap properties{{QStringLiteral("description"), ShortcutDescription(id)}};
    const QString trigger = PreferredTrigger(parts);
    if (!trigger.isEmpty()) properties.insert(QStringLiteral("preferred_trigger"), trigger);
    shortcuts.append({ShortcutName(id), properties});
  }
  return shortcuts;
}

bool PortalHotKeyGrabber::HoldsAllSent(const PortalShortcutList& shortcuts) const {
  return std::all_of(sent_.begin(), sent_.end(), [&](const PortalShortcut& wanted) {
    return std::any_of(shortcuts.begin(), shortcuts.end(), [&](const PortalShortcut& s) { return s.id == wanted.id; });
  });
}

void PortalHotKeyGrabber::Bind() {
  QDBusMessage call =
      QDBusMessage::createMethodCall(QLatin1String(kPortalService), QLatin1String(kPortalPath),
                                     QLatin1String(kShortcutsInterface), QStringLiteral("BindShortcuts"));
  const QString token = NewToken();
  call << QVariant::fromValue(QDBusObjectPath(session_)) << QVariant::fromValue(sent_) << QString()
       << QVariantMap{{QStringLiteral("handle_token"), token}};
  step_ = Step::Binding;
  Request(call, token);
}

void PortalHotKeyGrabber::CloseSession() {
  if (session_.isEmpty()) return;
  bus_.call(QDBusMessage::createMethodCall(QLatin1String(kPortalService), session_, QLatin1String(kSessionInterface),
                                           QStringLiteral("Close")),
            QDBus::NoBlock);
  session_.clear();
}

void PortalHotKeyGrabber::Request(const QDBusMessage& call, const QString& token) {
  ListenTo(PortalObjectPath(QStringLiteral("request"), bus_.baseService(), token));
  const Step step = step_;
  const unsigned serial = ++requests_;
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, step, serial](QDBusPendingCallWatcher* call) {
    call->deleteLater();
    // The Response may come before this reply; a reply to an earlier request is old news.
    if (serial != requests_ || step_ != step) return;
    const QDBusMessage reply = call->reply();
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1 ||
        reply.arguments()[0].metaType() != QMetaType::fromType<QDBusObjectPath>()) {
      qCWarning(lcDesktop) << "The shortcut portal refused" << (step == Step::Binding ? "the keys:" : "a session:")
                           << reply.errorName() << reply.errorMessage();
      return Finish(step, 2, {});
    }
    // An older portal may use a path of its own choosing.
    const QString path = reply.arguments()[0].value<QDBusObjectPath>().path();
    if (path != request_) ListenTo(path);
  });
}

void PortalHotKeyGrabber::ListenTo(const QString& requestPath) {
  StopListening();
  request_ = requestPath;
  bus_.connect(QLatin1String(kPortalService), request_, QLatin1String(kRequestInterface), QStringLiteral("Response"),
               this, SLOT(OnResponse(QDBusMessage)));
}

void PortalHotKeyGrabber::StopListening() {
  if (request_.isEmpty()) return;
  bus_.disconnect(QLatin1String(kPortalService), request_, QLatin1String(kRequestInterface), QStringLiteral("Response"),
                  this, SLOT(OnResponse(QDBusMessage)));
  request_.clear();
}

void PortalHotKeyGrabber::OnResponse(const QDBusMessage& message) {
  if (message.path() != request_ || step_ == Step::Idle) return;
  const std::optional<PortalResponse> response = ParseResponse(message.arguments());
  if (!response) qCWarning(lcDesktop) << "The shortcut portal answered with unexpected types:" << message.signature();
  Finish(step_, response ? response->code : 2, response ? response->results : QVariantMap{});
}

void PortalHotKeyGrabber::Finish(Step step, unsigned code, const QVariantMap& results) {
  StopListening();
  step_ = Step::Idle;
  if (step == Step::CreatingSession) {
    if (code == 0) session_ = SessionHandleFrom(results);
    if (!session_.isEmpty()) {
      // KDE's back-end took the list with the session: no BindShortcuts.
      if (HoldsAllSent(ShortcutsFrom(results))) return Bound(0, results);
      return Bind();
    }
    qCWarning(lcDesktop) << "The shortcut portal gave no session, answer" << code;
    return Bound(code == 0 ? 2 : code, {});
  }
  Bound(code, results);
}

void PortalHotKeyGrabber::Bound(unsigned code, const QVariantMap& results) {
  bound_ = code == 0 ? ShortcutsFrom(results) : PortalShortcutList{};
  if (code == 0) everBound_ = true;
  if (code != 0) {
    qCWarning(lcDesktop) << "The shortcut portal did not take the keys, answer" << code;
    CloseSession();  // so that the next burst tries again
  }
  for (const PortalShortcut& shortcut : bound_)
    qCInfo(lcDesktop) << "Hot key" << shortcut.id << "is"
                      << shortcut.properties.value(QStringLiteral("trigger_description")).toString();
  // Wishes that came while the portal was busy are bound next.
  if (dirty_) burst_.start();
  emit BindFinished(code);
}

void PortalHotKeyGrabber::OnActivated(const QDBusMessage& message) {
  const QVariantList args = message.arguments();
  if (args.size() != 4 || args[0].metaType() != QMetaType::fromType<QDBusObjectPath>() ||
      args[1].metaType() != QMetaType::fromType<QString>())
    return;
  if (session_.isEmpty() || args[0].value<QDBusObjectPath>().path() != session_) return;
  const std::optional<int> id = ShortcutId(args[1].toString());
  if (!id || !wanted_.contains(*id)) return;
  if (OnPressed) OnPressed(*id);
}

QString PortalHotKeyGrabber::NewToken() {
  // Tokens are path elements: letters, digits and '_' only.
  return QStringLiteral("kestomon_%1_%2").arg(++tokens_).arg(QRandomGenerator::global()->generate());
}

std::unique_ptr<HotKeyGrabber> MakePortalHotKeyGrabber(QDBusConnection bus, FallbackHotKeyGrabber::Maker fallback) {
  auto portal = std::make_unique<PortalHotKeyGrabber>(std::move(bus));
  PortalHotKeyGrabber* raw = portal.get();
  auto grabber = std::make_unique<FallbackHotKeyGrabber>(std::move(portal), std::move(fallback));
  // The portal (owned by the grabber) is the connection's context: the
  // pointer to the grabber lives as long as it does.
  QObject::connect(raw, &PortalHotKeyGrabber::BindFinished, raw, [raw, owner = grabber.get()](unsigned code) {
    if (code != 2 || raw->EverBound() || owner->FellBack()) return;
    owner->FallBack();
    qCWarning(lcDesktop) << "The shortcut portal does not work here; hot keys:"
                         << (owner->Mechanism() == HotKeyMechanism::X11Grabs ? "X11 key grabs" : "none");
  });
  return grabber;
}

}  // namespace kesto::dbus
