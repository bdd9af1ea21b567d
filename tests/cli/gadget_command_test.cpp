// A command handed to the running gadget: reached, refused, no gadget at all,
// and a gadget that has taken the lock but does not listen yet.
#include "cli/gadget_command.h"

#include <gtest/gtest.h>
#include <QTimer>

#include <sstream>

#include "support/command_peer.h"
#include "support/temp_dir.h"
#include "system/command_server.h"

namespace kesto::cli {
namespace {

using namespace std::chrono_literals;

struct GadgetCommandTest : ::testing::Test {
  test::TempDir dir;
  SingleInstance sender{dir.File("ABEDX_Mutex.lock")};  // this process's view: never taken
  SingleInstance gadget{dir.File("ABEDX_Mutex.lock")};  // the running gadget's hold
  std::vector<std::string> heard;
  std::unique_ptr<CommandServer> server;
  GadgetCommandTiming quick{5s, 300ms, 10ms};
  std::ostringstream err;

  // The gadget starts listening; false when it cannot.
  bool Listen() {
    server = std::make_unique<CommandServer>(sender.CommandSocketPath(), [this](const std::string& command) {
      heard.push_back(command);
      return command != "bogus";
    });
    return server->Listen();
  }
  int Run(const std::string& command) {
    return test::WhileServing([&] { return RunGadgetCommand(sender, command, err, quick); });
  }
};

TEST_F(GadgetCommandTest, TheRunningGadgetGetsTheCommand) {
  ASSERT_TRUE(gadget.Acquire());
  ASSERT_TRUE(Listen()) << server->Error();
  EXPECT_EQ(Run("toggle"), 0);
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(heard, std::vector<std::string>{"toggle"});
}

TEST_F(GadgetCommandTest, ACommandTheGadgetRefusesEndsWithItsAnswer) {
  ASSERT_TRUE(gadget.Acquire());
  ASSERT_TRUE(Listen()) << server->Error();
  EXPECT_EQ(Run("bogus"), 1);
  EXPECT_EQ(err.str(), "kestomon: the gadget did not take --bogus: error: unknown command 'bogus'\n");
}

TEST_F(GadgetCommandTest, NoGadgetIsSaidInPlainWords) {
  struct Row {
    const char* name;
    bool staleSocket;
  } const rows[] = {{"nothing there", false}, {"a socket a killed gadget left", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.staleSocket) {
      ASSERT_TRUE(test::LeaveStaleSocket(sender.CommandSocketPath()));
    }
    err.str("");
    EXPECT_EQ(Run("toggle"), 1);
    EXPECT_EQ(err.str(), "kestomon: no gadget is running\n");
    EXPECT_TRUE(heard.empty());
  }
}

TEST_F(GadgetCommandTest, AGadgetThatHasJustStartedIsWaitedForBriefly) {
  ASSERT_TRUE(gadget.Acquire());
  // It listens only after the sender has found the socket missing (the pause
  // between tries is 10 ms, the wait 10 s).
  quick.startUp = 10s;
  QTimer::singleShot(300, [this] { ASSERT_TRUE(Listen()) << server->Error(); });
  EXPECT_EQ(Run("show"), 0) << err.str();
  EXPECT_EQ(heard, std::vector<std::string>{"show"});
}

TEST_F(GadgetCommandTest, AGadgetThatNeverListensIsGivenUpOn) {
  ASSERT_TRUE(gadget.Acquire());
  EXPECT_EQ(Run("toggle"), 1);
  EXPECT_EQ(err.str(),
            "kestomon: a gadget is running but does not listen for commands at " + sender.CommandSocketPath() + "\n");
}

TEST_F(GadgetCommandTest, ASecondStartShowsTheGadgetOrTakesItsPlace) {
  ASSERT_TRUE(gadget.Acquire());
  ASSERT_TRUE(Listen()) << server->Error();
  EXPECT_EQ(test::WhileServing([&] { return ShowRunningGadget(sender, err, quick); }), std::optional<int>(0));
  EXPECT_EQ(heard, std::vector<std::string>{"show"});
  EXPECT_FALSE(sender.Held());

  server.reset();  // the gadget has ended meanwhile
  gadget.Release();
  EXPECT_EQ(test::WhileServing([&] { return ShowRunningGadget(sender, err, quick); }), std::nullopt);
  EXPECT_TRUE(sender.Held()) << "this start is the gadget now";
  EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace kesto::cli
