#pragma once
// A private weston (headless, with XWayland) for the one test that needs a
// compositor without the layer shell, run as the session's user like the
// sway desktop. Its X display is the one weston's log names.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <memory>
#include <string>

#include "e2e/test_desktop.h"
#include "support/temp_dir.h"

namespace kesto::test {

class WestonDesktop {
 public:
  WestonDesktop();
  ~WestonDesktop();
  WestonDesktop(const WestonDesktop&) = delete;
  WestonDesktop& operator=(const WestonDesktop&) = delete;

  bool Start();
  const std::string& Error() const { return error_; }
  QProcessEnvironment Environment() const;
  // Runs a program as the session's user on this desktop, waits at most 10 s.
  CommandResult Run(const QString& program, const QStringList& args) const;
  std::string NewUserFolder();

 private:
  TempDir root_;
  std::unique_ptr<QProcess> weston_;
  QString xDisplay_;
  int folders_ = 0;
  std::string error_;
};

}  // namespace kesto::test
