// TMailChk against scripted POP3 servers on loopback.
#include "net/mail_chk.h"

#include <gtest/gtest.h>

#include <netdb.h>

#include <QElapsedTimer>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/host_lookup.h"
#include "net/loopback_server.h"

namespace kesto {
namespace {

// Each test gets a fresh TcpServer on a loopback port and a TMailChk pointed at it. Every report
// only appends a word to `events`, so a test can compare the order of reports and see a duplicate:
// {"mail 3", "disconnected"} for a good check, {"disconnected", "error"} for a failed one.
class MailCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    checker.SetHost("127.0.0.1");
    // The port is read here, after the server member has been constructed and bound. Tests that
    // change host, port or time-out later override these values.
    checker.SetPort(std::to_string(server.Port()));
    checker.SetUser("alice");
    checker.SetPass("secret");
    checker.SetTimeOut(5);
    // The handlers record instead of asserting. That lets a test check which reports came, in what
    // order, and that none arrived twice.
    checker.OnGetMail = [this](TMailChk*, int count) { events.push_back("mail " + std::to_string(count)); };
    checker.OnError = [this](TMailChk*) { events.push_back("error"); };
    checker.OnTimeOut = [this](TMailChk*) { events.push_back("timeout"); };
    checker.OnDisconnected = [this](TMailChk*) { events.push_back("disconnected"); };
  }
  // A server that answers every command with `answers[command]`.
  void Script(const std::string& greeting, std::map<std::string, std::string> answers) {
    // The greeting and answers are copied into the lambdas, so they outlive this call. Calling
    // Script again only swaps the script used for the next accepted client.
    server.onAccept = [greeting](test::TcpServer& s) { s.Send(greeting); };
    server.onLine = [answers](test::TcpServer& s, const std::string& line) {
      // The command word is everything before the first space. For "stat", find returns npos and
      // substr(0, npos) keeps the whole line. Lookups are case-sensitive, so scripts are keyed by
      // lower-case words, as the expected `lines` show the client sends.
      const std::string word = line.substr(0, line.find(' '));
      const auto found = answers.find(word);
      // A command with no entry gets no answer at all, which is how tests make the server fall
      // silent.
      if (found != answers.end()) s.Send(found->second);
      // The connection is closed after quit even when no answer was scripted for it.
      if (word == "quit") s.CloseClient();
    };
  }
  // Besides the checker having stopped, at least one report must be in. It returns on the first
  // report, so later ones may still be under way, which is why several tests pump afterwards.
  bool Ended() {
    return test::WaitFor([this] { return !checker.Checking() && !events.empty(); }, 10000);
  }

  test::TcpServer server;
  TMailChk checker;
  std::vector<std::string> events;
};

// A STAT reply such as "+OK 12 34567" carries the message count first, and that first number is
// what OnGetMail reports.
TEST_F(MailCheck, CountsTheMailWithRepliesInAnyLetterCase) {
  struct Case {
    const char* name;
    const char* okWord;
    const char* stat;
    int count;
  };
  const Case cases[] = {
      {"upper case", "+OK", "+OK 12 34567\r\n", 12},
      {"mixed case", "+Ok", "+oK 0 0\r\n", 0},
      {"lower case", "+ok", "+ok 3 465\r\n", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Server and checker are reused by every case, so events and lines are cleared each round;
    // server.accepted keeps counting across cases.
    events.clear();
    server.lines.clear();
    const std::string ok = std::string(c.okWord) + "\r\n";
    // Every reply, greeting included, uses the case's own spelling. For example, the mixed-case
    // run sends "+Ok ready." and "+oK 0 0" and expects "mail 0".
    Script(std::string(c.okWord) + " ready.\r\n", {{"user", ok}, {"pass", ok}, {"stat", c.stat}, {"quit", ok}});
    checker.CheckMail();
    ASSERT_TRUE(Ended());
    // On success the count is reported before the disconnect.
    EXPECT_EQ(events, (std::vector<std::string>{"mail " + std::to_string(c.count), "disconnected"}));
    EXPECT_EQ(server.lines, (std::vector<std::string>{"user alice", "pass secret", "stat", "quit"}));
  }
}

TEST_F(MailCheck, ErrorToPassEndsTheCheckWithoutAnotherCommand) {
  // No answer to quit is scripted; the expected lines show the client sends nothing after the -ERR
  // to PASS.
  Script("+OK ready\r\n", {{"user", "+OK\r\n"}, {"pass", "-ERR [AUTH] Authentication failed.\r\n"}});
  checker.CheckMail();
  ASSERT_TRUE(Ended());
  // Pumping after Ended gives a late command or a second report 100 ms to show up before the lists
  // are compared.
  test::Pump(100);
  // On failure the order is the reverse of a success: the disconnect comes before the error.
  EXPECT_EQ(events, (std::vector<std::string>{"disconnected", "error"}));
  EXPECT_EQ(server.lines, (std::vector<std::string>{"user alice", "pass secret"}));
  // The kept message is the server's reply line without its CR LF.
  EXPECT_EQ(checker.LastErrorMessage(), "-ERR [AUTH] Authentication failed.");
}

TEST_F(MailCheck, SilenceAfterTheGreetingRunsIntoTheTimeOut) {
  // USER is never answered, so only the one-second timer can end this check.
  checker.SetTimeOut(1);
  Script("+OK ready\r\n", {});
  QElapsedTimer elapsed;
  elapsed.start();
  checker.CheckMail();
  ASSERT_TRUE(Ended());
  // The lower bound allows 10 ms of slack against the one-second time-out measured by the test's
  // own clock.
  EXPECT_GE(elapsed.elapsed(), 990);
  EXPECT_EQ(events, (std::vector<std::string>{"disconnected", "timeout"}));
  // USER went out, then nothing more, because no reply ever came.
  EXPECT_EQ(server.lines, std::vector<std::string>{"user alice"});
}

TEST_F(MailCheck, ServerHangingUpEndsTheCheckAtOnceAndOnlyOnce) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char* name;
    const char* hangUpOn;   // the command the server answers by hanging up, or "greeting"
    const char* lastWords;  // what it sends just before
    Lines heard;
    Lines events;
  };
  const Lines failed{"disconnected", "error"};
  // "in the middle of the STAT line" sends "+OK 3" with no CR LF before closing. The client is
  // left holding an incomplete line and must not count it.
  const Case cases[] = {
      {"before the greeting", "greeting", "", {}, failed},
      {"after the greeting", "greeting", "+OK ready\r\n", {}, failed},
      {"after USER", "user", "", {"user alice"}, failed},
      {"after PASS", "pass", "", {"user alice", "pass secret"}, failed},
      {"in the middle of the STAT line", "stat", "+OK 3", {"user alice", "pass secret", "stat"}, failed},
      // The count is in: a server that closes instead of saying goodbye ends the check as usual.
      {"on QUIT without a goodbye",
       "quit",
       "",
       {"user alice", "pass secret", "stat", "quit"},
       {"mail 3", "disconnected"}},
  };
  const std::string ok = "+OK\r\n";
  // With time-out 0, Ended can only succeed if the closed socket by itself ends the check.
  for (const int timeOut : {5, 0}) {  // 0: no time-out would ever end the check
    checker.SetTimeOut(timeOut);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", time-out " + std::to_string(timeOut));
      events.clear();
      server.lines.clear();
      // The C strings are copied to std::string so the lambdas compare by value.
      const std::string hangUpOn = c.hangUpOn;
      const std::string lastWords = c.lastWords;
      server.onAccept = [hangUpOn, lastWords](test::TcpServer& s) {
        // In the two greeting cases the greeting is replaced by lastWords, and "before the
        // greeting" sends nothing before closing.
        s.Send(hangUpOn == "greeting" ? lastWords : "+OK ready\r\n");
        if (hangUpOn == "greeting") s.CloseClient();
      };
      server.onLine = [hangUpOn, lastWords](test::TcpServer& s, const std::string& line) {
        const std::string word = line.substr(0, line.find(' '));
        // In the greeting cases no command ever matches, since the connection is already closed.
        if (word == hangUpOn) {
          s.Send(lastWords);
          s.CloseClient();
        } else {
          // Commands other than the chosen one get +OK, and stat gets "+OK 3 300", so the quit
          // case can expect "mail 3".
          s.Send(word == "stat" ? "+OK 3 300\r\n" : "+OK\r\n");
        }
      };
      checker.CheckMail();
      ASSERT_TRUE(Ended());
      test::Pump(100);  // a second report would arrive by now
      EXPECT_EQ(events, c.events);
      EXPECT_EQ(server.lines, c.heard);
      // Only the failed cases promise the "closed the connection" message; the quit case ended as
      // a normal check.
      if (c.events == failed) {
        EXPECT_NE(checker.LastErrorMessage().find("closed the connection"), std::string::npos)
            << checker.LastErrorMessage();
      }

      // The next check starts afresh and succeeds.
      events.clear();
      // The same checker and server must then run a full check to "mail 2", showing that nothing
      // from the cut connection carries over.
      Script(ok, {{"user", ok}, {"pass", ok}, {"stat", "+OK 2 20\r\n"}, {"quit", ok}});
      checker.CheckMail();
      ASSERT_TRUE(Ended());
      EXPECT_EQ(events, (Lines{"mail 2", "disconnected"}));
    }
  }
}

TEST_F(MailCheck, RefusedConnectionEndsQuietly) {
  // UnusedPort's port has no listener, so the connect is refused.
  checker.SetPort(std::to_string(test::UnusedPort()));
  checker.CheckMail();
  ASSERT_TRUE(Ended());
  test::Pump(50);
  EXPECT_EQ(events, std::vector<std::string>{"disconnected"});  // no error: the count stays as it was
  // The reason is kept for display even though no error report fired.
  EXPECT_NE(checker.LastErrorMessage().find("Cannot connect to"), std::string::npos) << checker.LastErrorMessage();
}

TEST_F(MailCheck, RepliesSplitOrJoinedAreFramedIntoLines) {
  server.onAccept = [](test::TcpServer& s) {
    s.Send("+O");                                         // the greeting in two pieces
    // The USER reply goes out before the client has sent USER. The client must keep these surplus
    // bytes buffered for its next read.
    s.SendLater(50, "K ready\r\n+OK user accepted\r\n");  // with the USER reply right behind it
  };
  server.onLine = [](test::TcpServer& s, const std::string& line) {
    // rfind with position 0 is a prefix test, so "pass secret" matches. USER gets no answer here
    // because its reply was already sent with the greeting.
    if (line.rfind("pass", 0) == 0) s.Send("+OK\r\n");
    if (line == "stat") {
      // The STAT reply arrives as "+OK 4" and, 50 ms later, "2 999\r\n". It reads as 42 only if
      // the pieces are joined into one line before parsing.
      s.Send("+OK 4");
      s.SendLater(50, "2 999\r\n");
    }
    if (line == "quit") s.Send("+OK bye\r\n");
  };
  checker.CheckMail();
  ASSERT_TRUE(Ended());
  EXPECT_EQ(events, (std::vector<std::string>{"mail 42", "disconnected"}));
  EXPECT_EQ(server.lines, (std::vector<std::string>{"user alice", "pass secret", "stat", "quit"}));
}

TEST_F(MailCheck, HostileRepliesFailTheCheck) {
  struct Case {
    const char* name;
    std::string greeting;
  };
  const Case cases[] = {
      {"endless line", std::string(200000, 'A')},
      {"NUL bytes", std::string("\0\0\0\r\n", 5)},
      {"error greeting", "-ERR go away\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    server.lines.clear();
    Script(c.greeting, {});
    checker.CheckMail();
    ASSERT_TRUE(Ended());
    EXPECT_EQ(events, (std::vector<std::string>{"disconnected", "error"}));
    // No case may draw even USER from the client.
    EXPECT_TRUE(server.lines.empty());
  }
}

TEST_F(MailCheck, UnknownHostFailsTheCheck) {
  // The resolver as getaddrinfo fails for a name that does not exist; the
  // machine's own would ask a name server off this machine.
  HostLookups::SetResolverForTesting([](const std::string&) { return HostLookups::Failure(EAI_NONAME); });
  // The name resolves only through the stub set above.
  checker.SetHost("pop.example.invalid");
  checker.CheckMail();
  ASSERT_TRUE(Ended());
  // The stub is reset before the expectations so a failing EXPECT does not leave it in place for
  // later tests.
  HostLookups::SetResolverForTesting(nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"disconnected", "error"}));
  // A failed lookup starts no TCP connection.
  EXPECT_EQ(server.accepted, 0);
  EXPECT_EQ(checker.LastErrorMessage(), "Host lookup of pop.example.invalid failed: Name or service not known");
}

// Every way a check fails leaves its cause for the user's sentence, set by
// the time the check ends; a check that works clears it.
TEST_F(MailCheck, EachFailureLeavesItsCauseAndASuccessClearsIt) {
  // This local shadows the member: it is the "host:port" text that failures name, while
  // this->server reaches the TcpServer.
  const std::string server = "127.0.0.1:" + std::to_string(this->server.Port());
  struct Case {
    const char* name;
    std::function<void()> setup;
    JobFailure failure;
  };
  // Taken once, so the setup lambda and the expected failure text use the same port.
  const std::uint16_t closedPort = test::UnusedPort();
  const Case cases[] = {
      {"name not found",
       [this] {
         HostLookups::SetResolverForTesting([](const std::string&) { return HostLookups::Failure(EAI_NONAME); });
         checker.SetHost("pop.example.invalid");
       },
       {FailedJob::MailCheck, FailureCause::HostNotFound, "pop.example.invalid", "Name or service not known"}},
      {"name server unreachable",
       [this] {
         HostLookups::SetResolverForTesting([](const std::string&) { return HostLookups::Failure(EAI_AGAIN); });
         checker.SetHost("pop.example.invalid");
       },
       {FailedJob::MailCheck, FailureCause::LookupFailed, "pop.example.invalid",
        "Temporary failure in name resolution"}},
      {"nothing listens",
       [this, closedPort] { checker.SetPort(std::to_string(closedPort)); },
       {FailedJob::MailCheck, FailureCause::ConnectionRefused, "127.0.0.1:" + std::to_string(closedPort),
        "Connection refused"}},
      {"silent server",
       [this] {
         checker.SetTimeOut(1);
         Script("+OK ready\r\n", {});
       },
       {FailedJob::MailCheck, FailureCause::NoAnswer, server, "", 1}},
      {"password refused",
       [this] {
         Script("+OK ready\r\n", {{"user", "+OK\r\n"}, {"pass", "-ERR [AUTH] Authentication failed.\r\n"}});
       },
       {FailedJob::MailCheck, FailureCause::LoginRefused, server, "-ERR [AUTH] Authentication failed."}},
      {"greeting refused",
       [this] { Script("-ERR go away\r\n", {}); },
       {FailedJob::MailCheck, FailureCause::ServerError, server, "-ERR go away"}},
      {"hang-up before the count",
       [this] {
         Script("+OK ready\r\n", {{"user", "+OK\r\n"}});
         // This replaces the handler Script just installed. The server closes on the first
         // command, USER, before any count.
         this->server.onLine = [](test::TcpServer& s, const std::string&) { s.CloseClient(); };
       },
       {FailedJob::MailCheck, FailureCause::ConnectionLost, server, "the check was not over yet"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Host, port and time-out are reset each round because setups change them.
    checker.SetHost("127.0.0.1");
    checker.SetPort(std::to_string(this->server.Port()));
    checker.SetTimeOut(5);
    events.clear();
    std::optional<JobFailure> atTheEnd;
    // The handler records LastFailure at the moment of the disconnect report, proving the cause is
    // already set when the check ends.
    checker.OnDisconnected = [&](TMailChk* sender) {
      events.push_back("disconnected");
      atTheEnd = sender->LastFailure();
    };
    c.setup();
    checker.CheckMail();
    ASSERT_TRUE(Ended());
    // The resolver is reset right after the check so the success run below resolves normally.
    HostLookups::SetResolverForTesting(nullptr);
    ASSERT_TRUE(atTheEnd.has_value()) << "known when the check ends";
    EXPECT_EQ(*atTheEnd, c.failure) << FailureSentence(*atTheEnd);
    EXPECT_EQ(checker.LastFailure(), c.failure);

    // The following success run overwrites atTheEnd at its own disconnect, and LastFailure() must
    // then be empty.
    Script("+OK\r\n", {{"user", "+OK\r\n"}, {"pass", "+OK\r\n"}, {"stat", "+OK 1 1\r\n"}, {"quit", "+OK\r\n"}});
    checker.SetHost("127.0.0.1");
    checker.SetPort(std::to_string(this->server.Port()));
    events.clear();
    checker.CheckMail();
    ASSERT_TRUE(Ended());
    EXPECT_FALSE(atTheEnd.has_value()) << "a check that works has no failure";
  }
}

TEST_F(MailCheck, TimeOutWhileTheLookupIsPendingEndsTwiceAndReleasesOnce) {
  auto release = std::make_shared<std::promise<void>>();
  std::shared_future<void> released = release->get_future().share();
  // The stub blocks until the promise is set, so the lookup stays pending past the one-second
  // time-out.
  HostLookups::SetResolverForTesting([released](const std::string&) {
    released.wait();
    return HostLookupResult{0, {"127.0.0.1"}};
  });
  checker.SetHost("held.example");
  checker.SetTimeOut(1);
  checker.CheckMail();
  // All four reports arrive while the lookup is still held: one end with error and one with
  // timeout.
  ASSERT_TRUE(test::WaitFor([&] { return events.size() >= 4; }, 5000));
  // Releasing the stub lets the late lookup result come back. The pump shows it adds no report,
  // and accepted stays 0 because no connection starts.
  release->set_value();
  test::Pump(100);
  HostLookups::SetResolverForTesting(nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"disconnected", "error", "disconnected", "timeout"}));
  EXPECT_FALSE(checker.Checking());
  EXPECT_EQ(server.accepted, 0);
}

TEST_F(MailCheck, ASecondCheckWhileOneRunsIsIgnored) {
  checker.SetTimeOut(0);  // no time-out: a check that never ends keeps its socket
  Script("+OK ready\r\n", {});
  checker.CheckMail();
  // Once USER has arrived, the first check is surely connected and waiting for a reply.
  ASSERT_TRUE(test::WaitFor([&] { return server.lines.size() == 1; }));
  checker.CheckMail();
  test::Pump(200);
  EXPECT_TRUE(checker.Checking());
  // A single connection and no reports show the second call did nothing.
  EXPECT_EQ(server.accepted, 1);
  EXPECT_TRUE(events.empty());
}

TEST_F(MailCheck, CheckTimeRepeatsChecksButNeverChecksAtOnce) {
  // A negative check time is stored as 0, and 0 starts no checks.
  checker.SetCheckTime(-5);
  EXPECT_EQ(checker.CheckTime(), 0);
  test::Pump(100);
  EXPECT_EQ(server.accepted, 0);

  const std::string ok = "+OK\r\n";
  Script(ok, {{"user", ok}, {"pass", ok}, {"stat", "+OK 1 10\r\n"}, {"quit", ok}});
  // With 1, the first check waits for the interval instead of starting on the call.
  checker.SetCheckTime(1);
  EXPECT_EQ(checker.CheckTime(), 1);
  EXPECT_FALSE(checker.Checking());  // not at once
  ASSERT_TRUE(test::WaitFor([&] { return events.size() >= 2; }, 3000));
  EXPECT_EQ(events, (std::vector<std::string>{"mail 1", "disconnected"}));
  // A second accepted connection shows the timer repeats.
  ASSERT_TRUE(test::WaitFor([&] { return server.accepted >= 2; }, 3000));  // and again
  // Setting 0 stops the repetition. A check already running may still finish, so the test waits
  // for it before counting.
  checker.SetCheckTime(0);
  test::WaitFor([&] { return !checker.Checking(); });
  const int accepted = server.accepted;
  // 1300 ms is longer than the one-second interval, so a timer still running would add a
  // connection.
  test::Pump(1300);
  EXPECT_EQ(server.accepted, accepted);
}

}  // namespace
}  // namespace kesto
