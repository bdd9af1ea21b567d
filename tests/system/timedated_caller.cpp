// The program's own clock setter, run by a test as another user: moves the
// clock by the given seconds the way the gadget does (directly, else through
// systemd-timedated on the system bus) and prints "ok" or the reason. With
// "sync" it prints what the system says of its own synchronisation.
//
// It refuses to run while it could set the clock itself, so that a slip in a
// test can never move this machine's clock.
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "net/wall_clock.h"
#include "system/system_clock.h"

namespace {

constexpr unsigned long long kCapSysTime = 1ULL << 25;

bool HoldsSysTime() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("CapEff:", 0) == 0) return (std::strtoull(line.c_str() + 7, nullptr, 16) & kCapSysTime) != 0;
  return true;  // unknown counts as holding it
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: timedated_caller SECONDS|sync\n");
    return 2;
  }
  if (HoldsSysTime()) {
    std::fprintf(stderr, "timedated_caller: holds CAP_SYS_TIME, would set the real clock\n");
    return 2;
  }
  const std::unique_ptr<kesto::SystemClock> clock = kesto::MakeSystemClock();
  if (std::string(argv[1]) == "sync") {
    const kesto::ClockSyncState state = clock->SyncState();
    std::printf("service=%d kernel=%d\n", state.serviceOn ? 1 : 0, state.kernelSynchronised ? 1 : 0);
    return 0;
  }
  const double offset = std::strtod(argv[1], nullptr);
  kesto::SystemWallClock wall;
  const double target = kesto::EncodeDateTime(wall.UtcNow()) + offset / 86400.0;
  const kesto::ClockSetResult result = clock->SetUtcTime(target, offset);
  std::printf("%s\n", result.ok ? "ok" : result.error.c_str());
  return result.ok ? 0 : 1;
}
