// The main window's answers to the time query and the mail check.
#include <QTest>

#include "main_form_fixture.h"
#include "net/loopback_server.h"
#include "settings/profile_file.h"
#include "support/ui_language_pin.h"

namespace kesto {
namespace {

using TimeCommand = test::MainFormFixture;

// One second as a fraction of a day: clock values here are in days, so the 90 s offset below is
// added as 90*kSecond.
constexpr double kSecond = 1.0 / 86400.0;
// The text expected whenever setting the clock is refused for lack of permission.
constexpr const char* kNotPermitted =
    "The clock was not set: Operation not permitted. Setting the clock needs the administrator's permission; "
    "turn on the system's network time instead, or ask the administrator.";

TEST_F(TimeCommand, AsksThenSetsTheClockAtTheMomentOfTheAnswer) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  Start();
  // Queues the answer the fake message box will give to the question.
  boxes.nextAnswers = {MsgAnswer::Ok};
  // The question is expected to show the server at 12:01:30 against a local 12:00:00, so the fake
  // local clock reads 12:00.
  form->SntpCliGetNtp(90.0);  // the local clock is 90 s behind
  // Two boxes are expected: the question and the confirmation.
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].caption, "時刻修正");
  EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::OkCancel);
  const std::string& question = boxes.shown[0].text;
  EXPECT_EQ(question.rfind("サーバー時間: ", 0), 0u) << question;
  EXPECT_NE(question.find("12:01:30\r\nローカル時間: "), std::string::npos) << question;
  EXPECT_NE(question.find("12:00:00\r\n時刻のずれ: ローカル時間が 90.000 秒遅れています\r\n\r\n修正しますか？"),
            std::string::npos)
      << question;
  ASSERT_EQ(clockSets.size(), 1u);
  // The clock is set to the server's UTC time: local minus the UTC offset plus the 90 s
  // difference.
  EXPECT_NEAR(clockSets[0], clocks->local - clocks->utcOffset + 90 * kSecond, 1e-9);
  EXPECT_EQ(boxes.shown[1].text, "正常に修正しました");
  EXPECT_EQ(boxes.shown[1].caption, "確認");
}

TEST_F(TimeCommand, CancelChangesNothing) {
  Start();
  boxes.nextAnswers = {MsgAnswer::Cancel};
  form->SntpCliGetNtp(-3.0);
  // Cancel leaves only the question box and no clock set.
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(clockSets.empty());
}

TEST_F(TimeCommand, RefusedClockIsReportedNotCelebrated) {
  Start();
  // The fake clock setter fails with this reason.
  clockRefusal = "Operation not permitted";
  boxes.nextAnswers = {MsgAnswer::Ok};
  form->SntpCliGetNtp(2.0);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].text, kNotPermitted);
  EXPECT_EQ(boxes.shown[1].caption, "Error");

  // Any other refusal says so without sending the user to the administrator.
  clockNotPermitted = false;
  clockRefusal = "Invalid argument";
  boxes.nextAnswers = {MsgAnswer::Ok};
  form->SntpCliGetNtp(2.0);
  ASSERT_EQ(boxes.shown.size(), 4u);
  EXPECT_EQ(boxes.shown[3].text,
            "The clock was not set: Invalid argument. Try again; if it keeps failing, set the clock in the system "
            "settings.");
}

TEST_F(TimeCommand, AutomaticModeSetsTheServerTimeSilently) {
  Settings("AutoSetTime=1\n");
  Start();
  form->SntpCliGetNtp(5.0);
  // In automatic mode a successful set shows nothing, while a refusal is still shown.
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(clockSets.size(), 1u);
  clockRefusal = "Operation not permitted";
  form->SntpCliGetNtp(5.0);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, kNotPermitted);
}

// A clock the system's time service keeps is not set by hand: the user is
// shown how far it is from the server, and the automatic mode leaves it be.
TEST_F(TimeCommand, ClockKeptByTheSystemIsShownNotSet) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  struct Case {
    const char* name;
    ClockSyncState sync;
  } cases[] = {{"time service on", {true, false}}, {"kernel synchronised", {false, true}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool automatic : {false, true}) {
      // Stopping first lets each Start read its own AutoSetTime setting.
      Stop();
      Settings(automatic ? "AutoSetTime=1\n" : "AutoSetTime=0\n");
      Start();
      clockSync = c.sync;
      boxes.shown.clear();
      boxes.nextAnswers = {MsgAnswer::Ok};
      // An offset of -1.5 s means the local clock is ahead, which the message shows as 1.500
      // seconds ahead.
      form->SntpCliGetNtp(-1.5);
      EXPECT_TRUE(clockSets.empty());
      if (automatic) {
        EXPECT_TRUE(boxes.shown.empty());
        continue;
      }
      ASSERT_EQ(boxes.shown.size(), 1u);
      // Only an OK button is offered: the message reports the difference and asks nothing.
      EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::Ok);
      EXPECT_EQ(boxes.shown[0].text.rfind("時刻はシステムが自動で合わせています\r\n\r\nサーバー時間: ", 0), 0u)
          << boxes.shown[0].text;
      EXPECT_NE(boxes.shown[0].text.find("\r\n時刻のずれ: ローカル時間が 1.500 秒進んでいます"), std::string::npos)
          << boxes.shown[0].text;
    }
  }
}

// The server is written as on the command line; a text that names none is
// said to be wrong instead of being looked up as a host name.
TEST_F(TimeCommand, ServerTextThatIsNoAddressIsNamed) {
  Start();
  // An empty text, port 0, an unclosed bracket and a port that is not a number are all expected to
  // be rejected before any lookup.
  for (const char* server : {"", "host:0", "[::1", "host:port"}) {
    SCOPED_TRACE(server);
    boxes.shown.clear();
    form->State.SNTPServer = server;
    form->Menu().NTime->trigger();
    // No query started, so the menu entry stays enabled.
    EXPECT_TRUE(form->Menu().NTime->isEnabled());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              std::string("The time server \"") + server +
                  "\" is not a server address. Write it as HOST or HOST:PORT in Settings → Clock.");
  }
}

// 02:30 comes twice in Berlin on 2024-10-27, once in summer time (00:30 UTC)
// and once in winter time (01:30 UTC): only UTC tells them apart.
TEST_F(TimeCommand, TheClockIsSetFromUtcEvenInTheRepeatedHour) {
  struct Case {
    const char* name;
    bool automatic;
  } cases[] = {{"asked", false}, {"automatic", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clockSets.clear();
    Stop();
    Settings(c.automatic ? "AutoSetTime=1\n" : "AutoSetTime=0\n");
    Start();
    // The local wall clock stays at 02:30 while the UTC offset changes between the two asks.
    clocks->local = EncodeDateTime({2024, 10, 27, 2, 30, 0, 0});
    for (const double offsetHours : {2.0, 1.0}) {
      // Offsets of 2 h and then 1 h, expressed as fractions of a day.
      clocks->utcOffset = offsetHours / 24;
      boxes.nextAnswers = {MsgAnswer::Ok};
      form->SntpCliGetNtp(-0.25);
    }
    ASSERT_EQ(clockSets.size(), 2u);
    // Worked example: 02:30:00 minus 2 h minus 0.25 s gives 00:29:59.750; with a 1 h offset it
    // gives 01:29:59.750.
    EXPECT_NEAR(clockSets[0], EncodeDateTime({2024, 10, 27, 0, 29, 59, 750}), 1e-9);
    EXPECT_NEAR(clockSets[1], EncodeDateTime({2024, 10, 27, 1, 29, 59, 750}), 1e-9);
  }
}

TEST_F(TimeCommand, FailureShowsTheWarningAndEnablesTheEntryFirst) {
  Start();
  UseSilentTimeServer();
  form->Menu().NTime->trigger();
  // The entry is disabled while a query is under way.
  EXPECT_FALSE(form->Menu().NTime->isEnabled());
  form->SntpCliDisconnected();
  // Disconnected re-enables the entry before the error box appears.
  EXPECT_TRUE(form->Menu().NTime->isEnabled());
  form->SntpCliError();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text.rfind("Asking the time server 127.0.0.1 failed: ", 0), 0u) << boxes.shown[0].text;
  EXPECT_EQ(boxes.shown[0].caption, "Error");
}

TEST_F(TimeCommand, SilentServerTimesOut) {
  Start();
  UseSilentTimeServer();
  // A 1 s timeout, which the expected text repeats; the entry comes back within 5 s and the box
  // follows.
  form->SntpCli().SetTimeOut(1);
  form->Menu().NTime->trigger();
  QTRY_COMPARE_WITH_TIMEOUT(form->Menu().NTime->isEnabled(), true, 5000);
  QTRY_COMPARE_WITH_TIMEOUT(boxes.shown.size(), std::size_t{1}, 2000);
  EXPECT_EQ(boxes.shown[0].text,
            "The time server 127.0.0.1 did not answer within 1 s. Check the network "
            "connection and the server in Settings → Clock; a firewall may block NTP (UDP port "
            "123).");
}

using MailCount = test::MainFormFixture;

TEST_F(MailCount, FollowsTheChecks) {
  Start();
  // -1 stands for an unknown count, both before any check and after a failed one.
  EXPECT_EQ(form->State.MailCount, -1);
  form->MailChkGetMail(3);
  EXPECT_EQ(form->State.MailCount, 3);
  form->MailChkError();
  EXPECT_EQ(form->State.MailCount, -1);
}

// A failed check is told once in a notice that does not wait, and stays in
// the mail meter's tooltip, until a check works; then the next failure is
// news again.
TEST_F(MailCount, AFailedCheckIsToldOnceUntilACheckWorks) {
  dir.Write("skin/mail/mail.xml", R"(<meter data="mail" left="0" top="0"/>)");
  WriteDigitGlyphs("skin/mail/");
  test::TcpServer server;
  bool refuse = true;
  // A fake mail server: it greets the client, refuses "pass" while `refuse` is set, answers "stat"
  // with 2 messages and answers everything else with "+OK".
  server.onAccept = [](test::TcpServer& s) { s.Send("+OK ready\r\n"); };
  server.onLine = [&refuse](test::TcpServer& s, const std::string& line) {
    const std::string word = line.substr(0, line.find(' '));
    if (word == "pass" && refuse)
      s.Send("-ERR [AUTH] Authentication failed.\r\n");
    else
      s.Send(word == "stat" ? "+OK 2 20\r\n" : "+OK\r\n");
    if (word == "quit") s.CloseClient();
  };
  const std::string port = std::to_string(server.Port());
  Settings("Skin=skin/mail/mail.xml\nMailHost=127.0.0.1\nMailUser=alice\nMailPass=b\nMailTLS=0\nMailPort=" + port +
           "\n");
  const std::string told = "The mail server 127.0.0.1:" + port +
                           " refused the login: -ERR [AUTH] Authentication failed. Check the user name and password "
                           "in Settings → Mail.";
  const auto checkOnce = [this] {
    // Starts a check and waits up to 10 s until none is running.
    form->MailChk().CheckMail();  // ignored while one runs
    ASSERT_TRUE(test::WaitFor([this] { return !form->MailChk().Checking(); }, 10000));
  };
  const auto mailTip = [this] {
    // Reads the tooltip of the meter whose tag is dsMail.
    for (const TMeterImage* meter : form->Widgets.Meters)
      if (meter->Tag == dsMail) return meter->toolTip().toStdString();
    return std::string("no mail meter");
  };

  Start();  // the skin's mail meter starts the first check
  // Start's own first check is refused and produces the first notice; the extra check below then
  // fails the same way.
  ASSERT_TRUE(test::WaitFor([this] { return !boxes.notices.empty(); }, 10000));
  checkOnce();
  EXPECT_EQ(boxes.notices[0].text, told);
  EXPECT_EQ(boxes.notices[0].icon, MsgIcon::Warning);
  EXPECT_EQ(form->MailProblem(), told);
  EXPECT_EQ(mailTip(), told);

  checkOnce();
  // A repeated identical failure adds no notice.
  EXPECT_EQ(boxes.notices.size(), 1u) << "the same failure again is no news";
  EXPECT_TRUE(boxes.shown.empty()) << "nothing waits for an answer";

  refuse = false;
  checkOnce();
  // The "+OK 2 20" reply to stat gives a count of 2, and the stored problem and the tooltip are
  // cleared.
  EXPECT_EQ(form->State.MailCount, 2);
  EXPECT_EQ(form->MailProblem(), "");
  EXPECT_EQ(mailTip(), "");

  refuse = true;
  checkOnce();
  ASSERT_EQ(boxes.notices.size(), 2u) << "after a check that worked it is news again";
  EXPECT_EQ(boxes.notices[1].text, told);
}

TEST_F(MailCount, StoredPasswordIsUnscrambled) {
  // The stored password is scrambled as it would be in the settings file; after loading, both the
  // form and the checker must hold the plain one.
  const std::string scrambled = MailPassScrambler().EncryptText("secret");
  Settings("MailPass=\"" + scrambled + "\"\nMailHost=127.0.0.1\nMailUser=alice\n");
  Start();
  EXPECT_EQ(form->State.MailPass, "secret");
  EXPECT_EQ(form->MailChk().Pass(), "secret");
}

// The keyring answers after the start: the check that waited for the
// password runs once it is there, and not before.
TEST_F(MailCount, APasswordFromTheKeyringStartsTheCheckThatWaitedForIt) {
  // The fake keyring has the entry, but holds back its answer until Release.
  keyring->service = true;
  keyring->entry = "from keyring";
  keyring->hold = true;
  test::SilentTcpServer mailServer;
  mailServer.Open();
  Settings("TrayInfo=10\nMailHost=127.0.0.1\nMailUser=alice\nMailPort=" + std::to_string(mailServer.port) + "\n");
  Start();
  EXPECT_TRUE(form->State.MailNeeded);
  EXPECT_EQ(form->State.MailPass, "");
  // MailNeeded is expected from these settings, yet no check may begin while the password is
  // pending.
  EXPECT_FALSE(form->MailChk().Checking()) << "no check without the password";

  keyring->Release();
  EXPECT_EQ(form->State.MailPass, "from keyring");
  EXPECT_EQ(form->MailChk().Pass(), "from keyring");
  // Once the password arrives, polling runs at MailInterval and one connection reaches the server.
  EXPECT_EQ(form->MailChk().CheckTime(), form->State.MailInterval) << "polling is on";
  EXPECT_EQ(mailServer.Accepted(), 1) << "and one check went to the server";
}

TEST_F(MailCount, AnOldFilesPasswordLeavesTheFileAtShutdownOnceTheKeyringHasIt) {
  keyring->service = true;
  const std::string scrambled = MailPassScrambler().EncryptText("secret");
  // A scrambled password in the file, with the keyring available, is expected to be handed to the
  // keyring.
  Settings("MailUser=alice\nMailPass=" + scrambled + "\n");
  Start();
  EXPECT_EQ(form->State.MailPass, "secret");
  // Waits up to 5 s, in 10 ms steps, for the keyring to receive the password.
  for (int waited = 0; waited < 5000 && keyring->entry != "secret"; waited += 10) QTest::qWait(10);
  ASSERT_EQ(keyring->entry, "secret") << "handed to the keyring at start";
  // The file still holds the scrambled password until the next save.
  EXPECT_EQ(ProfileFile(SettingsPath()).ReadString("Kestomon", "MailPass", ""), scrambled) << "until the next save";
  Stop();
  EXPECT_EQ(ProfileFile(SettingsPath()).ReadString("Kestomon", "MailPass", "<none>"), "<none>");
  EXPECT_EQ(ProfileFile(SettingsPath()).ReadString("Kestomon", "MailUser", ""), "alice");
}

}  // namespace
}  // namespace kesto
