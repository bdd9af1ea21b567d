#pragma once
// The real systemd-timedated on a system bus of the test's own, unable to
// move this machine's clock: it runs without CAP_SYS_TIME, and its calls that
// step the clock return success without running (clock_stub_exec), so that a
// SetTime it allows ends in a success reply and nothing else. With no time
// services listed it never asks systemd's manager, which is not on this bus;
// with some listed it asks whoever holds the manager's name about them.
#include <QDBusConnection>
#include <QProcess>
#include <QString>

#include <memory>
#include <string>

#include "support/private_session_bus.h"

namespace kesto::test {

class TimedatedService {
 public:
  TimedatedService() = default;
  ~TimedatedService();
  TimedatedService(const TimedatedService&) = delete;
  TimedatedService& operator=(const TimedatedService&) = delete;

  // The bus alone; false with the reason in Error().
  bool StartBus();
  // timedated on the bus, looking after the time services named (units,
  // separated by colons); false with the reason in Error() when it cannot run here.
  bool StartTimedated(const QString& ntpServices = {});
  void StopTimedated();
  const std::string& Error() const { return error_; }
  PrivateSessionBus& Bus() { return bus_; }
  // What timedated wrote to its standard error (its log) so far.
  QString Log();
  // Whether its log comes to hold `text` (it writes after it has answered).
  bool LogComesToHold(const QString& text);

 private:
  PrivateSessionBus bus_{PrivateSessionBus::Kind::System};
  std::unique_ptr<QProcess> timedated_;
  QString log_;
  std::string error_;
};

inline constexpr const char* kTimedatedProgram = "/lib/systemd/systemd-timedated";

}  // namespace kesto::test
