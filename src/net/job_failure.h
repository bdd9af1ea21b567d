#pragma once
// Why a job of the gadget failed, and the sentence that tells the user: what
// happened, in the system's or the server's own words, and what to do about
// it. The network clients and the gadget's jobs fill in a JobFailure where
// the failure happens; the gadget and the command line show the sentence.
#include <string>

namespace kesto {

enum class FailedJob { MailCheck, TimeQuery, ClockSet, Optimiser, TcpList };

enum class FailureCause {
  BadAddress,              // the server as written cannot be used (subject: the text)
  HostNotFound,            // the name does not exist (detail: the resolver's words)
  LookupFailed,            // the name could not be looked up now (detail: the resolver's words)
  ConnectionRefused,       // nothing listens at the server's port
  CannotConnect,           // any other failure to connect (detail: the system's words)
  NoAnswer,                // silence until the time-out (seconds)
  ConnectionLost,          // the server hung up or the connection broke mid-way
  LoginRefused,            // the server refused the user name or password (detail: its reply)
  CertificateRejected,     // the server's certificate did not pass the check
  SecureConnectionFailed,  // the TLS handshake or STLS failed otherwise
  ServerError,             // the server answered against the protocol
  PermissionDenied,        // the system refused for want of the right
  Failed,                  // anything else (detail says what)
};

struct JobFailure {
  FailedJob job = FailedJob::MailCheck;
  FailureCause cause = FailureCause::Failed;
  std::string subject;  // the server ("pop.example", "127.0.0.1:110"), or empty
  std::string detail;   // the system's, resolver's or server's own words, or empty
  int seconds = 0;      // the time waited, for NoAnswer

  bool operator==(const JobFailure&) const = default;
};

// One plain sentence (or two) for the user, in the interface's language.
std::string FailureSentence(const JobFailure& failure);

// The cause a socket error number of a host lookup stands for.
FailureCause LookupFailureCause(int socketError);
// The cause a socket error number of a failed connect stands for.
FailureCause ConnectFailureCause(int socketError);

}  // namespace kesto
