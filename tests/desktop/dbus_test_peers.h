#pragma once
// The other side of the bus for the tray tests: a call that waits with the
// event loop running (the object called may live in this very process), a
// recorder of signals, and a StatusNotifierWatcher that only writes down
// which items registered.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QObject>
#include <QStringList>
#include <QTest>

#include <vector>

namespace kesto::test {

// Sends `call` and runs the event loop until the reply (or an error) is in.
inline QDBusMessage CallAndWait(QDBusConnection bus, const QDBusMessage& call) {
  QDBusPendingCall pending = bus.asyncCall(call);
  if (!QTest::qWaitFor([&] { return pending.isFinished(); }, 10000))
    return QDBusMessage::createError(QDBusError::Timeout, "no answer");
  return pending.reply();
}

inline QDBusMessage GetProperty(QDBusConnection bus, const QString& service, const QString& path,
                                const QString& interface, const QString& name) {
  QDBusMessage call =
      QDBusMessage::createMethodCall(service, path, QStringLiteral("org.freedesktop.DBus.Properties"), "Get");
  call << interface << name;
  return CallAndWait(bus, call);
}

// Every signal of one name from one object, in the order they came.
class SignalRecorder : public QObject {
  Q_OBJECT
 public:
  SignalRecorder(QDBusConnection bus, const QString& service, const QString& path, const QString& interface,
                 const QString& name) {
    connected = bus.connect(service, path, interface, name, this, SLOT(Record(QDBusMessage)));
  }
  bool connected = false;
  std::vector<QDBusMessage> received;

 public Q_SLOTS:
  void Record(const QDBusMessage& message) { received.push_back(message); }
};

// A StatusNotifierWatcher that takes every item and remembers its name.
class RecordingWatcher : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
 public:
  // Registers on `bus` as org.kde.StatusNotifierWatcher; false when it could not.
  bool Start(QDBusConnection bus) {
    return bus.registerObject("/StatusNotifierWatcher", this, QDBusConnection::ExportScriptableSlots) &&
           bus.registerService("org.kde.StatusNotifierWatcher");
  }
  QStringList registered;

 public Q_SLOTS:
  Q_SCRIPTABLE void RegisterStatusNotifierItem(const QString& service) { registered << service; }
};

}  // namespace kesto::test
