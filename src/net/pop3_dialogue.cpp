#include "net/pop3_dialogue.h"

#include <cstdint>
#include <limits>

#include "text/integer_text.h"
#include "text/text_util.h"

namespace kesto {

Pop3LineReader::Result Pop3LineReader::Next(std::string& line) {
  const std::size_t end = buffer_.find('\n', start_);
  if (end == std::string::npos) {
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
  return reply.size() >= 3 && reply[0] == '+' && EqualsNoCase(reply.substr(1, 2), "ok");
}

std::optional<int> ParseStatCount(std::string_view reply) {
  if (reply.size() < 5) return std::nullopt;
  std::string_view field = reply.substr(4);
  field = field.substr(0, field.find(' '));
  // Unsigned, so "-3" is no count.
  std::uint32_t value = 0;
  if (!ParseWhole(field, value) || value > static_cast<std::uint32_t>(std::numeric_limits<int>::max()))
    return std::nullopt;
  return static_cast<int>(value);
}

void Pop3Dialogue::Start(std::string user, std::string pass) {
  user_ = std::move(user);
  pass_ = std::move(pass);
  state_ = Pop3State::AwaitGreeting;
}

Pop3Step Pop3Dialogue::OnReply(std::string_view reply, bool wantCount) {
  Pop3Step step;
  if (!IsPop3Positive(reply)) {
    step.kind = Pop3Step::Kind::Fail;
    return step;
  }
  step.kind = Pop3Step::Kind::Send;
  switch (state_) {
    case Pop3State::AwaitGreeting:
      step.command = "user " + user_ + "\r\n";
      state_ = Pop3State::AwaitUserReply;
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
          step.kind = Pop3Step::Kind::Wait;
          break;
        }
      }
      step.command = "quit\r\n";
      state_ = Pop3State::AwaitQuitReply;
      break;
    case Pop3State::AwaitQuitReply: step.kind = Pop3Step::Kind::Finish; break;
  }
  return step;
}

}  // namespace kesto
