#pragma once
// SniRegistration: the item's place on the bus. It owns a well-known name
// (org.kde.StatusNotifierItem-<pid>-<n>) and tells the StatusNotifierWatcher
// about it; when the watcher starts again (a panel restarted, or started
// after the program), it is told again, so the icon comes back by itself.
// Giving the name up is how an item leaves: hosts watch its owner.
#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QString>

namespace kesto {

class SniRegistration : public QObject {
 public:
  static constexpr const char* kWatcherService = "org.kde.StatusNotifierWatcher";

  explicit SniRegistration(QDBusConnection bus);
  ~SniRegistration() override;

  // Takes the name and tells the watcher, if one runs (else once one appears).
  void Register();
  // Gives the name up.
  void Unregister();
  bool Registered() const { return registered_; }
  const QString& ServiceName() const { return name_; }

 private:
  void TellWatcher();

  QDBusConnection bus_;
  QString name_;
  QDBusServiceWatcher watcher_;
  bool registered_ = false;
};

}  // namespace kesto
