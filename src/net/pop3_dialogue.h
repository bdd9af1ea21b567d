#pragma once
// The POP3 side of a mail check, without sockets: framing the server's bytes
// into reply lines, and the login/STAT/QUIT dialogue that answers them.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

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

 private:
  std::string buffer_;
  std::size_t start_ = 0;  // first byte not yet handed out
};

enum class Pop3State { AwaitGreeting, AwaitUserReply, AwaitPassReply, AwaitStatReply, AwaitQuitReply };

// What the check does next after one reply.
struct Pop3Step {
  enum class Kind {
    Send,    // send `command`; with a STAT reply `mailCount` carries the count
    Finish,  // the server acknowledged QUIT
    Fail,    // the server answered with something other than +OK
    Wait,    // nothing to do (a STAT reply without a readable count)
  };
  Kind kind = Kind::Wait;
  std::string command;
  std::optional<int> mailCount;
};

class Pop3Dialogue {
 public:
  void Start(std::string user, std::string pass);
  Pop3State State() const { return state_; }
  // Handles one reply line. With `wantCount`, a STAT reply without a readable
  // count is not acknowledged (the check then runs into its time-out).
  Pop3Step OnReply(std::string_view reply, bool wantCount);

 private:
  Pop3State state_ = Pop3State::AwaitGreeting;
  std::string user_;
  std::string pass_;
};

// True when the reply starts with "+OK" in any letter case.
bool IsPop3Positive(std::string_view reply);
// The message count of a STAT reply: the decimal number that starts at its
// fifth character and ends before the next space or at the end.
std::optional<int> ParseStatCount(std::string_view reply);

}  // namespace kesto
