#pragma once
// The real shortcut portal of a KDE desktop on a test's own session bus:
// kglobalaccel5 (holds the keys), xdg-desktop-portal-kde (the back-end) and
// xdg-desktop-portal (the front the program talks to), each started here in
// that order, with XDG_CURRENT_DESKTOP=KDE and a home of the test's own, and
// stopped by PID.
#include <QDBusConnection>
#include <QProcess>

#include <memory>
#include <string>
#include <vector>

#include "support/private_session_bus.h"
#include "support/temp_dir.h"

namespace kesto::test {

class PortalStack {
 public:
  // `desktop` is XDG_CURRENT_DESKTOP for all; without `backEnd` only the
  // portal itself runs.
  explicit PortalStack(QString desktop = QStringLiteral("KDE"), bool backEnd = true)
      : desktop_(std::move(desktop)), backEnd_(backEnd) {}
  ~PortalStack();
  PortalStack(const PortalStack&) = delete;
  PortalStack& operator=(const PortalStack&) = delete;

  // False with the reason in Error() when a program is missing or its name
  // did not appear on the bus.
  bool Start();
  const std::string& Error() const { return error_; }
  QDBusConnection Connect(const QString& name) { return bus_.Connect(name); }
  const QString& Address() const { return bus_.Address(); }
  // What the services wrote, for a failing test's message.
  std::string Output();

 private:
  bool Run(const QString& program, const QString& busName);

  QString desktop_;
  bool backEnd_;
  PrivateSessionBus bus_;
  TempDir home_;
  QDBusConnection watch_{QString()};
  std::vector<std::unique_ptr<QProcess>> services_;
  std::string error_;
};

}  // namespace kesto::test
