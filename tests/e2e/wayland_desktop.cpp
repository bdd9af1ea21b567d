/*
 * Starts a private sway session with XWayland, and optionally waybar and a KDE shortcut portal,
 * all as the session user; the test process then queries it. Start() brings up the private bus
 * first, then sway, and learns the Wayland socket, IPC socket and X display that sway creates.
 * Those strings are the state Environment() passes to every later child, so Run(), Screenshot(),
 * Sway() and Windows() reach this desktop only after Start(). The destructor stops the children so
 * that each goes before what it relies on.
 */
#include "e2e/wayland_desktop.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace kesto::test {
namespace {

constexpr const char* kWatcher = "org.kde.StatusNotifierWatcher";

// One headless output at the origin; its 1280x800 matches VirtualPointer's default desktop size.
constexpr const char* kSwayConfig = R"(output HEADLESS-1 resolution 1280x800 position 0,0 bg #3a6ea5 solid_color
xwayland enable
default_border none
focus_follows_mouse no
)";

// The tray at the bottom, as on most desktops; a clock so that the bar has
// something to draw besides the tray.
constexpr const char* kWaybarConfig = R"({ "layer": "top", "position": "bottom", "height": 34,
  "modules-left": ["sway/workspaces"], "modules-right": ["tray", "clock"],
  "tray": { "icon-size": 22, "spacing": 6 }, "clock": { "format": "{:%H:%M:%S}", "interval": 1 } }
)";

// Creates the folder, gives it to the session user (the same number serves as uid and gid), then
// sets its mode.
void OwnByUser(const std::string& path, mode_t mode) {
  QDir().mkpath(QString::fromStdString(path));
  [[maybe_unused]] const int owned = ::chown(path.c_str(), WaylandDesktop::SessionUid(), WaylandDesktop::SessionUid());
  ::chmod(path.c_str(), mode);
}

// The first entry of `folder` whose name matches `pattern`, as a file name.
QString FirstEntry(const std::string& folder, const QString& pattern) {
  // QDir::System is what lets sockets be listed; an empty string means nothing matches yet.
  const QStringList names = QDir(QString::fromStdString(folder)).entryList({pattern}, QDir::System | QDir::Files);
  return names.isEmpty() ? QString() : names.first();
}

// Walks sway's tree depth first, taking any node with a pid as a window. Once floating_nodes sets
// the flag, it holds for all of that node's descendants. An XWayland window has no app_id, so its
// X11 class is used instead.
void CollectWindows(const QJsonObject& node, bool floating, std::vector<SwayWindow>& out) {
  if (node.contains("pid")) {
    SwayWindow window;
    window.pid = node["pid"].toInteger();
    window.appId = node["app_id"].toString();
    if (window.appId.isEmpty()) window.appId = node["window_properties"].toObject()["class"].toString();
    window.shell = node["shell"].toString();
    const QJsonObject rect = node["rect"].toObject();
    window.rect = QRect(rect["x"].toInt(), rect["y"].toInt(), rect["width"].toInt(), rect["height"].toInt());
    window.floating = floating;
    out.push_back(window);
  }
  for (const QJsonValue child : node["nodes"].toArray()) CollectWindows(child.toObject(), floating, out);
  for (const QJsonValue child : node["floating_nodes"].toArray()) CollectWindows(child.toObject(), true, out);
}

}  // namespace

WaylandDesktop::WaylandDesktop() {
  // The session's user must reach its folders inside the test's own.
  ::chmod(root_.Path().c_str(), 0755);
  // run becomes XDG_RUNTIME_DIR and home becomes HOME for the session user, both private to it.
  OwnByUser(root_.File("run"), 0700);
  OwnByUser(root_.File("home"), 0700);
  root_.Write("sway.conf", kSwayConfig);
  root_.Write("waybar.json", kWaybarConfig);
  root_.Write("waybar.css", "* { font-family: DejaVu Sans; font-size: 13px; }\n");
}

WaylandDesktop::~WaylandDesktop() {
  // The portal's front before its back-end before the key holder.
  while (!portal_.empty()) {
    Stop(portal_.back());
    portal_.pop_back();
  }
  Stop(waybar_);
  Stop(sway_);  // XWayland and swaybg end with sway
  // The bus goes last, after every program that used it.
  bus_.Stop();
}

uid_t WaylandDesktop::SessionUid() { return ::getuid() == 0 ? 65534 : ::getuid(); }

void WaylandDesktop::StartAsUser(QProcess& process, const QString& program, const QStringList& args) {
  // A test that crashes leaves none of the desktop's programs behind.
  if (::getuid() != 0) {
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    return process.start(program, args);
  }
  // setpriv execs the program, so the process's PID is the program's; the
  // parent-death signal is set after the change of user, which clears it.
  const QString id = QString::number(SessionUid());
  // setpriv sets both real and effective ids to SessionUid() and drops supplementary groups before
  // it execs.
  process.start(
      "setpriv",
      QStringList{"--reuid=" + id, "--regid=" + id, "--clear-groups", "--pdeathsig", "TERM", "--", program} + args);
}

QProcessEnvironment WaylandDesktop::Environment() const {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Display variables inherited from the test's own session are dropped, so a child reaches only
  // this desktop; DISPLAY, WAYLAND_DISPLAY and SWAYSOCK come back once Start() has found them.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SWAYSOCK", "QT_QPA_PLATFORM", "XAUTHORITY"}) env.remove(name);
  env.insert("XDG_RUNTIME_DIR", QString::fromStdString(root_.File("run")));
  env.insert("HOME", QString::fromStdString(root_.File("home")));
  env.insert("DBUS_SESSION_BUS_ADDRESS", bus_.Address());
  env.insert("XDG_CURRENT_DESKTOP", "sway");
  env.insert("XDG_SESSION_TYPE", "wayland");
  env.insert("NO_AT_BRIDGE", "1");
  if (!waylandDisplay_.isEmpty()) env.insert("WAYLAND_DISPLAY", waylandDisplay_);
  if (!xDisplay_.isEmpty()) env.insert("DISPLAY", xDisplay_);
  if (!swaySocket_.isEmpty()) env.insert("SWAYSOCK", swaySocket_);
  return env;
}

std::unique_ptr<QProcess> WaylandDesktop::Launch(const QString& program, const QStringList& args,
                                                 const QString& log) const {
  auto process = std::make_unique<QProcess>();
  QProcessEnvironment env = Environment();
  // wlroots settings shared by sway and waybar: the headless backend, no libinput devices,
  // software rendering with pixman.
  env.insert("WLR_BACKENDS", "headless");
  env.insert("WLR_LIBINPUT_NO_DEVICES", "1");
  env.insert("WLR_RENDERER", "pixman");
  process->setProcessEnvironment(env);
  // stdout and stderr both go to the named log in the root folder, which Start() and StartWaybar()
  // quote on failure.
  process->setStandardOutputFile(QString::fromStdString(root_.File(log.toStdString())));
  process->setProcessChannelMode(QProcess::MergedChannels);
  StartAsUser(*process, program, args);
  process->waitForStarted(5000);
  return process;
}

void WaylandDesktop::Stop(std::unique_ptr<QProcess>& process) {
  if (!process) return;
  if (process->state() != QProcess::NotRunning) {
    process->terminate();  // the program's own PID
    // Same order as in TestDesktop, but with 5 s of grace before SIGKILL.
    if (!process->waitForFinished(5000)) {
      process->kill();
      process->waitForFinished(2000);
    }
  }
  process.reset();
}

CommandResult WaylandDesktop::Run(const QString& program, const QStringList& args, const QString& folder) const {
  QProcess process;
  process.setProcessEnvironment(Environment());
  if (!folder.isEmpty()) process.setWorkingDirectory(folder);
  StartAsUser(process, program, args);
  return Finish(process);
}

bool WaylandDesktop::Start(bool tray) {
  // The bus comes first so that sway and everything it starts get its address.
  if (!bus_.Start()) return error_ = bus_.Error(), false;
  sway_ = Launch("sway", {"-c", QString::fromStdString(root_.File("sway.conf"))}, "sway.log");
  const std::string run = root_.File("run");
  const bool up = TestDesktop::WaitFor(
      [&] {
        // "?" matches a single character, so "wayland-0" is found but not its ".lock" file.
        swaySocket_ = FirstEntry(run, "sway-ipc.*.sock");
        waylandDisplay_ = FirstEntry(run, "wayland-?");
        // The wait also ends if sway exits; a missing socket then fails below with sway's log.
        return (!swaySocket_.isEmpty() && !waylandDisplay_.isEmpty()) || sway_->state() == QProcess::NotRunning;
      },
      15000);
  if (!up || swaySocket_.isEmpty()) return error_ = "sway did not start: " + root_.Read("sway.log"), false;
  // SWAYSOCK needs a full path, while WAYLAND_DISPLAY stays a bare name that clients resolve
  // inside XDG_RUNTIME_DIR.
  swaySocket_ = QString::fromStdString(run + "/") + swaySocket_;
  // XWayland's display is known to the programs sway starts.
  Run("swaymsg", {"-q", "exec", "printenv DISPLAY > $XDG_RUNTIME_DIR/display"});
  const std::string displayFile = run + "/display";
  TestDesktop::WaitFor([&] { return !ReadFile(displayFile).empty(); }, 10000);
  xDisplay_ = QString::fromStdString(ReadFile(displayFile)).trimmed();
  if (xDisplay_.isEmpty()) return error_ = "XWayland did not start: " + root_.Read("sway.log"), false;
  return !tray || StartWaybar();
}

bool WaylandDesktop::StartWaybar() {
  waybar_ = Launch(
      "waybar",
      {"-c", QString::fromStdString(root_.File("waybar.json")), "-s", QString::fromStdString(root_.File("waybar.css"))},
      "waybar.log");
  QDBusConnection bus = Bus();
  // The watcher name appearing on the bus is what shows waybar's tray is ready.
  if (TestDesktop::WaitFor([&] { return bus.interface()->isServiceRegistered(kWatcher).value(); }, 15000)) return true;
  error_ = "waybar did not register a StatusNotifierWatcher: " + root_.Read("waybar.log");
  return false;
}

void WaylandDesktop::StopWaybar() { Stop(waybar_); }

bool WaylandDesktop::StartShortcutPortal() {
  const struct {
    const char* program;
    const char* busName;
  } services[] = {
      {"/usr/bin/kglobalaccel5", "org.kde.kglobalaccel"},
      {"/usr/lib/x86_64-linux-gnu/libexec/xdg-desktop-portal-kde", "org.freedesktop.impl.portal.desktop.kde"},
      {"/usr/libexec/xdg-desktop-portal", "org.freedesktop.portal.Desktop"},
  };
  QDBusConnection bus = Bus();
  for (const auto& service : services) {
    // Each process goes into portal_ before its wait, so one that fails is still stopped by the
    // destructor.
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = Environment();
    env.insert("XDG_CURRENT_DESKTOP", "KDE");
    env.insert("QT_QPA_PLATFORM", "offscreen");  // they draw nothing here
    env.remove("WAYLAND_DISPLAY");
    env.remove("DISPLAY");
    process->setProcessEnvironment(env);
    process->setProcessChannelMode(QProcess::MergedChannels);
    StartAsUser(*process, QString::fromLatin1(service.program), {});
    // This pointer stays valid after the move, since only ownership passes into portal_.
    QProcess* running = process.get();
    portal_.push_back(std::move(process));
    // Each looks the one before up on the bus.
    const bool up = TestDesktop::WaitFor(
        [&] {
          // The wait also ends when the program exits, and that counts as failure even if its name
          // had appeared.
          return running->state() == QProcess::NotRunning ||
                 bus.interface()->isServiceRegistered(QString::fromLatin1(service.busName)).value();
        },
        20000);
    if (!up || running->state() == QProcess::NotRunning)
      return error_ = std::string(service.busName) + " did not appear: " + running->readAll().toStdString(), false;
  }
  return true;
}

QImage WaylandDesktop::Screenshot() const {
  const CommandResult shot = Run("grim", {"-"});
  QImage picture;
  // With "-" grim writes a PNG to stdout; on any failure picture stays null, and converting a null
  // image gives a null image.
  if (shot.exitCode == 0) picture.loadFromData(QByteArray::fromStdString(shot.out), "PNG");
  return picture.convertToFormat(QImage::Format_RGB32);
}

bool WaylandDesktop::Sway(const QString& command) const {
  // With -q swaymsg prints nothing, so its exit code alone says whether sway took the command.
  const CommandResult result = Run("swaymsg", {"-q", command});
  return result.exitCode == 0;
}

bool WaylandDesktop::AddOutput(const QRect& area) const {
  // create_output adds a headless output; the second command then sizes and places the one named
  // HEADLESS-2, so the new output must get that name.
  return Sway("create_output") &&
         Sway(QString("output HEADLESS-2 resolution %1x%2 position %3 %4 bg #3a6ea5 solid_color")
                  .arg(area.width())
                  .arg(area.height())
                  .arg(area.x())
                  .arg(area.y()));
}

std::vector<SwayWindow> WaylandDesktop::Windows() const {
  const CommandResult tree = Run("swaymsg", {"-t", "get_tree"});
  std::vector<SwayWindow> windows;
  CollectWindows(QJsonDocument::fromJson(QByteArray::fromStdString(tree.out)).object(), false, windows);
  return windows;
}

std::vector<SwayWindow> WaylandDesktop::WindowsOf(qint64 pid) const {
  std::vector<SwayWindow> windows;
  for (const SwayWindow& window : Windows())
    if (window.pid == pid) windows.push_back(window);
  return windows;
}

std::string WaylandDesktop::NewUserFolder() {
  // Folders are numbered user1, user2 and so on under the root, each owned by the session user
  // with mode 0755.
  const std::string folder = root_.File("user" + std::to_string(++folders_));
  OwnByUser(folder, 0755);
  return folder;
}

}  // namespace kesto::test
