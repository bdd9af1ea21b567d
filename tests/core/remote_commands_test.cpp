// Commands from other processes, through a real socket in the test's folder:
// each reaches the handler the gadget has for it, after its sender has been
// answered.
#include <filesystem>
#include <future>

#include "cli/command_line.h"
#include "main_form_fixture.h"
#include "settings/profile_file.h"
#include "support/command_peer.h"
#include "system/command_server.h"

namespace kesto {
namespace {

constexpr const char* kTcpList = "TCP/IP Connections";
constexpr const char* kSettings = "Settings";

struct RemoteCommands : test::MainFormFixture {
  RemoteCommands() { commandSocket = dir.File("commands.socket"); }

  // Sends `command` as "kestomon --COMMAND" would and lets the queued work run.
  std::string Send(const std::string& command) {
    const CommandResult result = test::Ask(commandSocket, command);
    QCoreApplication::processEvents();
    return result.outcome == CommandOutcome::Answered ? result.reply : "failed: " + result.error;
  }
};

TEST_F(RemoteCommands, EachCommandReachesItsHandler) {
  struct Row {
    const char* command;
    bool visibleBefore;
    bool visibleAfter;
    std::function<void(RemoteCommands&)> check;  // what else the command did
  } const rows[] = {
      {"toggle", true, false, nullptr},
      {"toggle", false, true, nullptr},
      {"show", false, true, [](RemoteCommands& t) { EXPECT_EQ(t.Count("raise"), 1); }},
      {"show", true, true,
       [](RemoteCommands& t) { EXPECT_EQ(t.Count("raise"), 1) << "a shown window comes to the front"; }},
      {"hide", true, false, nullptr},
      {"hide", false, false, nullptr},
      {"optimise", true, true,
       [](RemoteCommands& t) {
         EXPECT_EQ(t.defrags, 1);
         EXPECT_EQ(t.lastDefragMB, 77) << "the optimise hot key's amount";
       }},
      {"tcp-list", true, true, [](RemoteCommands& t) { EXPECT_EQ(t.Opened(kTcpList), 1); }},
      {"set-time", true, true, [](RemoteCommands& t) { EXPECT_EQ(t.silentTimeServer.Received(), 1); }},
      {"settings", true, true, [](RemoteCommands& t) { EXPECT_EQ(t.Opened(kSettings), 1); }},
      {"quit", true, true, [](RemoteCommands& t) { EXPECT_EQ(t.terminated, 1); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.command) + (row.visibleBefore ? " on a shown window" : " on a hidden window"));
    Settings("DefragValue=77\n");
    Start();
    UseSilentTimeServer();
    form->setVisible(row.visibleBefore);
    EXPECT_EQ(Send(row.command), "ok");
    EXPECT_EQ(form->isVisible(), row.visibleAfter);
    if (row.check) {
      row.check(*this);
    } else {
      EXPECT_EQ(defrags + terminated + static_cast<int>(dialogs.size()), 0) << "nothing but the window changed";
    }
    Stop();
    desktop->clear();
    dialogs.clear();
    terminated = 0;
  }
}

TEST_F(RemoteCommands, EveryOptionOfTheCommandLineIsKnownAndNothingElse) {
  Start();
  form->RunDefrag = [](std::int64_t) {};
  onDialog = [](QDialog&) {};
  for (const char* command : cli::kGadgetCommands) {
    if (std::string(command) == "set-time") UseSilentTimeServer();
    EXPECT_EQ(Send(command), "ok") << command;
  }
  const int dialogsBefore = static_cast<int>(dialogs.size());
  EXPECT_EQ(Send("Toggle"), "error: unknown command 'Toggle'");
  EXPECT_EQ(Send("exit"), "error: unknown command 'exit'") << "a skin's word is not a command here";
  EXPECT_EQ(static_cast<int>(dialogs.size()), dialogsBefore);
}

// A dialog a command opens runs its own event loop: the sender has its answer
// before, not when the dialog closes; and a second "settings" meanwhile opens
// no second settings dialog.
TEST_F(RemoteCommands, ADialogOpensAfterTheAnswerAndOnlyOnce) {
  Start();
  const auto sendSettings = [this] {
    return std::async(std::launch::async,
                      [this] { return SendCommand(commandSocket, "settings", std::chrono::seconds(5)); });
  };
  const auto serveUntil = [](const std::future<CommandResult>& answer) {
    while (answer.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) QTest::qWait(2);
  };
  std::future<CommandResult> first, second;
  onDialog = [&](QDialog&) {
    // Had the dialog opened before the answer went out, none would come now.
    EXPECT_EQ(first.wait_for(std::chrono::seconds(5)), std::future_status::ready) << "the sender waits for the dialog";
    second = sendSettings();
    serveUntil(second);  // the dialog's own loop serves the socket, as exec() would
    QCoreApplication::processEvents();
  };
  first = sendSettings();
  serveUntil(first);
  QCoreApplication::processEvents();
  EXPECT_EQ(Opened(kSettings), 1);
  EXPECT_EQ(first.get().reply, "ok");
  ASSERT_TRUE(second.valid());
  EXPECT_EQ(second.get().reply, "ok") << "the second command was answered while the dialog was open";
}

TEST_F(RemoteCommands, QuitEndsLikeTheMenuWithTheSettingsSaved) {
  Settings("FormX=10\nFormY=20\n");
  Start();
  form->move(321, 123);
  EXPECT_EQ(Send("quit"), "ok");
  EXPECT_EQ(terminated, 1);
  Stop();  // what the end of the message loop does
  const ProfileFile file(SettingsPath());
  EXPECT_EQ(file.ReadString("Kestomon", "FormX", ""), "321");
  EXPECT_EQ(file.ReadString("Kestomon", "FormY", ""), "123");
  EXPECT_FALSE(std::filesystem::exists(commandSocket)) << "the socket file outlived the gadget";
}

TEST_F(RemoteCommands, NoSocketOrOneThatCannotBeMadeCostsOnlyTheCommands) {
  struct Row {
    const char* name;
    std::string socket;
  } const rows[] = {
      {"none asked for", ""},
      {"a path too long", dir.File(std::string(120, 's'))},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    commandSocket = row.socket;
    Start();
    EXPECT_EQ(form->Commands(), nullptr);
    EXPECT_FALSE(form->StartupFailed());
    EXPECT_TRUE(boxes.shown.empty()) << "no message box for it";
    Stop();
  }
}

}  // namespace
}  // namespace kesto
