#pragma once
// The desktop of the refresh benchmark with the StatusNotifierItem tray: a
// dbus-daemon of its own and bench_sni_host as the tray host on it. Both are
// stopped by their PIDs when this goes.
#include <QDBusConnection>
#include <QProcess>
#include <QString>

#include <memory>

#include "desktop/tray_backend.h"
#include "support/private_session_bus.h"

namespace kesto::bench {

class SniBenchDesktop {
 public:
  SniBenchDesktop() = default;
  ~SniBenchDesktop();
  SniBenchDesktop(const SniBenchDesktop&) = delete;
  SniBenchDesktop& operator=(const SniBenchDesktop&) = delete;

  // Starts the bus and the host; false (with the reason on stderr) when
  // either would not start.
  bool Start(const QString& hostProgram);
  // A tray of SniTrayBackend on the bus.
  TrayBackendFactory TrayFactory();
  // Runs the event loop until the host took the item.
  bool WaitForItem();

 private:
  test::PrivateSessionBus bus_;  // the tests' own private bus
  std::unique_ptr<QProcess> host_;
};

}  // namespace kesto::bench
