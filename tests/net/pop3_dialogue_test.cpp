// The POP3 dialogue without sockets: line framing, the reply rules and the
// command sequence.
#include "net/pop3_dialogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesto {
namespace {

// Collects every complete line the reader holds now. The loop stops at the first result that is
// not Line, so a partial line stays buffered for the next Append.
std::vector<std::string> Lines(Pop3LineReader& reader) {
  std::vector<std::string> lines;
  std::string line;
  while (reader.Next(line) == Pop3LineReader::Result::Line) lines.push_back(line);
  return lines;
}

// Each case appends its reads one by one, so the lines must come out the same however the text is
// split. A CR that ends a read is not yet a line end, "\r\r\n" leaves no CR behind, and an
// embedded NUL is kept in the line.
TEST(Pop3LineReader, FramesRepliesWhateverTheReadsLookLike) {
  struct Case {
    const char* name;
    std::vector<std::string> reads;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"one reply", {"+OK ready\r\n"}, {"+OK ready"}},
      {"split over two reads", {"+OK re", "ady\r\n"}, {"+OK ready"}},
      {"split between CR and LF", {"+OK\r", "\n"}, {"+OK"}},
      {"two replies in one read", {"+OK a\r\n+OK b\r\n"}, {"+OK a", "+OK b"}},
      {"bare LF and stray CRs", {"+OK a\n+OK b\r\r\n"}, {"+OK a", "+OK b"}},
      {"no line end yet", {"+OK waiting"}, {}},
      {"NUL bytes are kept", {std::string("+OK \0x\r\n", 8)}, {std::string("+OK \0x", 6)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pop3LineReader reader;
    std::vector<std::string> lines;
    for (const std::string& read : c.reads) {
      reader.Append(read.data(), read.size());
      for (std::string& line : Lines(reader)) lines.push_back(std::move(line));
    }
    EXPECT_EQ(lines, c.lines);
  }
}

TEST(Pop3LineReader, AnOverlongLineIsRefused) {
  Pop3LineReader reader;
  std::string line;
  const std::string chunk(4096, 'x');
  Pop3LineReader::Result result = Pop3LineReader::Result::NeedMore;
  // Seventeen chunks make 69632 bytes with no line end. The loop stops once the result leaves
  // NeedMore, so the reader must refuse the line within those bytes instead of buffering without
  // bound.
  for (int i = 0; i < 17 && result == Pop3LineReader::Result::NeedMore; ++i) {
    reader.Append(chunk.data(), chunk.size());
    result = reader.Next(line);
  }
  EXPECT_EQ(result, Pop3LineReader::Result::TooLong);

  Pop3LineReader whole;  // also when its line end came with it
  // A line one character over the limit is still refused when its CRLF arrives in the same Append.
  const std::string longLine = std::string(Pop3LineReader::kMaxLineLength + 1, 'y') + "\r\n";
  whole.Append(longLine.data(), longLine.size());
  EXPECT_EQ(whole.Next(line), Pop3LineReader::Result::TooLong);

  Pop3LineReader limit;  // exactly at the limit is still a line
  // "+OK" plus kMaxLineLength - 3 letters is exactly kMaxLineLength characters before the LF, so
  // the terminator does not count toward the limit.
  const std::string atLimit = "+OK" + std::string(Pop3LineReader::kMaxLineLength - 3, 'z') + "\n";
  limit.Append(atLimit.data(), atLimit.size());
  EXPECT_EQ(limit.Next(line), Pop3LineReader::Result::Line);
}

// Only the first three characters decide, and they are matched to "+OK" in any letter case. Text
// after them is ignored, so "+OKAY" passes.
TEST(Pop3Replies, PositiveInAnyLetterCase) {
  for (const char* yes : {"+OK", "+ok", "+Ok", "+oK ready", "+OKAY"}) EXPECT_TRUE(IsPop3Positive(yes)) << yes;
  for (const char* no : {"-ERR", "+O", "", " +OK", "OK", "+0K"}) EXPECT_FALSE(IsPop3Positive(no)) << no;
}

// The count must begin at index 4, right after "+OK ". A second blank, a letter, a minus sign or a
// value beyond int fails, and the second number is optional.
TEST(Pop3Replies, StatCountStartsAtTheFifthCharacter) {
  struct Case {
    const char* reply;
    std::optional<int> count;
  };
  const Case cases[] = {
      {"+OK 12 34567", 12},
      {"+OK 0 0", 0},
      {"+OK 7", 7},
      {"+ok 3 465", 3},
      {"+OK", std::nullopt},
      {"+OK ", std::nullopt},
      {"+OK  3 4", std::nullopt},
      {"+OK x 1", std::nullopt},
      {"+OK -3 0", std::nullopt},
      {"+OK 99999999999 1", std::nullopt},
      {"+OK 2147483647", 2147483647},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseStatCount(c.reply), c.count) << c.reply;
}

// Each positive reply yields the next command: the greeting gets user, user gets pass, the login
// gets stat, and the stat reply gets quit with the parsed mailCount. The reply to quit gives
// Finish.
TEST(Pop3Dialogue, SendsTheLowerCaseCommandsInOrder) {
  Pop3Dialogue dialogue;
  dialogue.Start("alice", "secret");
  std::vector<std::string> sent;
  for (const char* reply : {"+OK ready", "+OK", "+OK Logged in.", "+OK 3 465"}) {
    const Pop3Step step = dialogue.OnReply(reply, true);
    ASSERT_EQ(step.kind, Pop3Step::Kind::Send) << reply;
    sent.push_back(step.command);
    if (std::string(reply) == "+OK 3 465") {
      EXPECT_EQ(step.mailCount, 3);
    }
  }
  EXPECT_EQ(sent, (std::vector<std::string>{"user alice\r\n", "pass secret\r\n", "stat\r\n", "quit\r\n"}));
  EXPECT_EQ(dialogue.OnReply("+OK bye", true).kind, Pop3Step::Kind::Finish);
}

TEST(Pop3Dialogue, ErrorRepliesAndUnreadableCounts) {
  Pop3Dialogue dialogue;
  dialogue.Start("u", "p");
  dialogue.OnReply("+OK", true);
  dialogue.OnReply("+OK", true);
  EXPECT_EQ(dialogue.OnReply("-ERR [AUTH] Authentication failed.", true).kind, Pop3Step::Kind::Fail);

  // Start runs again on an object left in a failed state, so it must reset the dialogue.
  dialogue.Start("u", "p");
  for (int i = 0; i < 3; ++i) dialogue.OnReply("+OK", true);
  EXPECT_EQ(dialogue.OnReply("+OK many", true).kind, Pop3Step::Kind::Wait);  // no count: no quit either
  EXPECT_EQ(dialogue.State(), Pop3State::AwaitStatReply);
  const Pop3Step unwanted = dialogue.OnReply("+OK many", false);  // nobody asks for the count
  EXPECT_EQ(unwanted.command, "quit\r\n");
}

// STLS counts only as a line's whole capability name, in any case and with trailing blanks
// ignored. In StartTls mode a list without it fails rather than carrying on unencrypted.
TEST(Pop3Dialogue, StlsIsFoundInTheCapabilityListOnly) {
  struct Case {
    const char* name;
    std::vector<std::string> capa;  // after "+OK", before "."
    bool stls;
  };
  const Case cases[] = {
      {"upper case", {"TOP", "STLS", "USER"}, true},
      {"lower case, trailing blanks", {"stls  "}, true},
      {"a longer word", {"XSTLS", "STLSX"}, false},
      {"an argument of another capability", {"SASL STLS"}, false},
      {"empty list", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pop3Dialogue dialogue;
    dialogue.Start("u", "p", Pop3Security::StartTls);
    EXPECT_EQ(dialogue.OnReply("+OK ready", true).command, "capa\r\n");
    EXPECT_EQ(dialogue.OnReply("+OK", true).kind, Pop3Step::Kind::Wait);
    for (const std::string& line : c.capa) EXPECT_EQ(dialogue.OnReply(line, true).kind, Pop3Step::Kind::Wait);
    const Pop3Step end = dialogue.OnReply(".", true);
    EXPECT_EQ(end.kind, c.stls ? Pop3Step::Kind::Send : Pop3Step::Kind::Fail);
    if (c.stls) {
      EXPECT_EQ(end.command, "stls\r\n");
      EXPECT_EQ(dialogue.OnReply("+OK Begin TLS negotiation now.", true).kind, Pop3Step::Kind::StartTls);
      EXPECT_EQ(dialogue.OnTlsEstablished().command, "user u\r\n");
    }
  }
}

TEST(Pop3Dialogue, ACapabilityListWithoutEndFails) {
  Pop3Dialogue dialogue;
  dialogue.Start("u", "p", Pop3Security::Auto);
  dialogue.OnReply("+OK ready", true);
  dialogue.OnReply("+OK", true);
  Pop3Step step;
  // The bound runs one line past kMaxCapaLines and stops at the first step that is not Wait, so
  // the list must be refused by then.
  for (int i = 0; i <= Pop3Dialogue::kMaxCapaLines && step.kind == Pop3Step::Kind::Wait; ++i)
    step = dialogue.OnReply("X-CAP", true);
  EXPECT_EQ(step.kind, Pop3Step::Kind::Fail);
  EXPECT_EQ(step.failure, "The server's capability list does not end");
}

}  // namespace
}  // namespace kesto
