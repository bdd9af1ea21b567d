// kestomon --check-mail over TLS against a real dovecot that refuses every
// login in clear (label "peer"): the built program, a settings file beside
// it, and the test's own certificate authority trusted through SSL_CERT_FILE.
#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <filesystem>
#include <string>

#include "cli/run_program.h"
#include "net/encrypt.h"
#include "peers/peer_servers.h"
#include "peers/test_certificates.h"
#include "support/temp_dir.h"

namespace kesto {
namespace {

// Counts every place `part` starts in `text`, overlapping ones included, because each search
// resumes one character after the last match start; for example "aaa" holds "aa" twice.
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The line dovecot logs for a login by alice. Counting it before and after a run shows whether
// that run logged in.
constexpr const char* kLogin = "Login: user=<alice>";

TEST(CheckMailTls, CountsTheMailOrNamesTheCertificateProblem) {
  const test::TestCertificates certificates("IP:127.0.0.2");
  if (!certificates.Problem().empty()) GTEST_SKIP() << certificates.Problem();
  const test::DovecotTls tls{certificates.certFile, certificates.keyFile};
  // The 4 given here is the count each trusted run below must print as "Messages: 4".
  const test::DovecotServer dovecot("alice", "secret", 4, &tls);
  if (!dovecot.Problem().empty()) GTEST_SKIP() << dovecot.Problem() << "\n" << dovecot.Log();

  test::TempDir dir;
  const std::string program = dir.File("kestomon");
  // The copy sits in the temporary folder, so kestomon.ini is written beside the binary that reads
  // it.
  std::filesystem::copy_file(test::ProgramBinary(), program);
  // The password reaches the settings file only as TEncrypt's output, never in clear; the text
  // range and key are set before EncryptText is called.
  TEncrypt scrambler;
  scrambler.SetTextRange(kAllTextRanges);
  scrambler.SetKey("pKdwwtRLMx");

  struct Case {
    const char* tls;
    std::uint16_t port;
    const char* words;
  };
  // MailTLS=1 goes to the plain port and is expected to report "(STLS)". MailTLS=2 goes to the TLS
  // port and reports "(TLS)".
  const Case cases[] = {{"1", dovecot.Port(), "STLS"}, {"2", dovecot.TlsPort(), "TLS"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("MailTLS=") + c.tls);
    const std::string port = std::to_string(c.port);
    dir.Write("kestomon.ini", "[Kestomon]\nMailHost=127.0.0.2\nMailUser=alice\nMailPass=" +
                                  scrambler.EncryptText("secret") + "\nMailPort=" + port + "\nMailTLS=" + c.tls + "\n");
    const std::string checking = "Checking alice at 127.0.0.2:" + port + " (" + c.words + ")\n";

    QProcessEnvironment trusted = QProcessEnvironment::systemEnvironment();
    // Trusting the test's own certificate authority lets certificate verification pass, so the run
    // reaches the mailbox.
    trusted.insert("SSL_CERT_FILE", QString::fromStdString(certificates.caFile));
    const auto counted = test::RunProgram({"--check-mail"}, program, trusted);
    EXPECT_EQ(counted.exitCode, 0) << counted.out << counted.err << dovecot.Log();
    EXPECT_EQ(counted.out, checking + "Messages: 4\n");

    // Taken before the refused run, so the comparison after it only sees logins that run made.
    const int loginsBefore = Count(dovecot.Log(), kLogin);
    QProcessEnvironment untrusted = QProcessEnvironment::systemEnvironment();
    // A different authority that did not sign the server's certificate, so verification ends with
    // "unable to get local issuer certificate".
    untrusted.insert("SSL_CERT_FILE", QString::fromStdString(certificates.otherCaFile));
    const auto refused = test::RunProgram({"--check-mail"}, program, untrusted);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, checking + "Error: The certificate of the mail server 127.0.0.2:" + port +
                               " is not accepted: unable to get local issuer certificate. Check the server name in "
                               "Settings → Mail; a server with a certificate of its own needs that certificate "
                               "among the system's trusted ones.\n");
    // An unchanged count shows the refused run stopped before logging in, so the password was not
    // sent to a server it could not verify.
    EXPECT_EQ(Count(dovecot.Log(), kLogin), loginsBefore) << dovecot.Log();
  }
}

}  // namespace
}  // namespace kesto
