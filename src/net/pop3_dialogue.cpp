/*
 * Runs a POP3 mail check as a state machine fed one reply line at a time: Pop3LineReader cuts
 * received bytes into lines, and Pop3Dialogue::OnReply maps each line and the current Pop3State to
 * a Pop3Step that tells the caller to send, wait, fail or start TLS. Start must come before every
 * check, as it resets the state and the STLS bookkeeping. With Auto or StartTls the greeting leads
 * to CAPA, and an offered STLS leads to the handshake; OnTlsEstablished then resumes with USER,
 * PASS, STAT and QUIT.
 */
#include "net/pop3_dialogue.h"

#include <cstdint>
#include <limits>

#include "text/integer_text.h"
#include "text/text_util.h"

namespace kesto {

// Lines already handed out stay in buffer_ until a call finds no whole line; only then are they
// erased, so a burst of replies costs one erase.
Pop3LineReader::Result Pop3LineReader::Next(std::string& line) {
  const std::size_t end = buffer_.find('\n', start_);
  if (end == std::string::npos) {
    // An unfinished line is measured too, so a server that never sends LF fails once it passes 64
    // KiB.
    if (buffer_.size() - start_ > kMaxLineLength) return Result::TooLong;
    buffer_.erase(0, start_);  // keep only the unfinished line
    start_ = 0;
    return Result::NeedMore;
  }
  if (end - start_ > kMaxLineLength) return Result::TooLong;
  std::size_t stop = end;
  while (stop > start_ && (buffer_[stop - 1] == '\r' || buffer_[stop - 1] == '\n')) --stop;
  line.assign(buffer_, start_, stop - start_);
  start_ = end + 1;
  return Result::Line;
}

void Pop3LineReader::Clear() {
  buffer_.clear();
  start_ = 0;
}

bool IsPop3Positive(std::string_view reply) {
  // Only the first three characters count, so "+ok" and "+OKAY" are both positive.
  return reply.size() >= 3 && reply[0] == '+' && EqualsNoCase(reply.substr(1, 2), "ok");
}

std::optional<int> ParseStatCount(std::string_view reply) {
  if (reply.size() < 5) return std::nullopt;
  // For "+OK 3 1200" the field is "3 1200", cut at the space to "3"; the fourth character itself
  // is not checked.
  std::string_view field = reply.substr(4);
  field = field.substr(0, field.find(' '));
  // Unsigned, so "-3" is no count.
  std::uint32_t value = 0;
  if (!ParseWhole(field, value) || value > static_cast<std::uint32_t>(std::numeric_limits<int>::max()))
    return std::nullopt;
  return static_cast<int>(value);
}

Pop3Security Pop3SecurityFromText(std::string_view text) {
  // Surrounding blanks are ignored, so " 1 " is StartTls; "3" is Auto.
  const std::string_view value = TrimBlanks(text);
  if (value == "0") return Pop3Security::Plain;
  if (value == "1") return Pop3Security::StartTls;
  if (value == "2") return Pop3Security::Implicit;
  return Pop3Security::Auto;
}

const char* Pop3SecurityName(Pop3Security security) {
  switch (security) {
    case Pop3Security::Plain: return "plain";
    case Pop3Security::StartTls: return "STLS";
    case Pop3Security::Implicit: return "TLS";
    case Pop3Security::Auto: break;
  }
  return "STLS when offered";
}

void Pop3Dialogue::Start(std::string user, std::string pass, Pop3Security security) {
  user_ = std::move(user);
  pass_ = std::move(pass);
  security_ = security;
  stlsOffered_ = false;
  capaLines_ = 0;
  state_ = Pop3State::AwaitGreeting;
}

// Reached from the greeting under Plain or Implicit, after CAPA without STLS or a refused CAPA
// under Auto, and after the STLS handshake.
Pop3Step Pop3Dialogue::Login() {
  Pop3Step step;
  step.kind = Pop3Step::Kind::Send;
  step.command = "user " + user_ + "\r\n";
  state_ = Pop3State::AwaitUserReply;
  return step;
}

Pop3Step Pop3Dialogue::OnTlsEstablished() {
  // Only a +OK to STLS leads to AwaitTls, so a handshake at any other point fails.
  if (state_ != Pop3State::AwaitTls) {
    Pop3Step step;
    step.kind = Pop3Step::Kind::Fail;
    step.failure = "TLS began at an unexpected moment";
    step.failureCause = FailureCause::SecureConnectionFailed;
    return step;
  }
  return Login();
}

Pop3Step Pop3Dialogue::OnCapaLine(std::string_view line) {
  Pop3Step step;
  if (line != ".") {
    // The closing "." is not counted, so the 257th capability line fails the check, with the
    // default cause ServerError.
    if (++capaLines_ > kMaxCapaLines) {
      step.kind = Pop3Step::Kind::Fail;
      step.failure = "The server's capability list does not end";
      return step;
    }
    // A capability is the line's first word; STLS takes no arguments.
    if (EqualsNoCase(TrimBlanks(line.substr(0, line.find(' '))), "STLS")) stlsOffered_ = true;
    return step;  // Wait
  }
  // An offered STLS is used under Auto as well as StartTls.
  if (stlsOffered_) {
    step.kind = Pop3Step::Kind::Send;
    step.command = "stls\r\n";
    state_ = Pop3State::AwaitStlsReply;
    return step;
  }
  if (security_ == Pop3Security::StartTls) {
    step.kind = Pop3Step::Kind::Fail;
    step.failure = "The server does not offer STLS; the password was not sent";
    step.failureCause = FailureCause::SecureConnectionFailed;
    return step;
  }
  return Login();
}

Pop3Step Pop3Dialogue::OnReply(std::string_view reply, bool wantCount) {
  Pop3Step step;
  // Capability lines carry no +OK, so they are handled before the status check.
  if (state_ == Pop3State::AwaitCapaLines) return OnCapaLine(reply);
  if (!IsPop3Positive(reply)) {
    // A server too old for CAPA has no STLS either.
    if (state_ == Pop3State::AwaitCapaReply && security_ == Pop3Security::Auto) return Login();
    step.kind = Pop3Step::Kind::Fail;
    // A refused greeting, STAT or QUIT keeps the default ServerError; with failure left empty the
    // caller reports the reply itself.
    if (state_ == Pop3State::AwaitUserReply || state_ == Pop3State::AwaitPassReply)
      step.failureCause = FailureCause::LoginRefused;
    if (state_ == Pop3State::AwaitCapaReply || state_ == Pop3State::AwaitStlsReply)
      step.failureCause = FailureCause::SecureConnectionFailed;
    if (state_ == Pop3State::AwaitCapaReply)
      step.failure = "The server does not offer STLS; the password was not sent (" + std::string(reply) + ")";
    if (state_ == Pop3State::AwaitStlsReply)
      step.failure = "The server refused STLS; the password was not sent (" + std::string(reply) + ")";
    return step;
  }
  step.kind = Pop3Step::Kind::Send;
  switch (state_) {
    case Pop3State::AwaitGreeting:
      // Plain and Implicit log in at once; under Implicit the dialogue already runs inside TLS.
      if (security_ == Pop3Security::Auto || security_ == Pop3Security::StartTls) {
        step.command = "capa\r\n";
        state_ = Pop3State::AwaitCapaReply;
        break;
      }
      return Login();
    case Pop3State::AwaitCapaReply:
      // A +OK to CAPA only opens the list; the capabilities follow line by line.
      step.kind = Pop3Step::Kind::Wait;
      state_ = Pop3State::AwaitCapaLines;
      break;
    case Pop3State::AwaitCapaLines: break;  // handled above
    case Pop3State::AwaitStlsReply:
      step.kind = Pop3Step::Kind::StartTls;
      state_ = Pop3State::AwaitTls;
      break;
    case Pop3State::AwaitTls:
      // Nothing may come between the STLS reply and the handshake.
      step.kind = Pop3Step::Kind::Fail;
      step.failure = "The server spoke before the TLS handshake";
      step.failureCause = FailureCause::SecureConnectionFailed;
      break;
    case Pop3State::AwaitUserReply:
      step.command = "pass " + pass_ + "\r\n";
      state_ = Pop3State::AwaitPassReply;
      break;
    case Pop3State::AwaitPassReply:
      step.command = "stat\r\n";
      state_ = Pop3State::AwaitStatReply;
      break;
    case Pop3State::AwaitStatReply:
      if (wantCount) {
        step.mailCount = ParseStatCount(reply);
        if (!step.mailCount) {
          // The state stays AwaitStatReply, so the next line is read as a STAT reply again.
          step.kind = Pop3Step::Kind::Wait;
          break;
        }
      }
      step.command = "quit\r\n";
      state_ = Pop3State::AwaitQuitReply;
      break;
    // A negative reply to QUIT fails above instead of finishing.
    case Pop3State::AwaitQuitReply: step.kind = Pop3Step::Kind::Finish; break;
  }
  return step;
}

}  // namespace kesto
