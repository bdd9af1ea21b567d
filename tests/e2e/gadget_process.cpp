/*
 * Runs the program from a private copy on a test desktop and drives it from outside. The
 * constructor copies the executable and the skin folder into `folder_`, next to the settings file
 * that WriteSettings and Setting use. Start launches the copy with the environment built by
 * Environment() and waits for its main window. Terminate, WaitForExit and the destructor bring the
 * program down. Run starts a second, short-lived copy with the same environment and folder, so it
 * meets the same lock.
 */
#include "e2e/gadget_process.h"

#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "e2e/x_query.h"
#include "settings/profile_file.h"

namespace kesto::test {

// `folder_` and `runtime_` are members, so both exist before this body copies into one and
// restricts the other.
GadgetProcess::GadgetProcess(const TestDesktop& desktop) : desktop_(desktop) {
  namespace fs = std::filesystem;
  fs::copy_file(KESTO_BIN_DIR "/kestomon", folder_.File("kestomon"));
  // Recursive, so that any subfolders of the skin folder come along too.
  fs::copy(KESTO_BIN_DIR "/skin", folder_.File("skin"), fs::copy_options::recursive);
  ::chmod(runtime_.Path().c_str(), 0700);
}

// Terminate first gives the program SIGTERM and up to 20 s to end. A SIGKILL with 3 s more follows
// only if it is still running after that.
GadgetProcess::~GadgetProcess() {
  if (!Running()) return;
  Terminate();
  if (Running()) {
    process_.kill();  // its own PID only
    process_.waitForFinished(3000);
  }
}

// `trunc` drops any earlier contents. Keys are written in the given order and unescaped, and a key
// given twice is written twice.
void GadgetProcess::WriteSettings(const Settings& settings) const {
  std::ofstream out(folder_.File("kestomon.ini"), std::ios::trunc);
  out << "[Kestomon]\n";
  bool sntpGiven = false;
  for (const auto& [key, value] : settings) {
    out << key << '=' << value << '\n';
    // The match is exact and case-sensitive, so "sntpserver" still gets the local default added.
    sntpGiven = sntpGiven || key == "SNTPServer";
  }
  // The program's default is a public server; a test never talks to one.
  if (!sntpGiven) out << "SNTPServer=127.0.0.1\n";
}

// A new ProfileFile is built from the file on each call.
std::string GadgetProcess::Setting(const std::string& key, const std::string& missing) const {
  const ProfileFile file(folder_.File("kestomon.ini"));
  return file.ReadString("Kestomon", key, missing);
}

// Built fresh for each launch. `runtime_` is private to this instance and is shared by Start and
// Run.
QProcessEnvironment GadgetProcess::Environment() const {
  QProcessEnvironment env = desktop_.Environment();
  env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime_.Path()));
  env.insert("ASAN_OPTIONS", "detect_leaks=0");  // Qt's process-lifetime allocations
  // An empty `locale_` leaves the desktop's locale variables as they are.
  if (!locale_.isEmpty()) {
    for (const char* chooser : {"LC_ALL", "LC_MESSAGES", "LANGUAGE", "KESTOMON_LANG"}) env.remove(chooser);
    env.insert("LANG", locale_);
  }
  return env;
}

// The one-off run gets the same environment and working folder as the gadget. It is handed to
// Finish with a 20000 ms limit.
CommandResult GadgetProcess::Run(const QStringList& arguments) const {
  QProcess run;
  run.setProcessEnvironment(Environment());
  run.setWorkingDirectory(QString::fromStdString(folder_.Path()));
  run.start(QString::fromStdString(folder_.File("kestomon")), arguments);
  return Finish(run, 20000);
}

// Clearing both fields means a second Start reports only its own window or failure.
bool GadgetProcess::Start() {
  windowId_.clear();
  error_.clear();
  process_.setProcessEnvironment(Environment());
  process_.setWorkingDirectory(QString::fromStdString(folder_.Path()));
  // Into a file, so that a chatty program never stalls on a full pipe.
  process_.setProcessChannelMode(QProcess::MergedChannels);
  process_.setStandardOutputFile(QString::fromStdString(folder_.File("output.log")), QIODevice::Append);
  process_.start(QString::fromStdString(folder_.File("kestomon")), {});
  // The comma expression stores the reason, then returns false.
  if (!process_.waitForStarted(10000)) return error_ = "the program did not start", false;
  // Kept for the SIGTERM in Terminate and for finding the window among those of this PID.
  pid_ = process_.processId();

  // The main window is the big one; the tray icon is a window of the process too.
  const bool shown = TestDesktop::WaitFor(
      [&] {
        for (const std::string& id : WindowsOfProcess(desktop_, pid_)) {
          const XWindowState state = WindowState(desktop_, id);
          // Wider than 64 pixels separates the main window from the tray icon's small window.
          if (state.viewable && state.rect.width() > 64) {
            windowId_ = id;
            return true;
          }
        }
        // Ends the wait early once the process has died. In that case `windowId_` stays empty and
        // `shown` is true.
        return !Running();
      },
      20000);
  // An empty id with `shown` false means the 20 s ran out.
  if (!windowId_.empty()) return true;
  error_ = std::string(shown ? "the program ended at once: " : "no window appeared: ") + Output();
  return false;
}

// SIGTERM goes to `pid_` only while the process runs. A program that already ended just reports
// its last exit.
int GadgetProcess::Terminate() {
  if (Running()) ::kill(static_cast<pid_t>(pid_), SIGTERM);
  return WaitForExit(20000);
}

int GadgetProcess::WaitForExit(int timeoutMs) {
  // Returns -1 on time-out. A crash (not a NormalExit) also gives -1.
  if (Running() && !process_.waitForFinished(timeoutMs)) return -1;
  return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

std::string GadgetProcess::Output() const { return ReadFile(folder_.File("output.log")); }

}  // namespace kesto::test
