// The clock setter against the real systemd-timedated on a system bus of the
// test's own. timedated there can never move this machine's clock (see
// timedated_service.h); what it allows ends in its success reply.
#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>
#include <sys/timex.h>
#include <unistd.h>

#include <ctime>

#include "system/linux/timedated_clock.h"
#include "system/timedated_service.h"

namespace kesto {
namespace {

// The program's own clock, when the kernel refuses it for want of the right:
// the test process itself may set the clock, and must never.
struct RefusedDirectClock final : SystemClock {
  ClockSetResult SetUtcTime(double, double) override {
    return {false, "時刻を変更する権限がありません (Operation not permitted)", true};
  }
};

// How far the wall clock is from the time since boot: a step of the clock
// changes it, the passing of time does not.
double WallClockStep() {
  timespec wall{}, boot{};
  ::clock_gettime(CLOCK_REALTIME, &wall);
  ::clock_gettime(CLOCK_BOOTTIME, &boot);
  return double(wall.tv_sec - boot.tv_sec) + double(wall.tv_nsec - boot.tv_nsec) / 1e9;
}

struct CallerRun {
  int exitCode = -1;
  std::string output;
};

class TimedatedClockPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "timedated runs as root, and the test starts it";
    if (!service_.StartBus()) GTEST_SKIP() << service_.Error();
  }
  void StartTimedated() {
    if (!service_.StartTimedated()) GTEST_FAIL() << service_.Error();
  }
  TimedatedClock ClockOnTheBus() {
    QDBusConnection bus = service_.Bus().Connect("timedated-test");
    return TimedatedClock(std::make_unique<RefusedDirectClock>(), [bus] { return bus; });
  }
  // The program's clock setter in a process of the unprivileged user 65534,
  // which holds no capability at all.
  CallerRun RunAsNobody(const QString& argument) {
    QProcess caller;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DBUS_SYSTEM_BUS_ADDRESS", service_.Bus().Address());
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    caller.setProcessEnvironment(env);
    caller.setProcessChannelMode(QProcess::MergedChannels);
    caller.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", "--inh-caps=-all",
                             "--bounding-set=-all", "--", QString(KESTO_TIMEDATED_CALLER), argument});
    CallerRun run;
    if (!caller.waitForFinished(60000)) return run;
    run.exitCode = caller.exitCode();
    run.output = QString::fromUtf8(caller.readAll()).trimmed().toStdString();
    return run;
  }

  test::TimedatedService service_;
};

TEST_F(TimedatedClockPeer, RootIsAllowedAndTheMachinesClockStaysPut) {
  StartTimedated();
  TimedatedClock clock = ClockOnTheBus();
  const double before = WallClockStep();
  const ClockSetResult result = clock.SetUtcTime(0.0, 2.5);
  EXPECT_TRUE(result.ok) << result.error;
  // timedated's own word that it went as far as setting the clock.
  EXPECT_TRUE(service_.Log().contains("Changed local time")) << service_.Log().toStdString();
  EXPECT_NEAR(WallClockStep(), before, 1.0) << "this machine's clock moved";
}

TEST_F(TimedatedClockPeer, AnUnprivilegedUserWithoutPolkitIsToldWhy) {
  StartTimedated();
  const CallerRun run = RunAsNobody("2.5");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_EQ(run.output.rfind("時刻の変更が許可されませんでした (org.freedesktop.DBus.Error.AccessDenied: ", 0), 0u)
      << run.output;
}

TEST_F(TimedatedClockPeer, WithoutTimedatedBothReasonsAreNamed) {
  // In-process, with the program's clock refused as it is for a user.
  TimedatedClock clock = ClockOnTheBus();
  const ClockSetResult result = clock.SetUtcTime(0.0, 2.5);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error.rfind("時刻を変更する権限がありません (Operation not permitted)\r\n"
                               "システムの時刻サービス (systemd-timedated) に頼めません "
                               "(org.freedesktop.DBus.Error.ServiceUnknown: ",
                               0),
            0u)
      << result.error;
  // The same for the user, through the program's own setter.
  const CallerRun run = RunAsNobody("2.5");
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("(Operation not permitted)"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("systemd-timedated"), std::string::npos) << run.output;
}

// No time service is listed, so NTP is off; NTPSynchronized is the kernel's
// own flag, which the test reads too.
TEST_F(TimedatedClockPeer, SyncStateIsTimedatedsForEveryUser) {
  StartTimedated();
  timex now{};
  const bool kernelSynchronised = ::ntp_adjtime(&now) != TIME_ERROR;
  const std::string expected = std::string("service=0 kernel=") + (kernelSynchronised ? "1" : "0");
  TimedatedClock clock = ClockOnTheBus();
  const ClockSyncState state = clock.SyncState();
  EXPECT_FALSE(state.serviceOn);
  EXPECT_EQ(state.kernelSynchronised, kernelSynchronised);
  const CallerRun run = RunAsNobody("sync");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output, expected);
}

}  // namespace
}  // namespace kesto
