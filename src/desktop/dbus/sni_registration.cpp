/*
 * Owns the item's unique bus name and announces it to the StatusNotifierWatcher without waiting.
 * Register takes the name, then calls the watcher. The service watcher repeats the announcement
 * whenever the watcher service appears while the name is held. Unregister drops the name.
 */
#include "desktop/dbus/sni_registration.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include "desktop/desktop_log.h"

namespace kesto {
namespace {

// One name per item: a process may hold more than one (tests do).
QString NewServiceName() {
  static QAtomicInt counter;
  // fetchAndAddRelaxed returns the old value, so the first item gets the suffix 1, the next 2.
  return QStringLiteral("org.kde.StatusNotifierItem-%1-%2")
      .arg(QCoreApplication::applicationPid())
      .arg(counter.fetchAndAddRelaxed(1) + 1);
}

}  // namespace

SniRegistration::SniRegistration(QDBusConnection bus)
    : bus_(std::move(bus)),
      name_(NewServiceName()),
      watcher_(QString::fromLatin1(kWatcherService), bus_, QDBusServiceWatcher::WatchForRegistration) {
  QObject::connect(&watcher_, &QDBusServiceWatcher::serviceRegistered, this, [this] {
    // A watcher that appears while the item is hidden is not told; Register will tell it.
    if (registered_) TellWatcher();
  });
}

SniRegistration::~SniRegistration() { Unregister(); }

void SniRegistration::Register() {
  if (registered_ || !bus_.isConnected()) return;
  // On refusal the flag stays false, so a later Register tries again.
  if (!bus_.registerService(name_)) {
    qCWarning(lcDesktop) << "tray: the bus refused the name" << name_ << ":" << bus_.lastError().message();
    return;
  }
  registered_ = true;
  TellWatcher();
}

void SniRegistration::Unregister() {
  if (!registered_) return;
  registered_ = false;
  bus_.unregisterService(name_);
}

void SniRegistration::TellWatcher() {
  QDBusMessage call = QDBusMessage::createMethodCall(
      QString::fromLatin1(kWatcherService), QStringLiteral("/StatusNotifierWatcher"),
      QString::fromLatin1(kWatcherService), QStringLiteral("RegisterStatusNotifierItem"));
  call << name_;
  // Never waited for: the watcher may be slow or gone, the program goes on.
  auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
  QObject::connect(pending, &QDBusPendingCallWatcher::finished, this, [](QDBusPendingCallWatcher* done) {
    if (done->isError())
      qCInfo(lcDesktop) << "tray: no StatusNotifierWatcher took the item:" << done->error().message();
    done->deleteLater();
  });
}

}  // namespace kesto
