#pragma once
// The real program on a test desktop. Each instance gets a folder of its
// own holding a copy of the executable and its skins, so that the settings
// file beside it and its single-instance lock belong to the test alone.
#include <QProcess>
#include <string>
#include <utility>
#include <vector>

#include "e2e/test_desktop.h"
#include "support/temp_dir.h"

namespace kesto::test {

using Settings = std::vector<std::pair<std::string, std::string>>;

class GadgetProcess {
 public:
  explicit GadgetProcess(const TestDesktop& desktop);
  ~GadgetProcess();  // SIGTERM, then SIGKILL if it will not end
  GadgetProcess(const GadgetProcess&) = delete;
  GadgetProcess& operator=(const GadgetProcess&) = delete;

  const std::string& Folder() const { return folder_.Path(); }
  std::string File(const std::string& name) const { return folder_.File(name); }

  // Writes the settings file with these keys of the program's section.
  // The SNTP server always points at this machine, whatever else is given.
  void WriteSettings(const Settings& settings) const;
  // A value of the settings file as it is now; `missing` when it has none.
  std::string Setting(const std::string& key, const std::string& missing = "<missing>") const;

  // The locale the program is started in (LANG), with nothing else to
  // choose its language: no LC_ALL, LC_MESSAGES, LANGUAGE or KESTOMON_LANG.
  // Unset, it inherits the test's environment.
  void SetLocale(const QString& lang) { locale_ = lang; }

  // Launches the program and waits until its window is shown; false (with
  // the reason in Error()) otherwise.
  bool Start();
  const std::string& Error() const { return error_; }
  const std::string& WindowId() const { return windowId_; }  // decimal
  qint64 Pid() const { return pid_; }
  bool Running() const { return process_.state() != QProcess::NotRunning; }

  // Runs this copy of the program once more, with `arguments`, beside the
  // gadget (the same desktop and runtime folder, so the same lock), to its end.
  CommandResult Run(const QStringList& arguments) const;

  // Sends SIGTERM and waits; the exit code, or -1 after a crash or time-out.
  int Terminate();
  // Waits for the program to end by itself; the exit code as above.
  int WaitForExit(int timeoutMs);
  // What the program wrote to stdout and stderr so far.
  std::string Output() const;

 private:
  const TestDesktop& desktop_;
  TempDir folder_;
  TempDir runtime_;
  QProcessEnvironment Environment() const;

  QString locale_;
  QProcess process_;
  qint64 pid_ = 0;
  std::string windowId_;
  std::string error_;
};

}  // namespace kesto::test
