// When the clock setter passes the work on to systemd-timedated, and how a
// refusal is worded. The real service is in timedated_clock_peer_test.cpp.
#include "system/linux/timedated_clock.h"
#include "support/ui_language_pin.h"

#include <gtest/gtest.h>

#include <vector>

namespace kesto {
namespace {

// Gives the same answer on every call whatever time and offset are passed, so each row decides
// whether TimedatedClock moves on to the bus.
struct ScriptedDirectClock final : SystemClock {
  explicit ScriptedDirectClock(ClockSetResult answer) : answer_(std::move(answer)) {}
  ClockSetResult SetUtcTime(double, double) override { return answer_; }
  ClockSetResult answer_;
};

// A bus connection that never connected: what a session without a system bus gives.
QDBusConnection NoBus() { return QDBusConnection::connectToBus("unix:path=/nonexistent/bus", "no-system-bus"); }

// The third field of the scripted answer marks a refusal for want of the right. Only that row may
// call the bus factory, which counts its calls.
TEST(TimedatedClock, TimedatedIsAskedOnlyWhenTheRightIsMissing) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  struct Row {
    const char* name;
    ClockSetResult direct;
    bool asksBus;
  } const rows[] = {
      {"set directly", {true, "", false}, false},
      {"failed for another reason", {false, "Invalid argument", false}, false},
      {"refused for want of the right",
       {false, "時刻を変更する権限がありません (Operation not permitted)", true},
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    int busAsked = 0;
    TimedatedClock clock(std::make_unique<ScriptedDirectClock>(row.direct), [&] {
      ++busAsked;
      return NoBus();
    });
    // The factory returns a connection that never connected, so when the bus is asked, the result
    // is a failure that keeps the direct error.
    const ClockSetResult result = clock.SetUtcTime(45000.0, 1.0);
    EXPECT_EQ(busAsked > 0, row.asksBus);
    EXPECT_EQ(result.ok, row.direct.ok);
    if (!row.asksBus) {
      EXPECT_EQ(result.error, row.direct.error);
      continue;
    }
    // The combined error is the direct error, then CRLF, then the reason the system bus could not
    // be reached, in the expected Japanese text.
    EXPECT_EQ(result.error.rfind(row.direct.error + "\r\nシステムバスに接続できないため", 0), 0u) << result.error;
  }
  // Drops the named connection, so later tests that open "no-system-bus" start from scratch.
  QDBusConnection::disconnectFromBus("no-system-bus");
}

TEST(TimedatedClock, WithoutASystemBusNothingIsKnownOfSynchronisation) {
  TimedatedClock clock(std::make_unique<ScriptedDirectClock>(ClockSetResult{true, "", false}), NoBus);
  const ClockSyncState state = clock.SyncState();
  // With no bus reachable, neither service nor kernel synchronisation is reported, so the system
  // is not taken to keep the time.
  EXPECT_FALSE(state.SystemKeepsTime());
  QDBusConnection::disconnectFromBus("no-system-bus");
}

// Each D-Bus error name maps to a leading sentence. AccessDenied and NotAuthorized share one
// sentence, and ServiceUnknown and NoReply share another.
TEST(DescribeTimedatedRefusal, NamesTheReasonAndKeepsTheServicesWords) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  struct Row {
    const char* errorName;
    const char* start;
  } const rows[] = {
      {"org.freedesktop.DBus.Error.AccessDenied", "時刻の変更が許可されませんでした"},
      {"org.freedesktop.PolicyKit1.Error.NotAuthorized", "時刻の変更が許可されませんでした"},
      {"org.freedesktop.DBus.Error.InteractiveAuthorizationRequired", "時刻の変更にはパスワードが必要ですが"},
      {"org.freedesktop.timedate1.AutomaticTimeSyncEnabled", "システムの自動時刻合わせ (NTP) が有効なため"},
      {"org.freedesktop.DBus.Error.ServiceUnknown", "システムの時刻サービス (systemd-timedated) に頼めません"},
      {"org.freedesktop.DBus.Error.NoReply", "システムの時刻サービス (systemd-timedated) に頼めません"},
      {"org.freedesktop.DBus.Error.Failed", "システムの時刻サービスが時刻を変更できませんでした"},
  };
  for (const Row& row : rows) {
    const std::string text = DescribeTimedatedRefusal(row.errorName, "the service's words");
    EXPECT_EQ(text.rfind(row.start, 0), 0u) << text;
    // The error name and the service's own text must follow in parentheses, joined by ": ".
    EXPECT_NE(text.find(std::string("(") + row.errorName + ": the service's words)"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace kesto
