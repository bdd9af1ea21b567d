/*
 * Runs the desktop's shortcut-portal programs against a private session bus and a temporary home,
 * for tests. Start checks that every program is executable, starts the bus, and opens a watch
 * connection. Run then launches each service and blocks until its bus name is registered or the
 * process exits. Each started process is kept in services_, and the destructor stops them in
 * reverse order before stopping the bus. Output gathers what the services wrote, for a failing
 * test's message.
 */
#include "desktop/portal_stack.h"

#include <QDBusConnectionInterface>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

namespace kesto::test {

namespace {

// Start checks all three paths, the back-end ones too even when backEnd_ is false. If any path is
// not executable, it fails with "<path> is not installed".
constexpr const char* kGlobalAccel = "/usr/bin/kglobalaccel5";
constexpr const char* kPortalKde = "/usr/lib/x86_64-linux-gnu/libexec/xdg-desktop-portal-kde";
constexpr const char* kPortal = "/usr/libexec/xdg-desktop-portal";

}  // namespace

PortalStack::~PortalStack() {
  // Last started, first stopped: the front before the back-end before the key holder.
  for (auto it = services_.rbegin(); it != services_.rend(); ++it) {
    (*it)->terminate();
    // Each service gets up to three seconds to exit after terminate. If it has not exited by then,
    // it is killed and waited on again, so the loop moves on once it has ended.
    if (!(*it)->waitForFinished(3000)) {
      (*it)->kill();
      (*it)->waitForFinished(3000);
    }
  }
  // The processes are destroyed before the bus they were attached to is stopped.
  services_.clear();
  bus_.Stop();
}

bool PortalStack::Start() {
  for (const char* program : {kGlobalAccel, kPortalKde, kPortal}) {
    if (!QFileInfo(QString::fromLatin1(program)).isExecutable()) {
      error_ = std::string(program) + " is not installed";
      return false;
    }
  }
  // The bus is started only after every program has been found, so a missing program never leaves
  // a bus running.
  if (!bus_.Start()) {
    error_ = bus_.Error();
    return false;
  }
  // Qt shares connections by name: the name is this bus's own.
  watch_ = bus_.Connect(QStringLiteral("portal-stack-watch ") + bus_.Address());
  ::mkdir(home_.File("runtime").c_str(), 0700);
  // The && short-circuits: if the first Run fails, the second is not tried, and error_ keeps the
  // first failure.
  if (backEnd_ && !(Run(QString::fromLatin1(kGlobalAccel), QStringLiteral("org.kde.kglobalaccel")) &&
                    Run(QString::fromLatin1(kPortalKde), QStringLiteral("org.freedesktop.impl.portal.desktop.kde"))))
    return false;
  return Run(QString::fromLatin1(kPortal), QStringLiteral("org.freedesktop.portal.Desktop"));
}

// Each service gets the test's bus address and desktop name, Qt's offscreen platform, and HOME and
// the XDG directories under the temporary home. DISPLAY and WAYLAND_DISPLAY are removed, so it
// does not use the display of the test run.
bool PortalStack::Run(const QString& program, const QString& busName) {
  auto process = std::make_unique<QProcess>();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_.Address());
  env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), desktop_);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

  env.insert(QStringLiteral("HOME"), QString::fromStdString(home_.Path()));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(home_.File("config")));
  env.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(home_.File("data")));
  env.insert(QStringLiteral("XDG_CACHE_HOME"), QString::fromStdString(home_.File("cache")));
  env.remove(QStringLiteral("DISPLAY"));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(home_.File("runtime")));
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  process->setProcessEnvironment(env);
  // With merged channels, Output reads stdout and stderr together from one buffer.
  process->setProcessChannelMode(QProcess::MergedChannels);
  process->start(program, {});
  if (!process->waitForStarted(5000)) {
    error_ = program.toStdString() + " did not start: " + process->errorString().toStdString();
    return false;
  }
  // A raw pointer is kept for the wait below, because the unique_ptr moves into services_. From
  // here the process belongs to services_, so the destructor stops it even when this Run fails.
  QProcess* running = process.get();
  services_.push_back(std::move(process));
  // The next service looks its predecessor up on the bus, so each waits for the one before.
  const bool up = QTest::qWaitFor(
      [&] { return running->state() != QProcess::Running || watch_.interface()->isServiceRegistered(busName).value(); },
      20000);
  // The wait also ends when the process exits. An exited process fails here even if its name had
  // appeared, and a timeout fails after 20 seconds.
  if (up && running->state() == QProcess::Running) return true;
  error_ = busName.toStdString() + " did not appear on the bus; " + Output();
  return false;
}

std::string PortalStack::Output() {
  std::string output;
  for (auto& service : services_)
    output += service->program().toStdString() + ": " + service->readAll().toStdString() + "\n";
  return output;
}

}  // namespace kesto::test
