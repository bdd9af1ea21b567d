#pragma once
// The probe program (a window using the desktop components) running on a
// test desktop: commands go in as lines, reports come out as lines.
#include <QProcess>

#include <string>
#include <vector>

#include "e2e/test_desktop.h"

namespace kesto::test {

class ProbeProcess {
 public:
  explicit ProbeProcess(const TestDesktop& desktop, const QStringList& args = {});
  ~ProbeProcess();

  bool Started() const { return !windowId_.empty(); }
  const std::string& WindowId() const { return windowId_; }  // decimal
  void Send(const std::string& command);
  // Waits for a report starting with `prefix` (skipping others, which are
  // kept in Seen()); empty on time-out.
  std::string WaitLine(const std::string& prefix, int timeoutMs = 5000);
  // Every line seen so far.
  const std::vector<std::string>& Seen() const { return seen_; }
  // Reports that arrive within `ms` milliseconds.
  std::vector<std::string> Collect(int ms);

 private:
  bool NextLine(std::string& line, int timeoutMs);

  QProcess process_;
  std::string windowId_;
  std::vector<std::string> seen_;
  std::vector<std::string> unread_;
};

}  // namespace kesto::test
