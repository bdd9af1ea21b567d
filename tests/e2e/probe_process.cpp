/*
 * Runs the probe program with the desktop's environment and talks to it in text lines. Commands
 * are written to its standard input; its standard output is read line by line. NextLine is the
 * only reader, and it records every line in `seen_`. WaitLine and Collect look at `unread_` before
 * they read any more.
 */
#include "e2e/probe_process.h"

#include <QElapsedTimer>

#include <algorithm>

namespace kesto::test {

ProbeProcess::ProbeProcess(const TestDesktop& desktop, const QStringList& args) {
  process_.setProcessEnvironment(desktop.Environment());
  process_.setProcessChannelMode(QProcess::SeparateChannels);
  process_.setReadChannel(QProcess::StandardOutput);
  process_.start(QString(KESTO_BIN_DIR) + "/kesto_desktop_probe", args);
  // Six is the length of "ready ", so the rest of the line is the window id. Without that line,
  // Started() stays false.
  const std::string ready = WaitLine("ready ", 10000);
  if (!ready.empty()) windowId_ = ready.substr(6);
}

// Asks the probe to quit and allows 3 s. If it is still running, it is killed and given 2 s more.
ProbeProcess::~ProbeProcess() {
  if (process_.state() == QProcess::NotRunning) return;
  Send("quit");
  if (!process_.waitForFinished(3000)) {
    process_.kill();  // by its own PID
    process_.waitForFinished(2000);
  }
}

void ProbeProcess::Send(const std::string& command) {
  process_.write((command + "\n").c_str());
  // Waits at most 1 s for the command to reach the pipe.
  process_.waitForBytesWritten(1000);
}

bool ProbeProcess::NextLine(std::string& line, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  // Polls in slices of at most 100 ms, so a probe that exits is noticed quickly. Returns false
  // once no full line is buffered and either time is up or the probe has stopped.
  while (!process_.canReadLine()) {
    const int left = timeoutMs - static_cast<int>(clock.elapsed());
    if (left <= 0 || process_.state() == QProcess::NotRunning) return false;
    process_.waitForReadyRead(std::min(left, 100));
  }
  // `trimmed` removes the newline and any surrounding blanks.
  line = process_.readLine().trimmed().toStdString();
  seen_.push_back(line);
  return true;
}

std::string ProbeProcess::WaitLine(const std::string& prefix, int timeoutMs) {
  // `rfind(prefix, 0) == 0` is a starts-with test. The found line and every line before it are
  // removed from `unread_`.
  const auto found =
      std::find_if(unread_.begin(), unread_.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  if (found != unread_.end()) {
    std::string line = *found;
    unread_.erase(unread_.begin(), found + 1);
    return line;
  }
  // When `unread_` has no match, its lines are dropped before new lines are read.
  unread_.clear();
  QElapsedTimer clock;
  clock.start();
  std::string line;
  // The floor of 1 ms means a line that is already buffered is still returned after the time runs
  // out.
  while (NextLine(line, std::max(1, timeoutMs - static_cast<int>(clock.elapsed()))))
    if (line.rfind(prefix, 0) == 0) return line;
  return {};
}

// Lines left in `unread_` come first, then whatever arrives within `ms`.
std::vector<std::string> ProbeProcess::Collect(int ms) {
  std::vector<std::string> lines;
  std::swap(lines, unread_);
  QElapsedTimer clock;
  clock.start();
  std::string line;
  while (NextLine(line, std::max(1, ms - static_cast<int>(clock.elapsed())))) lines.push_back(line);
  return lines;
}

}  // namespace kesto::test
