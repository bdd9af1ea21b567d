#pragma once
// The POP3 side of a mail check, without sockets: framing the server's bytes
// into reply lines, and the login/STAT/QUIT dialogue that answers them.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "net/job_failure.h"

namespace kesto {

// Cuts a byte stream into lines. A reply is acted on only once its line end
// has arrived, whether it came in pieces or together with the next reply.
class Pop3LineReader {
 public:
  // No POP3 status line comes near this; a longer one is a broken or hostile
  // server, and buffering it would cost unbounded memory.
  static constexpr std::size_t kMaxLineLength = 64 * 1024;

  enum class Result { Line, NeedMore, TooLong };

  void Append(const char* data, std::size_t length) { buffer_.append(data, length); }
  // The next whole line with every CR and LF at its end removed.
  Result Next(std::string& line);
  void Clear();
  // True when every byte appended has been handed out as a line.
  bool Empty() const { return start_ >= buffer_.size(); }

 private:
  std::string buffer_;
  std::size_t start_ = 0;  // first byte not yet handed out
};

// How a check protects the login. Without a choice (Auto) the check asks
// for the server's capabilities and uses STLS when offered, else logs in in
// clear, as it always did; StartTls fails rather than log in in clear.
enum class Pop3Security { Auto, Plain, StartTls, Implicit };

// The value of the settings file: "0" plain, "1" STLS, "2" TLS from the
// start; missing or anything else is Auto.
Pop3Security Pop3SecurityFromText(std::string_view text);
// In words, for the console: "TLS", "STLS", "plain", "STLS when offered".
const char* Pop3SecurityName(Pop3Security security);

enum class Pop3State {
  AwaitGreeting,
  AwaitCapaReply,
  AwaitCapaLines,
  AwaitStlsReply,
  AwaitTls,
  AwaitUserReply,
  AwaitPassReply,
  AwaitStatReply,
  AwaitQuitReply
};

// What the check does next after one reply.
struct Pop3Step {
  enum class Kind {
    Send,      // send `command`; with a STAT reply `mailCount` carries the count
    Finish,    // the server acknowledged QUIT
    Fail,      // the server answered with something other than +OK, or cannot be used
    Wait,      // nothing to do (a CAPA line, a STAT reply without a readable count)
    StartTls,  // the server is ready for the TLS handshake
  };
  Kind kind = Kind::Wait;
  std::string command;
  std::string failure;  // why, when it is not the server's reply itself
  // What kind of failure it is, for the user's sentence.
  FailureCause failureCause = FailureCause::ServerError;
  std::optional<int> mailCount;
};

class Pop3Dialogue {
 public:
  // The longest capability list read; more is a broken or hostile server.
  static constexpr int kMaxCapaLines = 256;

  // With Implicit the whole dialogue already runs inside TLS.
  void Start(std::string user, std::string pass, Pop3Security security = Pop3Security::Plain);
  Pop3State State() const { return state_; }
  // The login that follows a finished STLS handshake.
  Pop3Step OnTlsEstablished();
  // Handles one reply line. With `wantCount`, a STAT reply without a readable
  // count is not acknowledged (the check then runs into its time-out).
  Pop3Step OnReply(std::string_view reply, bool wantCount);

 private:
  Pop3Step Login();
  Pop3Step OnCapaLine(std::string_view line);

  Pop3State state_ = Pop3State::AwaitGreeting;
  Pop3Security security_ = Pop3Security::Plain;
  bool stlsOffered_ = false;
  int capaLines_ = 0;
  std::string user_;
  std::string pass_;
};

// True when the reply starts with "+OK" in any letter case.
bool IsPop3Positive(std::string_view reply);
// The message count of a STAT reply: the decimal number that starts at its
// fifth character and ends before the next space or at the end.
std::optional<int> ParseStatCount(std::string_view reply);

}  // namespace kesto
