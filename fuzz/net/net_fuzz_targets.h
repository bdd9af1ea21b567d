#pragma once
// What the network fuzzers exercise, shared with the unit test that replays
// their corpora: the SNTP reply checks and the POP3 dialogue fed with
// arbitrary server bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "net/pop3_dialogue.h"
#include "net/sntp_packet.h"

namespace kesto::fuzz {

// The first 8 bytes are the request's T1, the rest the reply.
inline void SntpReply(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return;
  const NtpTimestamp t1 = NtpAt(data);
  const auto times = CheckSntpReply(data + 8, size - 8, t1);
  if (!times) return;
  const double error = SntpClockError(t1, times->receive, times->transmit, t1);
  if (!(error > -4.3e9 && error < 4.3e9)) std::abort();  // finite and within one era
}

// The first byte picks how the rest is cut into reads; every line the reader
// hands out goes through the dialogue as a reply would.
inline void Pop3Replies(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  const std::size_t cut = 1 + data[0] % 64;
  Pop3LineReader reader;
  Pop3Dialogue dialogue;
  dialogue.Start("user", "pass");
  std::string line;
  for (std::size_t at = 1; at < size; at += cut) {
    const std::size_t length = at + cut <= size ? cut : size - at;
    reader.Append(reinterpret_cast<const char*>(data + at), length);
    for (;;) {
      const Pop3LineReader::Result result = reader.Next(line);
      if (result == Pop3LineReader::Result::TooLong) return;
      if (result == Pop3LineReader::Result::NeedMore) break;
      if (line.size() > Pop3LineReader::kMaxLineLength) std::abort();
      const Pop3Step step = dialogue.OnReply(line, true);
      if (step.kind == Pop3Step::Kind::Fail || step.kind == Pop3Step::Kind::Finish) return;
      if (step.mailCount && *step.mailCount < 0) std::abort();
    }
  }
}

}  // namespace kesto::fuzz
