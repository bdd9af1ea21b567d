#include "system/linux/timedated_clock.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariant>

#include <cmath>
#include <cstdint>
#include <optional>

namespace kesto {
namespace {

constexpr const char* kService = "org.freedesktop.timedate1";
constexpr const char* kPath = "/org/freedesktop/timedate1";
constexpr const char* kInterface = "org.freedesktop.timedate1";

// A property read is answered at once by a running service; D-Bus starts a
// stopped one first, which takes a moment but never seconds.
constexpr int kPropertyTimeoutMs = 3000;
// SetTime waits for the user's answer to polkit's password prompt.
constexpr int kSetTimeTimeoutMs = 5 * 60 * 1000;

std::optional<bool> ReadBoolProperty(QDBusConnection& bus, const char* name) {
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, "org.freedesktop.DBus.Properties", "Get");
  call << QString(kInterface) << QString(name);
  const QDBusMessage reply = bus.call(call, QDBus::Block, kPropertyTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) return std::nullopt;
  const QVariant value = reply.arguments().front().value<QDBusVariant>().variant();
  if (value.metaType().id() != QMetaType::Bool) return std::nullopt;
  return value.toBool();
}

std::string Std(const QString& text) { return text.toStdString(); }

// One of the texts below in the interface's language.
std::string Text(const char* source) { return Std(QCoreApplication::translate("kesto::TimedatedClock", source)); }

// The service is not there (not installed, or the bus could not start it)
// or did not answer: nobody said no.
bool ServiceAbsent(const QString& errorName) {
  return errorName == "org.freedesktop.DBus.Error.ServiceUnknown" ||
         errorName == "org.freedesktop.DBus.Error.NameHasNoOwner" ||
         errorName == "org.freedesktop.DBus.Error.NoServer" || errorName == "org.freedesktop.DBus.Error.Disconnected" ||
         errorName == "org.freedesktop.DBus.Error.NoReply" || errorName == "org.freedesktop.DBus.Error.Timeout" ||
         errorName == "org.freedesktop.DBus.Error.TimedOut" ||
         errorName == "org.freedesktop.DBus.Error.Spawn.ChildExited";
}

}  // namespace

std::string DescribeTimedatedRefusal(const QString& errorName, const QString& errorMessage) {
  const std::string detail = " (" + Std(errorName) + ": " + Std(errorMessage) + ")";
  if (ServiceAbsent(errorName))
    return Text(QT_TRANSLATE_NOOP("kesto::TimedatedClock",
                                  "The system's time service (systemd-timedated) cannot be asked")) +
           detail;
  if (errorName == "org.freedesktop.timedate1.AutomaticTimeSyncEnabled")
    return Text(QT_TRANSLATE_NOOP("kesto::TimedatedClock",
                                  "The system sets the clock itself (NTP), so it cannot be changed by hand")) +
           detail;
  if (errorName == "org.freedesktop.DBus.Error.InteractiveAuthorizationRequired")
    return Text(QT_TRANSLATE_NOOP("kesto::TimedatedClock",
                                  "Changing the time needs a password, but nothing can ask for it (a polkit "
                                  "authentication agent)")) +
           detail;
  if (errorName == "org.freedesktop.DBus.Error.AccessDenied" ||
      errorName == "org.freedesktop.PolicyKit1.Error.NotAuthorized")
    return Text(QT_TRANSLATE_NOOP("kesto::TimedatedClock", "Changing the time was not allowed")) + detail;
  return Text(QT_TRANSLATE_NOOP("kesto::TimedatedClock", "The system's time service could not change the time")) +
         detail;
}

TimedatedClock::TimedatedClock(std::unique_ptr<SystemClock> direct, std::function<QDBusConnection()> systemBus)
    : direct_(std::move(direct)), systemBus_(std::move(systemBus)) {}

QDBusConnection TimedatedClock::Bus() { return systemBus_(); }

ClockSetResult TimedatedClock::SetUtcTime(double utcDateTime, double offsetSeconds) {
  ClockSetResult direct = direct_->SetUtcTime(utcDateTime, offsetSeconds);
  if (direct.ok || !direct.notPermitted) return direct;
  return AskTimedated(offsetSeconds, direct.error);
}

ClockSetResult TimedatedClock::AskTimedated(double offsetSeconds, const std::string& directError) {
  ClockSetResult result;
  result.notPermitted = true;
  // timedated's relative SetTime counts microseconds. Zero is a success
  // without any question (timedated has nothing to do), which is right.
  const double micro = std::round(offsetSeconds * 1e6);
  if (!std::isfinite(micro) || std::fabs(micro) > 1e17) {
    result.error = Text(QT_TRANSLATE_NOOP("kesto::TimedatedClock", "The clock is off by too much"));
    return result;
  }
  QDBusConnection bus = Bus();
  if (!bus.isConnected()) {
    const QString why = bus.lastError().message();
    result.error = directError + "\r\n" +
                   Text(QT_TRANSLATE_NOOP("kesto::TimedatedClock",
                                          "The system bus cannot be reached, so the system's time service "
                                          "(systemd-timedated) cannot be asked either")) +
                   (why.isEmpty() ? std::string() : " (" + Std(why) + ")");
    return result;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "SetTime");
  // interactive = true: polkit may ask the user for a password.
  call << static_cast<qint64>(micro) << true << true;
  call.setInteractiveAuthorizationAllowed(true);
  // The window keeps drawing while the password prompt is open.
  const QDBusMessage reply = bus.call(call, QDBus::BlockWithGui, kSetTimeTimeoutMs);
  if (reply.type() == QDBusMessage::ReplyMessage) {
    result.ok = true;
    result.notPermitted = false;
    return result;
  }
  result.error = DescribeTimedatedRefusal(reply.errorName(), reply.errorMessage());
  // Without the service, the user is told both why the program could not set
  // the clock itself and why nobody else did.
  if (ServiceAbsent(reply.errorName())) result.error = directError + "\r\n" + result.error;
  return result;
}

ClockSyncState TimedatedClock::SyncState() {
  ClockSyncState state;
  QDBusConnection bus = Bus();
  if (!bus.isConnected()) return state;
  state.serviceOn = ReadBoolProperty(bus, "NTP").value_or(false);
  state.kernelSynchronised = ReadBoolProperty(bus, "NTPSynchronized").value_or(false);
  return state;
}

}  // namespace kesto
