// How TMailChk protects the login, against scripted POP3 servers that never
// finish a TLS handshake: what the client sends before TLS, and that the
// password never goes out in clear once TLS was asked for.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "net/loopback_server.h"
#include "net/mail_chk.h"

namespace kesto {
namespace {

// A multi-line CAPA reply is +OK, one capability per line, then a lone ".". This one lists STLS;
// kCapaWithoutStls does not.
constexpr const char* kCapaWithStls = "+OK\r\nUSER\r\nSTLS\r\nTOP\r\n.\r\n";
// The server strips this marker from an answer, sends the rest, then closes. After "+OK begin TLS"
// no handshake follows, so the client sees the close during its own handshake.
const std::string kClose = "<close>";
constexpr const char* kCapaWithoutStls = "+OK Capability list follows\r\nUSER\r\nTOP\r\n.\r\n";

// A Case holds one scenario: the mode, the server's answers by lower-case command word, what the
// server must receive, the expected reports, and a part of the error text.
struct Case {
  const char* name;
  Pop3Security security;
  std::map<std::string, std::string> answers;  // by command word; kClose at the end closes the connection
  std::vector<std::string> lines;              // what the server must have received
  std::vector<std::string> events;
  const char* error;  // part of the reason given, "" for none
};

TEST(MailSecurity, WhatGoesOutBeforeTlsAndWhenTheCheckFails) {
  const std::map<std::string, std::string> loginAnswers = {
      {"user", "+OK\r\n"}, {"pass", "+OK\r\n"}, {"stat", "+OK 2 200\r\n"}, {"quit", "+OK bye\r\n"}};
  // insert does not overwrite existing keys, so a case's own answer for a word wins over the login
  // answers.
  auto with = [&](std::map<std::string, std::string> more) {
    more.insert(loginAnswers.begin(), loginAnswers.end());
    return more;
  };
  const std::vector<std::string> plainLogin = {"user alice", "pass secret", "stat", "quit"};
  const std::vector<std::string> failed = {"disconnected", "error"};
  // In each StartTls case the server hears only capa and perhaps stls, never user or pass. The
  // Auto cases log in in clear only when STLS is absent or CAPA fails, and fail like StartTls once
  // STLS was taken. The injected case sends a second line right after the STLS reply, before any
  // handshake.
  const Case cases[] = {
      {"STARTTLS, no STLS offered",
       Pop3Security::StartTls,
       with({{"capa", kCapaWithoutStls}}),
       {"capa"},
       failed,
       "does not offer STLS; the password was not sent"},
      {"STARTTLS, no CAPA",
       Pop3Security::StartTls,
       with({{"capa", "-ERR unknown command\r\n"}}),
       {"capa"},
       failed,
       "does not offer STLS"},
      {"STARTTLS, STLS refused",
       Pop3Security::StartTls,
       with({{"capa", kCapaWithStls}, {"stls", "-ERR not now\r\n"}}),
       {"capa", "stls"},
       failed,
       "refused STLS; the password was not sent (-ERR not now)"},
      {"STARTTLS, dropped in the handshake",
       Pop3Security::StartTls,
       with({{"capa", kCapaWithStls}, {"stls", "+OK begin TLS\r\n" + kClose}}),
       {"capa", "stls"},
       failed,
       "The server 127.0.0.1 closed the connection during the TLS handshake"},
      {"automatic, dropped in the handshake",
       Pop3Security::Auto,
       with({{"capa", kCapaWithStls}, {"stls", "+OK begin TLS\r\n" + kClose}}),
       {"capa", "stls"},
       failed,
       "closed the connection during the TLS handshake"},
      {"STARTTLS, clear text slipped in after the STLS reply",
       Pop3Security::StartTls,
       with({{"capa", kCapaWithStls}, {"stls", "+OK go ahead\r\n+OK injected\r\n"}}),
       {"capa", "stls"},
       failed,
       "sent data before the TLS handshake"},
      {"automatic, no STLS offered: in clear as before",
       Pop3Security::Auto,
       with({{"capa", kCapaWithoutStls}}),
       {"capa", "user alice", "pass secret", "stat", "quit"},
       {"mail 2", "disconnected"},
       ""},
      {"automatic, no CAPA: in clear as before",
       Pop3Security::Auto,
       with({{"capa", "-ERR what?\r\n"}}),
       {"capa", "user alice", "pass secret", "stat", "quit"},
       {"mail 2", "disconnected"},
       ""},
      {"plain asks for nothing", Pop3Security::Plain, loginAnswers, plainLogin, {"mail 2", "disconnected"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TcpServer server;
    server.onAccept = [](test::TcpServer& s) { s.Send("+OK ready\r\n"); };
    // c is captured by reference; it and the server both live only for this iteration.
    server.onLine = [&c](test::TcpServer& s, const std::string& line) {
      const auto found = c.answers.find(line.substr(0, line.find(' ')));
      if (found == c.answers.end()) return;
      std::string answer = found->second;
      // quit always closes after its answer, and any answer ending in the marker closes after the
      // marker is removed.
      const bool close = answer.ends_with(kClose) || found->first == "quit";
      if (answer.ends_with(kClose)) answer.resize(answer.size() - kClose.size());
      s.Send(answer);
      if (close) s.CloseClient();
    };
    TMailChk checker;
    checker.SetHost("127.0.0.1");
    checker.SetPort(std::to_string(server.Port()));
    checker.SetUser("alice");
    checker.SetPass("secret");
    checker.SetTimeOut(5);
    checker.SetSecurity(c.security);
    std::vector<std::string> events;
    checker.OnGetMail = [&](TMailChk*, int count) { events.push_back("mail " + std::to_string(count)); };
    checker.OnError = [&](TMailChk*) { events.push_back("error"); };
    checker.OnTimeOut = [&](TMailChk*) { events.push_back("timeout"); };
    checker.OnDisconnected = [&](TMailChk*) { events.push_back("disconnected"); };
    checker.CheckMail();
    // Two reports are awaited because every case ends with a pair.
    ASSERT_TRUE(test::WaitFor([&] { return !checker.Checking() && events.size() >= 2; }, 10000));
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(server.lines, c.lines);
    // An empty error text means the case checks no message.
    if (*c.error != '\0') {
      EXPECT_NE(checker.LastErrorMessage().find(c.error), std::string::npos) << checker.LastErrorMessage();
    }
  }
}

TEST(MailSecurity, TlsFromTheStartFailsOnAServerThatSpeaksInClear) {
  test::TcpServer server;
  server.onAccept = [](test::TcpServer& s) { s.Send("+OK ready\r\n"); };
  TMailChk checker;
  checker.SetHost("127.0.0.1");
  checker.SetPort(std::to_string(server.Port()));
  checker.SetUser("alice");
  checker.SetPass("secret");
  checker.SetTimeOut(5);
  // Implicit starts TLS at once, but this server only sends a clear greeting, so the handshake
  // must fail.
  checker.SetSecurity(Pop3Security::Implicit);
  std::vector<std::string> events;
  checker.OnError = [&](TMailChk*) { events.push_back("error"); };
  checker.OnTimeOut = [&](TMailChk*) { events.push_back("timeout"); };
  checker.OnDisconnected = [&](TMailChk*) { events.push_back("disconnected"); };
  checker.CheckMail();
  ASSERT_TRUE(test::WaitFor([&] { return !checker.Checking() && events.size() >= 2; }, 10000));
  EXPECT_EQ(events, (std::vector<std::string>{"disconnected", "error"}));
  EXPECT_NE(checker.LastErrorMessage().find("The TLS handshake with 127.0.0.1 failed"), std::string::npos)
      << checker.LastErrorMessage();
  ASSERT_TRUE(checker.LastFailure().has_value());
  EXPECT_EQ(checker.LastFailure()->cause, FailureCause::SecureConnectionFailed);
  EXPECT_FALSE(checker.LastFailure()->detail.empty());
  // Nothing the server received may contain the password.
  for (const std::string& line : server.lines) EXPECT_EQ(line.find("secret"), std::string::npos);
}

TEST(MailSecurity, TheSettingsValues) {
  // "0", "1" and "2" select Plain, StartTls and Implicit. Surrounding spaces are accepted. Empty,
  // out-of-range or non-numeric text gives Auto.
  const std::pair<const char*, Pop3Security> cases[] = {{"0", Pop3Security::Plain},    {"1", Pop3Security::StartTls},
                                                        {"2", Pop3Security::Implicit}, {" 2 ", Pop3Security::Implicit},
                                                        {"", Pop3Security::Auto},      {"3", Pop3Security::Auto},
                                                        {"yes", Pop3Security::Auto}};
  for (const auto& [text, security] : cases) EXPECT_EQ(Pop3SecurityFromText(text), security) << '"' << text << '"';
}

}  // namespace
}  // namespace kesto
