// SNTP: timestamps and their arithmetic, the checks on a reply, and whole
// queries against a scripted server on loopback with a clock the test holds.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "net/date_time.h"
#include "net/fake_wall_clock.h"
#include "net/host_lookup.h"
#include "net/loopback_server.h"
#include "net/ntp_time.h"
#include "net/sntp_cli.h"
#include "net/sntp_packet.h"
#include "net/socket_errors.h"

namespace kesto {
namespace {

// Together with t1Seconds + 1, this fraction puts the server about 1.5 s ahead of the fake clock's
// T1.
constexpr std::uint32_t kHalf = 0x80000000u;  // just over half a second with the (2^32 - 1) divisor

// NtpToSeconds adds fraction / (2^32 - 1) to the seconds. So 0xFFFFFFFF is exactly one second, and
// 858993459 is exactly a fifth because 4294967295 / 5 = 858993459.
TEST(NtpTime, ToSecondsUsesTheAllOnesDivisor) {
  struct Case {
    const char* name;
    std::uint32_t seconds;
    std::uint32_t fraction;
    double expected;
  };
  const Case cases[] = {
      {"whole seconds", 10, 0, 10.0},
      {"all-ones fraction is exactly one second", 0, 0xFFFFFFFFu, 1.0},
      {"a fifth", 10, 858993459u, 10.2},
      {"top of the era", 0xFFFFFFFFu, 0, 4294967295.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(NtpToSeconds(NtpFromParts(c.seconds, c.fraction)), c.expected);
  }
}

// The UTC fields give the whole seconds since 1900-01-01, and the milliseconds alone give the
// rounded fraction ms / 1000 × (2^32 - 1). For example, 999 ms gives 4290672327.705, which rounds
// to 4290672328.
TEST(NtpTime, NowTakesTheMillisecondsOnlyIntoTheFraction) {
  test::FakeWallClock clock;
  clock.utc = {1900, 1, 1, 0, 0, 1, 500};
  EXPECT_EQ(NtpNow(clock), NtpFromParts(1, 2147483648u));  // 2147483647.5 rounds to even
  clock.utc = {2024, 5, 1, 12, 0, 0, 999};
  const NtpTimestamp stamp = NtpNow(clock);
  EXPECT_EQ(stamp, NtpFromParts(3923553600u, 4290672328u));
  clock.utc = {2024, 5, 1, 12, 0, 0, 0};
  EXPECT_EQ(NtpNow(clock), NtpFromParts(3923553600u, 0));
}

// 1899-12-30 is day 0 and the time of day is a fraction of a day, so 1900-01-01 is 2.0 and noon on
// day 0 is 0.5. Any field out of range throws EEncodeError, including 29 February 1900 and year 0.
TEST(DateTime, EncodesTheDayCountAndRefusesImpossibleTimes) {
  EXPECT_DOUBLE_EQ(EncodeDateTime({1900, 1, 1, 0, 0, 0, 0}), 2.0);
  EXPECT_DOUBLE_EQ(EncodeDateTime({1899, 12, 30, 12, 0, 0, 0}), 0.5);
  EXPECT_DOUBLE_EQ(EncodeDateTime({2000, 2, 29, 0, 0, 0, 0}), 36585.0);
  const TimeFields bad[] = {{1900, 2, 29, 0, 0, 0, 0}, {2024, 13, 1, 0, 0, 0, 0},   {2024, 1, 1, 24, 0, 0, 0},
                            {2024, 1, 1, 0, 60, 0, 0}, {2024, 1, 1, 0, 0, 0, 1000}, {0, 1, 1, 0, 0, 0, 0}};
  for (const TimeFields& fields : bad) {
    try {
      EncodeDateTime(fields);
      ADD_FAILURE() << fields.year << "-" << fields.month << "-" << fields.day;
    } catch (const EEncodeError& error) {
      EXPECT_STREQ(error.what(), "Encode Error");
    }
  }
  const TimeFields some{2031, 12, 31, 23, 59, 58, 123};
  const TimeFields back = DecodeDateTime(EncodeDateTime(some));
  EXPECT_EQ(std::vector<int>({back.year, back.month, back.day, back.hour, back.minute, back.second, back.millisecond}),
            std::vector<int>({2031, 12, 31, 23, 59, 58, 123}));
}

// The error is ((T2 - T1) + (T3 - T4)) / 2, here (1.0 + 0.8) / 2 = 0.9 s. It is positive when the
// local clock is behind. When the server's time sits midway between T1 and T4, the two terms
// cancel.
TEST(SntpPacket, ClockErrorFromTheFourTimestamps) {
  // T1 = 10.0 s, T2 = T3 = 11.0 s, T4 = 10.2 s: the clock is 0.9 s behind.
  EXPECT_DOUBLE_EQ(
      SntpClockError(NtpFromParts(10, 0), NtpFromParts(11, 0), NtpFromParts(11, 0), NtpFromParts(10, 858993459u)), 0.9);
  // A server whose times sit at the midpoint of T1 and T4: no error.
  EXPECT_DOUBLE_EQ(
      SntpClockError(NtpFromParts(100, 0), NtpFromParts(101, 0), NtpFromParts(101, 0), NtpFromParts(102, 0)), 0.0);
}

// Byte 0 carries leap indicator 0, version 4 and client mode. Every other byte before the transmit
// field stays zero, and T1 sits in the transmit field at offset 40 for the server to echo.
TEST(SntpPacket, RequestIsVersion4ClientModeCarryingT1) {
  const NtpTimestamp t1 = NtpFromParts(3923553600u, 12345u);
  const SntpPacket request = BuildSntpRequest(t1);
  EXPECT_EQ(request[0], 0x23);
  for (std::size_t i = 1; i < 40; ++i) EXPECT_EQ(request[i], 0) << "byte " << i;
  EXPECT_EQ(NtpAt(request.data() + 40), t1);
}

// The request's T1 goes into the originate field at offset 24. The same server time goes into both
// receive (32) and transmit (40), so T2 equals T3, and the reference timestamp stays zero.
std::string GoodReply(const NtpTimestamp& t1, std::uint32_t t2Seconds, std::uint32_t fraction) {
  std::string reply(48, '\0');
  reply[0] = 0x24;  // LI 0, version 4, server mode
  reply[1] = 2;     // stratum
  std::copy(t1.begin(), t1.end(), reply.begin() + 24);
  const NtpTimestamp t = NtpFromParts(t2Seconds, fraction);
  std::copy(t.begin(), t.end(), reply.begin() + 32);
  std::copy(t.begin(), t.end(), reply.begin() + 40);
  return reply;
}

// A reply counts only if it has at least 48 bytes, server mode, a stratum above 0, a leap
// indicator other than 3, and an originate field equal to our T1 byte for byte. Flipping one bit
// of byte 31 is enough to refuse it.
TEST(SntpPacket, OnlyAnAnswerToOurRequestFromASynchronisedServerCounts) {
  const NtpTimestamp t1 = NtpFromParts(1000, 42);
  struct Case {
    const char* name;
    std::function<void(std::string&)> change;
    bool accepted;
  };
  const Case cases[] = {
      {"good", [](std::string&) {}, true},
      {"version 3 is fine", [](std::string& r) { r[0] = 0x1C; }, true},
      {"longer than 48 bytes", [](std::string& r) { r.append(20, '\x01'); }, true},
      {"47 bytes", [](std::string& r) { r.resize(47); }, false},
      {"client mode", [](std::string& r) { r[0] = 0x23; }, false},
      {"broadcast mode", [](std::string& r) { r[0] = 0x25; }, false},
      {"stratum 0", [](std::string& r) { r[1] = 0; }, false},
      {"leap indicator 3", [](std::string& r) { r[0] = static_cast<char>(0xE4); }, false},
      {"wrong originate", [](std::string& r) { r[31] ^= 1; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string reply = GoodReply(t1, 1001, 0);
    c.change(reply);
    const auto times = CheckSntpReply(reinterpret_cast<const std::uint8_t*>(reply.data()), reply.size(), t1);
    EXPECT_EQ(times.has_value(), c.accepted);
  }
}

// A query against a loopback server with the clock standing still at T1.
class SntpQuery : public ::testing::Test {
 protected:
  void SetUp() override {
    // The client reads time from the shared fake clock, which never moves, so T1 and T4 are equal
    // and the reported error is simply the server's lead.
    client = std::make_unique<TSntpCli>(nullptr, clock);
    client->SetHost("127.0.0.1");
    client->SetPort(std::to_string(server.Port()));
    // The unit is seconds; the silence test expects at least 990 ms before the timeout.
    client->SetTimeOut(1);
    client->OnDisconnected = [this](TSntpCli*) { events.push_back("disconnected"); };
    client->OnError = [this](TSntpCli*) { events.push_back("error"); };
    client->OnTimeOut = [this](TSntpCli*) { events.push_back("timeout"); };
    client->OnGetNtp = [this](TSntpCli*, double serverTime, double error) {
      events.push_back("ntp");
      this->serverTime = serverTime;
      clockError = error;
    };
  }
  // The client's T1 sits in the transmit field at offset 40 of its request, and the scripted
  // server echoes it back as the originate.
  static NtpTimestamp Originate(const std::string& request) {
    return NtpAt(reinterpret_cast<const std::uint8_t*>(request.data()) + 40);
  }

  std::shared_ptr<test::FakeWallClock> clock = std::make_shared<test::FakeWallClock>();
  test::UdpServer server;
  std::unique_ptr<TSntpCli> client;
  std::vector<std::string> events;
  double serverTime = 0;
  double clockError = 0;
  const std::uint32_t t1Seconds = 3923553600u;  // the fake clock's 2024-05-01 12:00:00 UTC
};

TEST_F(SntpQuery, ReplyEndsTheQueryThenReportsTheTime) {
  server.onDatagram = [this](test::UdpServer& s, const std::string& request, const sockaddr_in& from) {
    ASSERT_EQ(request.size(), 48u);
    EXPECT_EQ(static_cast<unsigned char>(request[0]), 0x23);
    s.SendTo(GoodReply(Originate(request), t1Seconds + 1, kHalf), from);
  };
  client->GetNtp();
  ASSERT_EQ(server.received.size(), 0u);  // not read yet, but already sent:
  ASSERT_TRUE(test::WaitFor([&] { return !events.empty(); }));
  EXPECT_EQ(events, (std::vector<std::string>{"disconnected", "ntp"}));
  EXPECT_NEAR(clockError, 1.5, 1e-6);
  // serverTime is a day count, so the 1.5 s lead adds 1.5 / 86400 of a day to the clock's local
  // value.
  EXPECT_NEAR(serverTime, clock->local + 1.5 / 86400.0, 1e-9);
  EXPECT_DOUBLE_EQ(client->ServerTime(), serverTime);
}

TEST_F(SntpQuery, SilenceEndsInTimeOutAfterTheWait) {
  QElapsedTimer elapsed;
  elapsed.start();
  client->GetNtp();
  ASSERT_TRUE(test::WaitFor([&] { return !events.empty(); }, 5000));
  EXPECT_GE(elapsed.elapsed(), 990);
  EXPECT_EQ(events, (std::vector<std::string>{"disconnected", "timeout"}));
  EXPECT_EQ(server.received.size(), 1u);
  EXPECT_EQ(client->LastFailure(), (JobFailure{FailedJob::TimeQuery, FailureCause::NoAnswer, "127.0.0.1", "", 1}));
}

// Each case sends a bad reply first and the good one 100 ms later. The client must drop the bad
// one without an event and keep waiting, so the error is 1.5 s, not 100 s. A reply sent from
// another socket's port is dropped the same way.
TEST_F(SntpQuery, RepliesThatDoNotAnswerOurRequestAreIgnored) {
  struct Case {
    const char* name;
    std::function<void(std::string&)> change;
    bool fromOtherPort;
  };
  const Case cases[] = {
      {"short datagram", [](std::string& r) { r.resize(40); }, false},
      {"wrong originate", [](std::string& r) { r[30] ^= 0x10; }, false},
      {"unsynchronised (LI 3)", [](std::string& r) { r[0] = static_cast<char>(0xE4); }, false},
      {"unsynchronised (stratum 0)", [](std::string& r) { r[1] = 0; }, false},
      {"from another port", [](std::string&) {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    test::UdpServer other;
    server.onDatagram = [&](test::UdpServer& s, const std::string& request, const sockaddr_in& from) {
      // The bad reply would claim a 100 s error; the good one follows it.
      std::string bad = GoodReply(Originate(request), t1Seconds + 100, 0);
      c.change(bad);
      (c.fromOtherPort ? other : s).SendTo(bad, from);
      QTimer::singleShot(
          100, [&s, from, good = GoodReply(Originate(request), t1Seconds + 1, kHalf)] { s.SendTo(good, from); });
    };
    client->GetNtp();
    ASSERT_TRUE(test::WaitFor([&] { return !events.empty(); }));
    // Pumping after the first event lets anything already queued run, so a second ntp event or an
    // error caused by the bad reply would show in events.
    test::Pump(20);
    EXPECT_EQ(events, (std::vector<std::string>{"disconnected", "ntp"}));
    EXPECT_NEAR(clockError, 1.5, 1e-6);
  }
}

// The host's name is looked up on a worker thread; the test's resolver stands
// in for a slow or failing name server and is taken back however the test ends.
struct ScriptedResolver {
  // The resolver is installed for the object's lifetime. The destructor puts back the default even
  // when an ASSERT leaves the test early.
  explicit ScriptedResolver(HostLookups::Resolver resolver) { HostLookups::SetResolverForTesting(std::move(resolver)); }
  ~ScriptedResolver() { HostLookups::SetResolverForTesting(nullptr); }
};

// The scripted lookup sleeps 2 s on the worker thread while a 50 ms ticker counts. At least five
// ticks before the answer show that the event loop kept running. The 10 s timeout keeps the slow
// lookup from ending the query.
TEST_F(SntpQuery, TheWindowKeepsRunningWhileASlowNameServerAnswers) {
  std::atomic<bool> answered{false};
  const ScriptedResolver resolver([&answered](const std::string& host) {
    std::this_thread::sleep_for(std::chrono::seconds(2));
    answered = true;
    return host == "time.example.test" ? HostLookupResult{0, {"127.0.0.1"}} : HostLookupResult{wsa::kHostNotFound, {}};
  });
  server.onDatagram = [this](test::UdpServer& s, const std::string& request, const sockaddr_in& from) {
    s.SendTo(GoodReply(Originate(request), t1Seconds + 1, kHalf), from);
  };
  int ticksWhilePending = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    if (!answered) ++ticksWhilePending;
  });
  ticker.start(50);
  client->SetHost("time.example.test");
  client->SetTimeOut(10);
  client->GetNtp();
  EXPECT_TRUE(events.empty());  // GetNtp came back without waiting for the name server
  ASSERT_TRUE(test::WaitFor([&] { return !events.empty(); }, 10000));
  EXPECT_GE(ticksWhilePending, 5);
  EXPECT_EQ(events, (std::vector<std::string>{"disconnected", "ntp"}));
  EXPECT_NEAR(clockError, 1.5, 1e-6);
  EXPECT_EQ(server.received.size(), 1u);
}

// A failed lookup, whether scripted or refused by the system's resolver, must end with
// disconnected then error, name the host in the message, and send nothing. The later pump checks
// that no further event follows.
TEST_F(SntpQuery, AFailedLookupEndsTheQueryWithAnError) {
  struct Case {
    const char* host;
    bool scripted;  // the test's resolver fails it; otherwise the system's own
  };
  // The system's resolver refuses a label over 63 characters without asking
  // a name server, so the real lookup stays on this machine.
  const std::string longLabel = std::string(64, 'a') + ".invalid";
  const Case cases[] = {{"lost.example.test", true}, {longLabel.c_str(), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    events.clear();
    // The resolver is emplaced only for the scripted case and destroyed at the end of each pass,
    // so the second case reaches the system's resolver.
    std::optional<ScriptedResolver> resolver;
    if (c.scripted) resolver.emplace([](const std::string&) { return HostLookupResult{wsa::kHostNotFound, {}}; });
    client->SetHost(c.host);
    client->GetNtp();
    ASSERT_TRUE(test::WaitFor([&] { return !events.empty(); }));
    EXPECT_EQ(events, (std::vector<std::string>{"disconnected", "error"}));
    EXPECT_NE(client->LastErrorMessage().find(c.host), std::string::npos) << client->LastErrorMessage();
    EXPECT_EQ(client->LastFailure(),
              (JobFailure{FailedJob::TimeQuery, FailureCause::HostNotFound, c.host, "Name or service not known", 0}));
    test::Pump(50);
    EXPECT_EQ(events.size(), 2u);
    EXPECT_TRUE(server.received.empty());
  }
}

TEST_F(SntpQuery, TimeOutWhileTheLookupIsPendingEndsTheQueryOnce) {
  // If the test leaves before set_value, destroying the promise still makes the shared state ready
  // with a broken-promise error, so the worker's wait ends either way.
  auto release = std::make_shared<std::promise<void>>();
  std::shared_future<void> released = release->get_future().share();
  // The lookup blocks until released, so the 1 s timeout fires while it is still pending.
  const ScriptedResolver resolver([released](const std::string&) {
    released.wait();
    return HostLookupResult{0, {"127.0.0.1"}};
  });
  client->SetHost("held.example.test");
  client->GetNtp();
  ASSERT_TRUE(test::WaitFor([&] { return !events.empty(); }));
  release->set_value();  // the late answer must not start the dropped query
  test::Pump(200);
  EXPECT_EQ(events, (std::vector<std::string>{"disconnected", "timeout"}));
  EXPECT_TRUE(server.received.empty());
}

// Zero sets no deadline, so after 300 ms of pumping no event has come.
TEST_F(SntpQuery, TimeOutZeroWaitsForEver) {
  client->SetTimeOut(0);
  client->GetNtp();
  test::Pump(300);
  EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace kesto
