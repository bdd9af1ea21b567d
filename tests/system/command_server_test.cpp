// The gadget's command socket with a real server and the real client in a
// temp folder: what each line is answered, and the peers that misbehave.
#include "system/command_server.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/command_peer.h"
#include "support/temp_dir.h"
#include "system/command_client.h"

namespace kesto {
namespace {

using namespace std::chrono_literals;
using test::Ask;
using test::RawPeer;

// The server listens on a socket inside the test's own temp folder. The handler records every
// command it is given and accepts only "toggle" and "quit", which is what turns a line into "ok".
struct CommandServerTest : ::testing::Test {
  test::TempDir dir;
  std::string path = dir.File("commands.socket");
  std::vector<std::string> heard;  // every line the handler was asked about
  std::unique_ptr<CommandServer> server;

  // The server is kept even when Listen fails, so that a test can read its Error().
  bool StartServer(CommandServer::Limits limits = {}) {
    server = std::make_unique<CommandServer>(
        path,
        [this](const std::string& command) {
          heard.push_back(command);
          return command == "toggle" || command == "quit";
        },
        limits);
    return server->Listen();
  }
};

TEST_F(CommandServerTest, EachLineIsAnsweredAndOnlyKnownCommandsAreOk) {
  ASSERT_TRUE(StartServer()) << server->Error();
  // Each row is one fresh connection: the bytes sent before half-closing, the whole reply, and the
  // commands the handler saw. The rows mark the limits: 63 characters reach the handler and 64 are
  // refused before it. An empty line never reaches the handler. Control bytes reach it raw but
  // come back as '?'.
  struct Row {
    const char* name;
    std::string sent;  // as the raw peer sends it
    std::string reply;
    std::vector<std::string> heard;
  } const rows[] = {
      {"a known command", "toggle\n", "ok\n", {"toggle"}},
      {"a line end of CR LF", "quit\r\n", "ok\n", {"quit"}},
      {"the last line without its end", "toggle", "ok\n", {"toggle"}},
      {"only the first line counts", "quit\ntoggle\n", "ok\n", {"quit"}},
      {"an unknown command", "format-disk\n", "error: unknown command 'format-disk'\n", {"format-disk"}},
      {"control bytes are not echoed", "\x1b[2J\n", "error: unknown command '?[2J'\n", {"\x1b[2J"}},
      {"an empty line", "\n", "error: no command given\n", {}},
      {"the longest line taken",
       std::string(63, 'x') + "\n",
       "error: unknown command '" + std::string(63, 'x') + "'\n",
       {std::string(63, 'x')}},
      {"a line too long", std::string(64, 'x') + "\n", "error: the command is too long\n", {}},
      {"a flood without a line end", std::string(100000, 't'), "error: the command is too long\n", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    heard.clear();
    RawPeer peer(path);
    ASSERT_TRUE(peer.Connected());
    peer.Send(row.sent);
    // Half-closing tells the server that nothing more is coming, which is how the row without a
    // line end still gets its answer.
    peer.StopSending();
    bool closed = false;
    EXPECT_EQ(peer.ReadToEnd(&closed), row.reply);
    EXPECT_TRUE(closed) << "the connection is closed after the answer";
    EXPECT_EQ(heard, row.heard);
  }
  // After all rows the server holds no connection, so each one was closed on its side too.
  EXPECT_EQ(server->OpenConnections(), 0);
}

TEST_F(CommandServerTest, TheClientGetsTheAnswerLine) {
  ASSERT_TRUE(StartServer()) << server->Error();
  CommandResult result = Ask(path, "toggle");
  EXPECT_EQ(result.outcome, CommandOutcome::Answered) << result.error;
  EXPECT_EQ(result.reply, "ok");
  result = Ask(path, "bogus");
  EXPECT_EQ(result.outcome, CommandOutcome::Answered) << result.error;
  EXPECT_EQ(result.reply, "error: unknown command 'bogus'");
  EXPECT_EQ(heard, (std::vector<std::string>{"toggle", "bogus"}));
}

TEST_F(CommandServerTest, APeerThatSaysNothingBlocksNobodyAndIsDroppedInTime) {
  // At most eight connections, and 200 ms for a peer to send its line.
  ASSERT_TRUE(StartServer({8, 200ms})) << server->Error();
  RawPeer silent(path);
  ASSERT_TRUE(silent.Connected());
  // The silent peer is still connected while this Ask succeeds, so one idle peer does not hold up
  // the others.
  const CommandResult result = Ask(path, "toggle");
  EXPECT_EQ(result.reply, "ok") << result.error;
  bool closed = false;
  EXPECT_EQ(silent.ReadToEnd(&closed), "") << "dropped without an answer";
  EXPECT_TRUE(closed) << "the silent peer is still connected";
  EXPECT_EQ(server->OpenConnections(), 0);
}

TEST_F(CommandServerTest, APeerThatDripsBytesIsDroppedAsSurely) {
  ASSERT_TRUE(StartServer({8, 300ms})) << server->Error();
  RawPeer slow(path);
  bool closed = false;
  // Each round sends one more byte, so the peer is never silent for long. Being closed anyway
  // shows that the time for a whole line is limited, not only the gaps between bytes.
  for (int i = 0; i < 200 && !closed; ++i) {
    slow.Send("t");  // never a whole command, never the line end
    slow.ReadToEnd(&closed, 20);
  }
  EXPECT_TRUE(closed);
  EXPECT_TRUE(heard.empty());
}

TEST_F(CommandServerTest, PeersBeyondTheLimitAreTurnedAwayUntilOthersLeave) {
  ASSERT_TRUE(StartServer({2, 60s})) << server->Error();
  RawPeer first(path), second(path);
  // Waits until the server has taken both peers, since a connect alone does not mean they were
  // accepted. Only then is the third peer sure to meet the limit of two.
  ASSERT_TRUE(QTest::qWaitFor([&] { return server->OpenConnections() == 2; }, 10000));
  CommandResult result = Ask(path, "toggle");
  EXPECT_EQ(result.reply, "error: busy, try again") << result.error;
  EXPECT_TRUE(heard.empty());
  // Closing one peer frees a place, so the next Ask is served.
  first.Close();
  EXPECT_TRUE(QTest::qWaitFor([&] { return server->OpenConnections() == 1; }, 10000));
  result = Ask(path, "toggle");
  EXPECT_EQ(result.reply, "ok") << result.error;
}

TEST_F(CommandServerTest, TheSocketIsPrivateAndRemovedWithTheServer) {
  ASSERT_TRUE(StartServer()) << server->Error();
  struct stat st {};
  ASSERT_EQ(::lstat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  // Only the owner may read and write the socket.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  server.reset();
  // symlink_status makes even a dangling link count as existing.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path)));
  const CommandResult result = SendCommand(path, "toggle", 1s);
  EXPECT_EQ(result.outcome, CommandOutcome::NotListening);
}

TEST_F(CommandServerTest, ASocketLeftByAKilledServerIsReplaced) {
  // A socket file with no listener behind it, as a killed server leaves.
  ASSERT_TRUE(test::LeaveStaleSocket(path));
  EXPECT_EQ(SendCommand(path, "toggle", 1s).outcome, CommandOutcome::NotListening) << "nobody listens there";
  ASSERT_TRUE(StartServer()) << server->Error();
  EXPECT_EQ(Ask(path, "toggle").reply, "ok");
}

TEST_F(CommandServerTest, AnythingElseInTheSocketsPlaceIsLeftAlone) {
  struct Row {
    const char* name;
    std::function<void()> plant;
  } const rows[] = {
      {"a file", [&] { dir.Write("commands.socket", "mine"); }},
      {"a link", [&] { std::filesystem::create_symlink(dir.File("elsewhere"), path); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row starts from an empty place; remove does nothing when the path is absent.
    std::filesystem::remove(path);
    row.plant();
    EXPECT_FALSE(StartServer());
    EXPECT_EQ(server->Error(), "cannot make the command socket " + path + ": something else is in its place");
    server.reset();  // removes nothing that is not its own
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path)));
  }
  // The link's target was never created, so the server did not follow the link to make its socket
  // there.
  EXPECT_FALSE(std::filesystem::exists(dir.File("elsewhere")));
}

TEST_F(CommandServerTest, APathTooLongForASocketIsAnErrorOnBothSides) {
  // A path of more than 120 characters under the temp folder exceeds the 108 bytes that sun_path
  // holds on Linux.
  path = dir.File(std::string(120, 'n'));
  EXPECT_FALSE(StartServer());
  EXPECT_NE(server->Error().find("the command socket's path is too long"), std::string::npos) << server->Error();
  const CommandResult result = SendCommand(path, "toggle", 1s);
  EXPECT_EQ(result.outcome, CommandOutcome::Failed);
  EXPECT_NE(result.error.find("too long"), std::string::npos) << result.error;
}

TEST(CommandClient, NoServerIsNotListeningAndASilentOneFailsInTime) {
  test::TempDir dir;
  CommandResult result = SendCommand(dir.File("none.socket"), "toggle", 1s);
  EXPECT_EQ(result.outcome, CommandOutcome::NotListening);
  // A listener that never accepts: the client gives up at its time-limit.
  const std::string path = dir.File("mute.socket");
  // A socket that listens but never accepts. The connect waits in its backlog and succeeds, yet
  // nothing ever answers.
  const int mute = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(mute, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(mute, 1), 0);
  result = SendCommand(path, "toggle", 200ms);
  EXPECT_EQ(result.outcome, CommandOutcome::Failed);
  // The time-limit is quoted in seconds, so 200 ms reads as 0.2 s.
  EXPECT_EQ(result.error, "the gadget did not answer within 0.2 s");
  ::close(mute);
}

}  // namespace
}  // namespace kesto
