/*
 * Runs a private headless weston compositor with XWayland for end-to-end tests, with its runtime
 * folder, home and log inside one temporary folder. The constructor prepares folders the session's
 * user owns, and Start launches weston as that user and then reads the X display number out of
 * weston's log. Environment() builds every child's environment, and it only carries DISPLAY once
 * Start has found the display. Run starts a program on this desktop with that environment. The
 * destructor stops weston, and XWayland ends with it.
 */
#include "e2e/weston_desktop.h"

#include <QDir>

#include <sys/stat.h>
#include <unistd.h>

#include <regex>

#include "e2e/wayland_desktop.h"

namespace kesto::test {
namespace {

constexpr const char* kSocket = "wayland-weston";

// Creates the folder if needed and hands it to the session's user, because the processes are
// started as that user and must be able to write here. The mode is set after the chown.
void OwnByUser(const std::string& path, mode_t mode) {
  QDir().mkpath(QString::fromStdString(path));
  [[maybe_unused]] const int owned = ::chown(path.c_str(), WaylandDesktop::SessionUid(), WaylandDesktop::SessionUid());
  ::chmod(path.c_str(), mode);
}

}  // namespace

WestonDesktop::WestonDesktop() {
  ::chmod(root_.Path().c_str(), 0755);
  // Wayland clients expect XDG_RUNTIME_DIR to be private to its owner, which is why this folder
  // gets mode 0700.
  OwnByUser(root_.File("run"), 0700);
  OwnByUser(root_.File("home"), 0700);
}

WestonDesktop::~WestonDesktop() {
  // A desktop whose Start never ran, or whose weston has already exited, has nothing to stop.
  if (!weston_ || weston_->state() == QProcess::NotRunning) return;
  weston_->terminate();  // XWayland ends with it
  // Weston gets 5 s to end after SIGTERM. If it is still running, it is killed and gets 2 more
  // seconds.
  if (!weston_->waitForFinished(5000)) {
    weston_->kill();
    weston_->waitForFinished(2000);
  }
}

QProcessEnvironment WestonDesktop::Environment() const {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // These variables are removed so that a child cannot reach the session that runs the tests.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SWAYSOCK", "QT_QPA_PLATFORM", "XAUTHORITY"}) env.remove(name);
  env.insert("XDG_RUNTIME_DIR", QString::fromStdString(root_.File("run")));
  env.insert("HOME", QString::fromStdString(root_.File("home")));
  env.insert("DBUS_SESSION_BUS_ADDRESS", "disabled:");
  env.insert("XDG_SESSION_TYPE", "wayland");
  env.insert("WAYLAND_DISPLAY", kSocket);
  // DISPLAY is empty until Start has read it from the log, so weston itself starts without one.
  if (!xDisplay_.isEmpty()) env.insert("DISPLAY", xDisplay_);
  return env;
}

bool WestonDesktop::Start() {
  weston_ = std::make_unique<QProcess>();
  weston_->setProcessEnvironment(Environment());
  weston_->setProcessChannelMode(QProcess::MergedChannels);
  weston_->setStandardOutputFile(QString::fromStdString(root_.File("weston.log")));
  // All output goes to weston.log, because Start waits by polling that file.
  WaylandDesktop::StartAsUser(*weston_, "weston",
                              {"--backend=headless-backend.so", "--xwayland", QString("--socket=") + kSocket,
                               "--width=1280", "--height=800", "--idle-time=0"});
  // The comma expression records the message and then returns false.
  if (!weston_->waitForStarted(5000)) return error_ = "weston did not start", false;
  // "xserver listening on display :N" once XWayland's socket is there.
  const std::regex listening("xserver listening on display (:[0-9]+)");
  std::smatch match;
  const bool up = TestDesktop::WaitFor(
      [&] {
        const std::string log = root_.Read("weston.log");
        // The wait also stops early when weston exits. In that case xDisplay_ stays empty and the
        // check below reports the log. For example, the line "xserver listening on display :1"
        // sets xDisplay_ to ":1".
        if (!std::regex_search(log, match, listening)) return weston_->state() == QProcess::NotRunning;
        xDisplay_ = QString::fromStdString(match[1].str());
        return true;
      },
      15000);
  if (!up || xDisplay_.isEmpty())
    return error_ = "weston with XWayland did not start: " + root_.Read("weston.log"), false;
  return true;
}

CommandResult WestonDesktop::Run(const QString& program, const QStringList& args) const {
  QProcess process;
  process.setProcessEnvironment(Environment());
  WaylandDesktop::StartAsUser(process, program, args);
  return Finish(process);
}

std::string WestonDesktop::NewUserFolder() {
  // The prefix increment gives user1, user2 and so on, so each call returns a new folder.
  const std::string folder = root_.File("user" + std::to_string(++folders_));
  // Mode 0755 lets the test process read what the session's user writes there.
  OwnByUser(folder, 0755);
  return folder;
}

}  // namespace kesto::test
