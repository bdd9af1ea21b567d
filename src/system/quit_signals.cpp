/*
 * Turns SIGTERM and SIGINT into a quit of the Qt event loop through a pipe. The handler only
 * writes a byte to it; once the application exists, a socket notifier on the read end drains it,
 * sets the flag and quits, so all work happens outside signal context.
 */
#include "system/quit_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace kesto {
namespace {
int gSignalPipe[2] = {-1, -1};
bool gSignalled = false;

void OnSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(gSignalPipe[1], &byte, 1);
}
}  // namespace

void CatchQuitSignals() {
  if (gSignalPipe[0] >= 0) return;
  // Non-blocking, so a full pipe cannot stall the handler and the drain loop stops once the pipe
  // is empty.
  if (::pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
}

void QuitApplicationOnSignals() {
  if (gSignalPipe[0] < 0) CatchQuitSignals();
  if (gSignalPipe[0] < 0) return;
  // A signal caught before now waits in the pipe, so the notifier sees it too.
  auto* notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, [] {
    char drain[16];
    while (::read(gSignalPipe[0], drain, sizeof drain) > 0) {
    }
    gSignalled = true;
    QCoreApplication::quit();
  });
}

bool QuitSignalled() { return gSignalled; }

}  // namespace kesto
