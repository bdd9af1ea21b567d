// The clients against real servers on loopback (label "peer").
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "net/diagnostics.h"
#include "net/loopback_server.h"
#include "net/mail_chk.h"
#include "net/sntp_cli.h"
#include "peers/peer_servers.h"

namespace kesto {
namespace {

TEST(ChronyPeer, AnswersAQueryAndTheClockErrorIsSmall) {
  test::ChronyServer chrony;
  // If the chrony helper could not start, the test is skipped, not failed, with its log attached.
  if (!chrony.Problem().empty()) GTEST_SKIP() << chrony.Problem() << "\n" << chrony.Log();
  TSntpCli client;
  client.SetHost("127.0.0.1");
  client.SetPort(std::to_string(chrony.Port()));
  client.SetTimeOut(5);
  std::vector<std::string> events;
  // Starts far outside the bound below, so a missing OnGetNtp call fails it.
  double clockError = 1e9;
  client.OnDisconnected = [&](TSntpCli*) { events.push_back("disconnected"); };
  client.OnError = [&](TSntpCli*) { events.push_back("error"); };
  client.OnTimeOut = [&](TSntpCli*) { events.push_back("timeout"); };
  // Only the third argument, the clock error, is kept.
  client.OnGetNtp = [&](TSntpCli*, double, double error) {
    events.push_back("ntp");
    clockError = error;
  };
  client.GetNtp();
  ASSERT_TRUE(test::WaitFor([&] { return events.size() >= 2; }, 8000)) << chrony.Log();
  // The disconnect is reported before the result.
  EXPECT_EQ(events, (std::vector<std::string>{"disconnected", "ntp"})) << chrony.Log();
  // Both clocks are the same clock; only the millisecond resolution of T1/T4 remains.
  EXPECT_LT(std::abs(clockError), 0.05);

  std::ostringstream out;
  // The diagnostic against the same server must return 0 and print a clock error line.
  EXPECT_EQ(RunSntpDiagnostic("127.0.0.1", std::to_string(chrony.Port()), out), 0);
  EXPECT_NE(out.str().find("Clock error: "), std::string::npos) << out.str();
}

class DovecotPeer : public ::testing::Test {
 protected:
  void Run(const std::string& pass) {
    TMailChk checker;
    checker.SetHost("localhost");  // through the asynchronous lookup
    checker.SetPort(std::to_string(dovecot->Port()));
    checker.SetUser("alice");
    checker.SetPass(pass);
    checker.SetTimeOut(8);
    checker.OnGetMail = [&](TMailChk*, int count) { events.push_back("mail " + std::to_string(count)); };
    checker.OnError = [&](TMailChk*) { events.push_back("error"); };
    checker.OnTimeOut = [&](TMailChk*) { events.push_back("timeout"); };
    checker.OnDisconnected = [&](TMailChk*) { events.push_back("disconnected"); };
    checker.CheckMail();
    // The wait is longer than the 8 s time-out, so a time-out report can still arrive in time.
    ASSERT_TRUE(test::WaitFor([&] { return !checker.Checking() && !events.empty(); }, 12000)) << dovecot->Log();
    // The short pump lets a late report reach events before the caller compares them.
    test::Pump(50);
  }
  // One dovecot serves the whole suite, with user alice, password secret and three messages, as
  // CountsThreeMessages expects.
  static void SetUpTestSuite() { dovecot = new test::DovecotServer("alice", "secret", 3); }
  static void TearDownTestSuite() {
    delete dovecot;
    dovecot = nullptr;
  }
  void SetUp() override {
    // A dovecot that failed to start skips each test instead of failing it.
    if (!dovecot->Problem().empty()) GTEST_SKIP() << dovecot->Problem() << "\n" << dovecot->Log();
  }

  static test::DovecotServer* dovecot;
  std::vector<std::string> events;
};
test::DovecotServer* DovecotPeer::dovecot = nullptr;

TEST_F(DovecotPeer, CountsThreeMessages) {
  Run("secret");
  EXPECT_EQ(events, (std::vector<std::string>{"mail 3", "disconnected"})) << dovecot->Log();
  std::ostringstream out;
  EXPECT_EQ(
      RunMailDiagnostic("127.0.0.1", std::to_string(dovecot->Port()), "alice", "secret", Pop3Security::Plain, out), 0);
  EXPECT_EQ(out.str(), "Messages: 3\n");
}

TEST_F(DovecotPeer, WrongPasswordIsAnError) {
  Run("wrong");
  EXPECT_EQ(events, (std::vector<std::string>{"disconnected", "error"})) << dovecot->Log();
  std::ostringstream out;
  // On a refused login it returns 1 and prints a sentence naming the server, the server's reply
  // line and where to fix it.
  EXPECT_EQ(RunMailDiagnostic("127.0.0.1", std::to_string(dovecot->Port()), "alice", "wrong", Pop3Security::Plain, out),
            1);
  const std::string server = "127.0.0.1:" + std::to_string(dovecot->Port());
  EXPECT_EQ(out.str(), "Error: The mail server " + server +
                           " refused the login: -ERR [AUTH] Authentication failed. Check the user name and password "
                           "in Settings → Mail.\n");
}

}  // namespace
}  // namespace kesto
