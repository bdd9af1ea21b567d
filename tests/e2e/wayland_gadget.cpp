/*
 * Runs the program as the session's user from a folder of its own that holds copies of the
 * executable and skins, plus a kestomon.ini written by WriteSettings. Start launches it with the
 * desktop's environment, appends all its output to output.log there, and waits for its window.
 * WaitWindow judges a layer surface from that log, and an X11 window from the desktop's window
 * list. Output, LayerPlace and Setting read the log and settings file back, so they also work
 * after the process has ended.
 */
#include "e2e/wayland_gadget.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "settings/profile_file.h"

namespace kesto::test {
namespace {

// Hands every file of `folder` to the session's user, so that the program
// can write its settings beside itself.
void GiveToUser(const std::string& folder) {
  namespace fs = std::filesystem;
  // Goes through every file and subfolder at any depth, so the copied skin tree is handed over
  // too.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    [[maybe_unused]] const int owned =
        ::chown(entry.path().c_str(), WaylandDesktop::SessionUid(), WaylandDesktop::SessionUid());
  }
}

}  // namespace

WaylandGadget::WaylandGadget(WaylandDesktop& desktop) : desktop_(desktop), folder_(desktop.NewUserFolder()) {
  namespace fs = std::filesystem;
  fs::copy_file(KESTO_BIN_DIR "/kestomon", folder_ + "/kestomon");
  fs::copy(KESTO_BIN_DIR "/skin", folder_ + "/skin", fs::copy_options::recursive);
  // Runs after both copies, so everything just copied changes owner.
  GiveToUser(folder_);
}

WaylandGadget::~WaylandGadget() {
  if (!Running()) return;
  Terminate();
  if (Running()) {
    process_.kill();
    process_.waitForFinished(3000);
  }
}

void WaylandGadget::WriteSettings(const Settings& settings) const {
  const std::string path = folder_ + "/kestomon.ini";
  {
    std::ofstream out(path, std::ios::trunc);
    // The SNTP server is always the local host, written before the caller's keys; the braces close
    // the file before its owner changes.
    out << "[Kestomon]\nSNTPServer=127.0.0.1\n";
    for (const auto& [key, value] : settings) out << key << '=' << value << '\n';
  }
  [[maybe_unused]] const int owned = ::chown(path.c_str(), WaylandDesktop::SessionUid(), WaylandDesktop::SessionUid());
}

std::string WaylandGadget::Setting(const std::string& key, const std::string& missing) const {
  const ProfileFile file(folder_ + "/kestomon.ini");
  return file.ReadString("Kestomon", key, missing);
}

bool WaylandGadget::Start(const QString& platform) {
  platform_ = platform;
  QProcessEnvironment env = desktop_.Environment();
  env.insert("ASAN_OPTIONS", checkLeaks_ ? "detect_leaks=1" : "detect_leaks=0");
  // The layer surface is on show when the log says so.
  env.insert("QT_LOGGING_RULES", "kestomon.desktop.info=true");
  // The settings file chooses the language, or the desktop's locale.
  env.remove("KESTOMON_LANG");
  process_.setProcessEnvironment(env);
  process_.setWorkingDirectory(QString::fromStdString(folder_));
  process_.setProcessChannelMode(QProcess::MergedChannels);
  // Append mode keeps earlier runs' output, which WaitWindow and LayerPlace allow for by searching
  // from the end.
  process_.setStandardOutputFile(QString::fromStdString(folder_ + "/output.log"), QIODevice::Append);
  WaylandDesktop::StartAsUser(process_, QString::fromStdString(folder_ + "/kestomon"), {"--platform", platform});
  // The comma expression stores the message and returns false.
  if (!process_.waitForStarted(10000)) return error_ = "the program did not start", false;
  pid_ = process_.processId();
  if (WaitWindow(true, 20000)) return true;
  error_ = std::string(Running() ? "no window appeared: " : "the program ended at once: ") + Output();
  return false;
}

bool WaylandGadget::WaitWindow(bool shown, int timeoutMs) const {
  if (platform_ == "wayland") {
    return TestDesktop::WaitFor(
        [&] {
          // Only this run's lines: a restart appends to the same log.
          const std::string log = Output();
          const std::size_t start = log.rfind("window system:");
          const std::size_t on = log.rfind("window: layer surface shown");
          const std::size_t off = log.rfind("window: layer surface hidden");
          // Only marks after the last "window system:" count, and the later of shown/hidden wins:
          // shown, hidden, restart, shown gives true; a restart with no "shown" yet gives false.
          const bool isShown = on != std::string::npos && on > start && (off == std::string::npos || on > off);
          return isShown == shown;
        },
        timeoutMs);
  }
  // The X11 case holds when the desktop lists any window for the pid.
  return TestDesktop::WaitFor([&] { return desktop_.WindowsOf(pid_).empty() != shown; }, timeoutMs);
}

std::optional<QPoint> WaylandGadget::LayerPlace() const {
  const std::string log = Output();
  const std::string mark = "window: layer surface on ";
  const std::size_t at = log.rfind(mark);
  if (at == std::string::npos) return std::nullopt;
  int x = 0, y = 0;
  const std::size_t place = log.find(" at ", at);
  // A last mark of "...on HEADLESS-1 at 200 150" gives QPoint(200, 150); no " at " or unparsed
  // numbers give nullopt.
  if (place == std::string::npos || std::sscanf(log.c_str() + place, " at %d %d", &x, &y) != 2) return std::nullopt;
  return QPoint(x, y);
}

CommandResult WaylandGadget::Command(const QStringList& args) const {
  return desktop_.Run(QString::fromStdString(folder_ + "/kestomon"), args, QString::fromStdString(folder_));
}

int WaylandGadget::Terminate() {
  // Signals only a running process; WaitForExit then gives the exit code.
  if (Running()) ::kill(static_cast<pid_t>(pid_), SIGTERM);
  return WaitForExit(20000);
}

int WaylandGadget::WaitForExit(int timeoutMs) {
  // Gives -1 on timeout or abnormal exit; once ended, repeated calls give the same status.
  if (Running() && !process_.waitForFinished(timeoutMs)) return -1;
  return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

std::string WaylandGadget::Output() const { return ReadFile(folder_ + "/output.log"); }

}  // namespace kesto::test
