/*
 * Serves a D-Bus object at the portal path and answers calls from scripts a test fills in.
 * handleMessage records every incoming call, answers property reads with the version field, and
 * hands every other call to the front Answer queued under its member name. The Answer makers reply
 * with the request path computed from the call's handle_token and then send a Response signal on
 * that path, or they send an error reply. Serve must run before Restart or Emit, because it stores
 * the bus both of them use.
 */
#include "desktop/fake_shortcut_portal.h"

#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include "desktop/dbus/portal_shortcuts.h"

namespace kesto::test {

using namespace kesto::dbus;

QString RequestPathOf(const QDBusMessage& call) {
  // CreateSession has its options first, BindShortcuts last.
  const QVariantList args = call.arguments();
  // For a call with no arguments, at is -1 and args.value gives an empty QVariant, so the options
  // come out empty instead of failing.
  const int at = call.member() == QLatin1String("CreateSession") ? 0 : int(args.size()) - 1;
  // An argument that is not a map also gives an empty map, and an empty handle_token then goes
  // into the path.
  const QVariantMap options = VariantMapFrom(args.value(at)).value_or(QVariantMap{});
  return PortalObjectPath(QStringLiteral("request"), call.service(), options.value("handle_token").toString());
}

bool FakeShortcutPortal::Serve(QDBusConnection bus) {
  bus_ = bus;
  // SubPath also routes calls on object paths below kPortalPath here. The name is requested only
  // after the object is registered, and any outcome but ServiceRegistered, such as being queued
  // behind another owner, gives false.
  return bus_.registerVirtualObject(QLatin1String(kPortalPath), this, QDBusConnection::SubPath) &&
         bus_.interface()->registerService(QLatin1String(kPortalService)).value() ==
             QDBusConnectionInterface::ServiceRegistered;
}

FakeShortcutPortal::Answer FakeShortcutPortal::RespondWith(const QVariantList& arguments) {
  return [arguments](const QDBusMessage& call, const QDBusConnection& bus) {
    const QString path = RequestPathOf(call);
    // The method reply carrying the path goes out before the Response signal, so the caller has
    // the path before the signal on it is sent.
    bus.send(call.createReply(QVariant::fromValue(QDBusObjectPath(path))));
    QDBusMessage response = QDBusMessage::createSignal(path, QLatin1String(kRequestInterface), "Response");
    response.setArguments(arguments);
    bus.send(response);
  };
}

FakeShortcutPortal::Answer FakeShortcutPortal::Respond(unsigned code, const QVariantMap& results) {
  return RespondWith({QVariant::fromValue(code), results});
}

FakeShortcutPortal::Answer FakeShortcutPortal::Fail() {
  return [](const QDBusMessage& call, const QDBusConnection& bus) {
    bus.send(call.createErrorReply("org.freedesktop.portal.Error.Failed", "refused by the test"));
  };
}

FakeShortcutPortal::Answer FakeShortcutPortal::NewSession(const QString& handle) {
  return Respond(0, {{"session_handle", handle}});
}

void FakeShortcutPortal::Restart() {
  bus_.interface()->unregisterService(QLatin1String(kPortalService));
  bus_.interface()->registerService(QLatin1String(kPortalService));
}

void FakeShortcutPortal::Emit(const QString& member, const QVariantList& arguments) {
  QDBusMessage signal =
      QDBusMessage::createSignal(QLatin1String(kPortalPath), QLatin1String(kShortcutsInterface), member);
  signal.setArguments(arguments);
  bus_.send(signal);
}

bool FakeShortcutPortal::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
  calls.push_back(message);
  if (message.interface() == QLatin1String("org.freedesktop.DBus.Properties")) {
    connection.send(message.createReply(QVariant::fromValue(QDBusVariant(version))));
    return true;
  }
  // operator[] makes an empty queue for a member with no script, which then takes the no-answer
  // path.
  auto& queue = answers[message.member()];
  if (queue.empty()) return true;  // no answer, ever
  // Copied out before pop_front destroys the queue's element.
  const Answer answer = queue.front();
  queue.pop_front();
  answer(message, connection);
  // Returning true marks the message handled, so Qt sends no error reply of its own and the caller
  // is left waiting.
  return true;
}

}  // namespace kesto::test
