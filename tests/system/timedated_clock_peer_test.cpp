// The clock setter against the real systemd-timedated on a system bus of the
// test's own. timedated there can never move this machine's clock (see
// timedated_service.h); what it allows ends in its success reply.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QThread>

#include <gtest/gtest.h>
#include <sys/timex.h>
#include <unistd.h>

#include <ctime>

#include "support/ui_language_pin.h"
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

// systemd's manager, as far as timedated asks it about the time service it
// looks after: a running, enabled unit. The manager itself is the machine's
// first process and cannot run on a bus of a test's own.
class RunningUnitStandIn final : public QDBusVirtualObject {
 public:
  explicit RunningUnitStandIn(QString unit) : unit_(std::move(unit)) {}
  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.interface() != "org.freedesktop.DBus.Properties" || message.member() != "GetAll") return false;
    const QVariantMap properties{{"Id", unit_},
                                 {"LoadState", "loaded"},
                                 {"ActiveState", "active"},
                                 {"SubState", "running"},
                                 {"UnitFileState", "enabled"}};
    return connection.send(message.createReply(QVariant::fromValue(properties)));
  }

 private:
  QString unit_;
};

struct CallerRun {
  int exitCode = -1;
  std::string output;       // what it says: "ok", the reason, or the state
  std::string diagnostics;  // Qt's own warnings and the like, for a failure's report
};

class TimedatedClockPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "timedated runs as root, and the test starts it";
    if (!service_.StartBus()) GTEST_SKIP() << service_.Error();
  }
  void StartTimedated(const QString& ntpServices = {}) {
    if (!service_.StartTimedated(ntpServices)) GTEST_FAIL() << service_.Error();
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
    caller.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", "--inh-caps=-all",
                             "--bounding-set=-all", "--", QString(KESTO_TIMEDATED_CALLER), argument});
    CallerRun run;
    if (!caller.waitForFinished(60000)) return run;
    run.exitCode = caller.exitCode();
    run.output = QString::fromUtf8(caller.readAllStandardOutput()).trimmed().toStdString();
    run.diagnostics = QString::fromUtf8(caller.readAllStandardError()).toStdString();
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
  EXPECT_TRUE(service_.LogComesToHold("Changed local time")) << service_.Log().toStdString();
  EXPECT_NEAR(WallClockStep(), before, 1.0) << "this machine's clock moved";
}

TEST_F(TimedatedClockPeer, AnUnprivilegedUserWithoutPolkitIsToldWhy) {
  StartTimedated();
  const CallerRun run = RunAsNobody("2.5");
  EXPECT_EQ(run.exitCode, 1) << run.output << run.diagnostics;
  // The caller has no translation installed: the English text.
  EXPECT_EQ(run.output.rfind("Changing the time was not allowed (org.freedesktop.DBus.Error.AccessDenied: ", 0), 0u)
      << run.output << run.diagnostics;
}

TEST_F(TimedatedClockPeer, WithoutTimedatedBothReasonsAreNamed) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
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
  EXPECT_EQ(run.exitCode, 1) << run.output << run.diagnostics;
  EXPECT_NE(run.output.find("(Operation not permitted)"), std::string::npos) << run.output << run.diagnostics;
  EXPECT_NE(run.output.find("systemd-timedated"), std::string::npos) << run.output << run.diagnostics;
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
  EXPECT_EQ(run.exitCode, 0) << run.output << run.diagnostics;
  EXPECT_EQ(run.output, expected);
}

// With a time service running, timedated says NTP is on, and refuses to set
// the clock by hand; the refusal says why.
TEST_F(TimedatedClockPeer, ClockKeptByATimeServiceIsReportedSo) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  QDBusConnection manager = service_.Bus().Connect("systemd-manager");
  // It answers on a thread of its own, since the test waits for timedated,
  // which waits for it.
  QThread managerThread;
  auto* unit = new RunningUnitStandIn("chrony.service");
  unit->moveToThread(&managerThread);
  QObject::connect(&managerThread, &QThread::finished, unit, &QObject::deleteLater);
  managerThread.start();
  const auto stopManager = qScopeGuard([&] {
    manager.unregisterObject("/org/freedesktop/systemd1/unit/chrony_2eservice");
    managerThread.quit();
    managerThread.wait();
  });
  ASSERT_TRUE(manager.registerVirtualObject("/org/freedesktop/systemd1/unit/chrony_2eservice", unit));
  ASSERT_TRUE(manager.registerService("org.freedesktop.systemd1"));
  StartTimedated("chrony.service");
  TimedatedClock clock = ClockOnTheBus();
  EXPECT_TRUE(clock.SyncState().serviceOn);
  const ClockSetResult result = clock.SetUtcTime(0.0, 2.5);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error.rfind("システムの自動時刻合わせ (NTP) が有効なため、手動では変更できません", 0), 0u)
      << result.error;
  const CallerRun run = RunAsNobody("sync");
  EXPECT_EQ(run.output.rfind("service=1 ", 0), 0u) << run.output << run.diagnostics;
}

}  // namespace
}  // namespace kesto
