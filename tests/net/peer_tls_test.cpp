// The mail check over TLS against a real dovecot that refuses every login in
// clear (label "peer"). The test makes its own certificate authority; the
// client trusts it only through SSL_CERT_FILE.
#include <gtest/gtest.h>

#include <QtGlobal>
#include <optional>
#include <string>
#include <vector>

#include "net/loopback_server.h"
#include "net/mail_chk.h"
#include "peers/peer_servers.h"
#include "peers/test_certificates.h"

namespace kesto {
namespace {

// Sets an environment variable for one scope.
class ScopedEnv {
 public:
  // The constructor saves the old value and whether the variable was set at all, so the destructor
  // can tell an empty variable from an absent one.
  ScopedEnv(const char* name, const std::string& value)
      : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
    qputenv(name, QByteArray::fromStdString(value));
  }
  ~ScopedEnv() {
    if (had_)
      qputenv(name_, old_);
    else
      qunsetenv(name_);
  }

 private:
  const char* name_;
  QByteArray old_;
  bool had_;
};

// After each match the search resumes one character later, so overlapping matches count:
// Count("aaa", "aa") is 2.
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// dovecot logs this text for each login of alice, so comparing counts before and after a check
// shows whether a login reached the server.
constexpr const char* kLogin = "Login: user=<alice>";

class DovecotTlsPeer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    certificates = new test::TestCertificates("IP:127.0.0.2");
    // Without certificates no dovecot is made. SetUp skips on the certificate problem first,
    // before dovecot is touched.
    if (!certificates->Problem().empty()) return;
    const test::DovecotTls tls{certificates->certFile, certificates->keyFile};
    dovecot = new test::DovecotServer("alice", "secret", 3, &tls);
  }
  static void TearDownTestSuite() {
    delete dovecot;
    dovecot = nullptr;
    delete certificates;
    certificates = nullptr;
  }
  void SetUp() override {
    if (!certificates->Problem().empty()) GTEST_SKIP() << certificates->Problem();
    if (!dovecot->Problem().empty()) GTEST_SKIP() << dovecot->Problem() << "\n" << dovecot->Log();
  }

  struct Outcome {
    std::vector<std::string> events;
    std::string error;
    std::optional<JobFailure> failure;
    int newLogins = 0;
  };

  // One check with the client trusting the store `caFile`.
  Outcome Check(const std::string& host, std::uint16_t port, Pop3Security security, const std::string& caFile) {
    // The trust store is set only while Check runs and is restored when `trust` goes out of scope.
    const ScopedEnv trust("SSL_CERT_FILE", caFile);
    const int loginsBefore = Count(dovecot->Log(), kLogin);
    TMailChk checker;
    checker.SetHost(host);
    checker.SetPort(std::to_string(port));
    checker.SetUser("alice");
    checker.SetPass("secret");
    checker.SetTimeOut(8);
    checker.SetSecurity(security);
    Outcome outcome;
    checker.OnGetMail = [&](TMailChk*, int count) { outcome.events.push_back("mail " + std::to_string(count)); };
    checker.OnError = [&](TMailChk*) { outcome.events.push_back("error"); };
    checker.OnTimeOut = [&](TMailChk*) { outcome.events.push_back("timeout"); };
    checker.OnDisconnected = [&](TMailChk*) { outcome.events.push_back("disconnected"); };
    checker.CheckMail();
    // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions returning
    // void.
    EXPECT_TRUE(test::WaitFor([&] { return !checker.Checking() && outcome.events.size() >= 2; }, 12000))
        << dovecot->Log();
    outcome.error = checker.LastErrorMessage();
    outcome.failure = checker.LastFailure();
    // Count includes logins from earlier checks, so only the difference belongs to this one.
    outcome.newLogins = Count(dovecot->Log(), kLogin) - loginsBefore;
    return outcome;
  }

  static test::TestCertificates* certificates;
  static test::DovecotServer* dovecot;
};
test::TestCertificates* DovecotTlsPeer::certificates = nullptr;
test::DovecotServer* DovecotTlsPeer::dovecot = nullptr;

TEST_F(DovecotTlsPeer, CountsTheMailOverTlsFromTheStartAndAfterStls) {
  struct Case {
    const char* name;
    Pop3Security security;
    bool tlsPort;
  };
  const Case cases[] = {{"TLS from the start", Pop3Security::Implicit, true},
                        {"STLS asked for", Pop3Security::StartTls, false},
                        {"STLS because it is offered", Pop3Security::Auto, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The count is taken before the check so that the wait below sees this check's login line.
    const int loginsBefore = Count(dovecot->Log(), kLogin);
    const Outcome outcome =
        Check("127.0.0.2", c.tlsPort ? dovecot->TlsPort() : dovecot->Port(), c.security, certificates->caFile);
    EXPECT_EQ(outcome.events, (std::vector<std::string>{"mail 3", "disconnected"})) << outcome.error << dovecot->Log();
    // dovecot writes its log through a process of its own.
    EXPECT_TRUE(test::WaitFor([&] { return Count(dovecot->Log(), kLogin) > loginsBefore; }, 5000)) << dovecot->Log();
    const std::string log = dovecot->Log();
    // The last login line in the log must mention TLS, showing the password went over the
    // encrypted connection.
    const std::string lastLogin = log.substr(log.rfind(kLogin));
    EXPECT_NE(lastLogin.substr(0, lastLogin.find('\n')).find("TLS"), std::string::npos) << lastLogin;
  }
}

TEST_F(DovecotTlsPeer, ACertificateThatFailsItsCheckEndsTheCheckBeforeTheLogin) {
  struct Case {
    const char* name;
    const char* host;
    Pop3Security security;
    bool tlsPort;
    bool trusted;
    const char* reason;
  };
  const Case cases[] = {
      {"unknown authority, TLS from the start", "127.0.0.2", Pop3Security::Implicit, true, false,
       "The certificate of 127.0.0.2 is not accepted: unable to get local issuer certificate"},
      {"unknown authority, STLS", "127.0.0.2", Pop3Security::StartTls, false, false,
       "The certificate of 127.0.0.2 is not accepted: unable to get local issuer certificate"},
      {"unknown authority, STLS because it is offered", "127.0.0.2", Pop3Security::Auto, false, false,
       "The certificate of 127.0.0.2 is not accepted"},
      {"another address than the certificate's", "127.0.0.3", Pop3Security::Implicit, true, true,
       "The certificate of 127.0.0.3 is not accepted: IP address mismatch"},
      {"another address than the certificate's, STLS", "127.0.0.3", Pop3Security::StartTls, false, true,
       "The certificate of 127.0.0.3 is not accepted: IP address mismatch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = Check(c.host, c.tlsPort ? dovecot->TlsPort() : dovecot->Port(), c.security,
                                  c.trusted ? certificates->caFile : certificates->otherCaFile);
    EXPECT_EQ(outcome.events, (std::vector<std::string>{"disconnected", "error"})) << dovecot->Log();
    EXPECT_NE(outcome.error.find(c.reason), std::string::npos) << outcome.error;
    ASSERT_TRUE(outcome.failure.has_value());
    EXPECT_EQ(outcome.failure->cause, FailureCause::CertificateRejected);
    // The reason alone, which the sentence wraps in its own words.
    EXPECT_FALSE(outcome.failure->detail.empty());
    // The detail holds only the verifier's reason, and the full message must contain it.
    EXPECT_EQ(outcome.failure->detail.find("The certificate"), std::string::npos) << outcome.failure->detail;
    EXPECT_NE(outcome.error.find(outcome.failure->detail), std::string::npos) << outcome.failure->detail;
    // No login reached dovecot: the check ended before USER or PASS.
    EXPECT_EQ(outcome.newLogins, 0) << dovecot->Log();
  }
}

TEST_F(DovecotTlsPeer, TheServerRefusesALoginInClear) {
  // The fixture's own check: were the client counted as local, the tests
  // above would prove nothing.
  const Outcome outcome = Check("127.0.0.2", dovecot->Port(), Pop3Security::Plain, certificates->caFile);
  EXPECT_EQ(outcome.events, (std::vector<std::string>{"disconnected", "error"}));
  EXPECT_NE(outcome.error.find("Plaintext authentication disallowed"), std::string::npos) << outcome.error;
  ASSERT_TRUE(outcome.failure.has_value());
  EXPECT_EQ(outcome.failure->cause, FailureCause::LoginRefused);
}

}  // namespace
}  // namespace kesto
