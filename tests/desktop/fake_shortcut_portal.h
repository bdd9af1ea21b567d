#pragma once
// A stand-in for the shortcut portal, for the faults the real one does not
// make: error replies, refusals, answers of the wrong types, presses for
// other sessions. Each method call takes the next scripted answer for its
// member; a call without one gets no answer at all (a portal that hangs).
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>

#include <deque>
#include <functional>
#include <map>
#include <vector>

namespace kesto::test {

class FakeShortcutPortal final : public QDBusVirtualObject {
 public:
  using Answer = std::function<void(const QDBusMessage& call, const QDBusConnection& bus)>;

  // Registers the portal's name and object on `bus`; false when taken.
  bool Serve(QDBusConnection bus);

  // Replies with the predicted request path, then sends Response(code, results).
  static Answer Respond(unsigned code, const QVariantMap& results);
  // Replies, then sends a Response with the given arguments as they are.
  static Answer RespondWith(const QVariantList& arguments);
  static Answer Fail();  // an error reply
  // A CreateSession answer with a session and no shortcuts.
  static Answer NewSession(const QString& handle);

  // Gives the portal's name up and takes it again, as a restarted portal.
  void Restart();

  // Sends Activated(session, id, 0, {}) with any arguments the test likes.
  void Emit(const QString& member, const QVariantList& arguments);

  std::map<QString, std::deque<Answer>> answers;  // by member name
  std::vector<QDBusMessage> calls;                // every call received, in order
  QVariant version = QVariant::fromValue(1u);     // the version property as sent

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;
  QString introspect(const QString&) const override { return {}; }

 private:
  QDBusConnection bus_{QString()};
};

// The request path a call asked for through its handle_token option.
QString RequestPathOf(const QDBusMessage& call);

}  // namespace kesto::test
