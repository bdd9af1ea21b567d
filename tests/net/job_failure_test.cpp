// The sentences a failed job shows: what happened in the system's or the
// server's own words, and what to do.
#include "net/job_failure.h"

#include <gtest/gtest.h>

#include <string>

#include "net/socket_errors.h"

namespace kesto {
namespace {

// Lookup failures and unusable addresses show the server name in quotes, while an address with a
// port is shown without them. The system's or server's words follow a colon. A full stop is added
// only when the words do not already end in one, as in the login case. The job decides which
// Settings page the advice names.
TEST(JobFailure, SentencesSayWhatHappenedAndWhatToDo) {
  struct Case {
    const char* name;
    JobFailure failure;
    const char* sentence;
  };
  // For NoAnswer the words are empty and the fifth field, the seconds waited (8 here), appears in
  // the sentence in their place.
  const Case cases[] = {
      {"mail server name unknown",
       {FailedJob::MailCheck, FailureCause::HostNotFound, "pop.example", "Name or service not known"},
       "Cannot find the mail server \"pop.example\": Name or service not known. Check the server name in "
       "Settings → Mail."},
      {"no name server",
       {FailedJob::MailCheck, FailureCause::LookupFailed, "pop.example", "Temporary failure in name resolution"},
       "Cannot look up the mail server \"pop.example\": Temporary failure in name resolution. Check the network "
       "connection; the check is tried again later."},
      {"mail connection refused",
       {FailedJob::MailCheck, FailureCause::ConnectionRefused, "127.0.0.1:110", "Connection refused"},
       "The mail server 127.0.0.1:110 refused the connection: Connection refused. Check the server name and the "
       "port in Settings → Mail."},
      {"mail network unreachable",
       {FailedJob::MailCheck, FailureCause::CannotConnect, "10.0.0.1:110", "Network is unreachable"},
       "Cannot connect to the mail server 10.0.0.1:110: Network is unreachable. Check the network connection, "
       "and the server name and port in Settings → Mail."},
      {"mail server silent",
       {FailedJob::MailCheck, FailureCause::NoAnswer, "127.0.0.1:110", "", 8},
       "The mail server 127.0.0.1:110 did not answer within 8 s. Check the network connection, and the "
       "port and security in Settings → Mail."},
      {"login refused, the server's full stop not doubled",
       {FailedJob::MailCheck, FailureCause::LoginRefused, "127.0.0.1:110", "-ERR [AUTH] Authentication failed."},
       "The mail server 127.0.0.1:110 refused the login: -ERR [AUTH] Authentication failed. Check the user "
       "name and password in Settings → Mail."},
      {"certificate",
       {FailedJob::MailCheck, FailureCause::CertificateRejected, "127.0.0.2:995",
        "unable to get local issuer certificate"},
       "The certificate of the mail server 127.0.0.2:995 is not accepted: unable to get local issuer "
       "certificate. Check the server name in Settings → Mail; a server with a certificate of its own needs "
       "that certificate among the system's trusted ones."},
      {"no STLS",
       {FailedJob::MailCheck, FailureCause::SecureConnectionFailed, "127.0.0.1:110",
        "The server does not offer STLS; the password was not sent"},
       "No secure connection to the mail server 127.0.0.1:110: The server does not offer STLS; the password "
       "was not sent. Check the security and the port in Settings → Mail."},
      {"time server name unknown",
       {FailedJob::TimeQuery, FailureCause::HostNotFound, "ntp.example", "Name or service not known"},
       "Cannot find the time server \"ntp.example\": Name or service not known. Check the server name in "
       "Settings → Clock."},
      {"time server silent",
       {FailedJob::TimeQuery, FailureCause::NoAnswer, "127.0.0.1", "", 5},
       "The time server 127.0.0.1 did not answer within 5 s. Check the network connection and the server "
       "in Settings → Clock; a firewall may block NTP (UDP port 123)."},
      {"time server address unusable",
       {FailedJob::TimeQuery, FailureCause::BadAddress, "[::1", ""},
       "The time server \"[::1\" is not a server address. Write it as HOST or HOST:PORT in Settings → Clock."},
      {"clock refused",
       {FailedJob::ClockSet, FailureCause::PermissionDenied, "", "Operation not permitted"},
       "The clock was not set: Operation not permitted. Setting the clock needs the administrator's permission; "
       "turn on the system's network time instead, or ask the administrator."},
      {"optimiser",
       {FailedJob::Optimiser, FailureCause::Failed, "", "Cannot allocate memory"},
       "The memory optimiser could not claim any memory: Cannot allocate memory. Close some programs, or choose "
       "a smaller amount in Settings → Memory."},
      {"TCP list",
       {FailedJob::TcpList, FailureCause::Failed, "", "/proc/net/tcp: Permission denied"},
       "The list of TCP connections cannot be read: /proc/net/tcp: Permission denied. Check that /proc is "
       "mounted and readable by this user."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FailureSentence(c.failure), c.sentence);
  }
}

// Whatever the job and the cause, the sentence names the server and carries
// the words it was given, and no marker or number is left over.
TEST(JobFailure, EveryJobAndCauseGivesAWholeSentence) {
  // Five jobs are listed: the two network jobs and the three local ones.
  const FailedJob jobs[] = {FailedJob::MailCheck, FailedJob::TimeQuery, FailedJob::ClockSet, FailedJob::Optimiser,
                            FailedJob::TcpList};
  for (const FailedJob job : jobs) {
    // Causes are looped by number from 0 through Failed. This assumes they are numbered from zero
    // without gaps and that Failed is the last; a cause added after Failed would not be checked.
    for (int cause = 0; cause <= static_cast<int>(FailureCause::Failed); ++cause) {
      // The words hold a CRLF followed by a second line, and the timeout is 7 s. This checks that
      // only the first line of a reply is used and that the seconds reach the sentence.
      const JobFailure failure{job, static_cast<FailureCause>(cause), "server.example", "the words\r\nand more", 7};
      const std::string sentence = FailureSentence(failure);
      SCOPED_TRACE(sentence);
      // A '%' left in the sentence would mean a format marker was never filled in.
      EXPECT_EQ(sentence.find('%'), std::string::npos);
      EXPECT_EQ(sentence.find("and more"), std::string::npos) << "one line of a reply only";
      // Only the mail check and the time query have a server to name; setting the clock, the
      // optimiser and the TCP list have none.
      const bool network = job == FailedJob::MailCheck || job == FailedJob::TimeQuery;
      if (network) {
        EXPECT_NE(sentence.find("server.example"), std::string::npos);
      }
      // NoAnswer shows the seconds instead of the words. A time query with a bad address shows
      // neither, only the address itself.
      if (network && failure.cause == FailureCause::NoAnswer) {
        EXPECT_NE(sentence.find("within 7 s."), std::string::npos);
      } else if (!(job == FailedJob::TimeQuery && failure.cause == FailureCause::BadAddress)) {
        EXPECT_NE(sentence.find("the words"), std::string::npos);
      }
      EXPECT_EQ(sentence.back(), '.');
    }
  }
  // Nothing from the system or the server: the sentence says so.
  EXPECT_EQ(FailureSentence({FailedJob::TimeQuery, FailureCause::Failed, "ntp.example", "", 0}),
            "Asking the time server ntp.example failed: no reason given. Check the network connection and the "
            "server in Settings → Clock.");
}

// Both "not found" and "no data" mean the name is unknown. "Try again" and "no recovery" are
// failed lookups. A refusal has a cause of its own. An unreachable network, given as an errno and
// turned into a socket number, and a timeout both become CannotConnect.
TEST(JobFailure, SocketNumbersGiveTheirCause) {
  EXPECT_EQ(LookupFailureCause(wsa::kHostNotFound), FailureCause::HostNotFound);
  EXPECT_EQ(LookupFailureCause(wsa::kNoData), FailureCause::HostNotFound);
  EXPECT_EQ(LookupFailureCause(wsa::kTryAgain), FailureCause::LookupFailed);
  EXPECT_EQ(LookupFailureCause(wsa::kNoRecovery), FailureCause::LookupFailed);
  EXPECT_EQ(ConnectFailureCause(wsa::kConnectionRefused), FailureCause::ConnectionRefused);
  EXPECT_EQ(ConnectFailureCause(SocketErrorFromErrno(ENETUNREACH)), FailureCause::CannotConnect);
  EXPECT_EQ(ConnectFailureCause(wsa::kTimedOut), FailureCause::CannotConnect);
}

}  // namespace
}  // namespace kesto
