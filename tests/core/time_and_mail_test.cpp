// The main window's answers to the time query and the mail check.
#include <QTest>

#include "main_form_fixture.h"
#include "settings/profile_file.h"
#include "support/ui_language_pin.h"

namespace kesto {
namespace {

using TimeCommand = test::MainFormFixture;

constexpr double kSecond = 1.0 / 86400.0;

TEST_F(TimeCommand, AsksThenSetsTheClockAtTheMomentOfTheAnswer) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  Start();
  boxes.nextAnswers = {MsgAnswer::Ok};
  form->SntpCliGetNtp(90.0);  // the local clock is 90 s behind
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
  EXPECT_NEAR(clockSets[0], clocks->local - clocks->utcOffset + 90 * kSecond, 1e-9);
  EXPECT_EQ(boxes.shown[1].text, "正常に修正しました");
  EXPECT_EQ(boxes.shown[1].caption, "確認");
}

TEST_F(TimeCommand, CancelChangesNothing) {
  Start();
  boxes.nextAnswers = {MsgAnswer::Cancel};
  form->SntpCliGetNtp(-3.0);
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(clockSets.empty());
}

TEST_F(TimeCommand, RefusedClockIsReportedNotCelebrated) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  Start();
  clockRefusal = "Operation not permitted";
  boxes.nextAnswers = {MsgAnswer::Ok};
  form->SntpCliGetNtp(2.0);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].text, "時刻を修正できません\r\nOperation not permitted");
  EXPECT_NE(boxes.shown[1].text, "正常に修正しました");
}

TEST_F(TimeCommand, AutomaticModeSetsTheServerTimeSilently) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  Settings("AutoSetTime=1\n");
  Start();
  form->SntpCliGetNtp(5.0);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(clockSets.size(), 1u);
  clockRefusal = "Operation not permitted";
  form->SntpCliGetNtp(5.0);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "時刻を修正できません\r\nOperation not permitted");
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
      Stop();
      Settings(automatic ? "AutoSetTime=1\n" : "AutoSetTime=0\n");
      Start();
      clockSync = c.sync;
      boxes.shown.clear();
      boxes.nextAnswers = {MsgAnswer::Ok};
      form->SntpCliGetNtp(-1.5);
      EXPECT_TRUE(clockSets.empty());
      if (automatic) {
        EXPECT_TRUE(boxes.shown.empty());
        continue;
      }
      ASSERT_EQ(boxes.shown.size(), 1u);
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
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  Start();
  for (const char* server : {"", "host:0", "[::1", "host:port"}) {
    SCOPED_TRACE(server);
    boxes.shown.clear();
    form->State.SNTPServer = server;
    form->Menu().NTime->trigger();
    EXPECT_TRUE(form->Menu().NTime->isEnabled());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, std::string("NTPサーバーのアドレスが正しくありません: ") + server);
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
    clocks->local = EncodeDateTime({2024, 10, 27, 2, 30, 0, 0});
    for (const double offsetHours : {2.0, 1.0}) {
      clocks->utcOffset = offsetHours / 24;
      boxes.nextAnswers = {MsgAnswer::Ok};
      form->SntpCliGetNtp(-0.25);
    }
    ASSERT_EQ(clockSets.size(), 2u);
    EXPECT_NEAR(clockSets[0], EncodeDateTime({2024, 10, 27, 0, 29, 59, 750}), 1e-9);
    EXPECT_NEAR(clockSets[1], EncodeDateTime({2024, 10, 27, 1, 29, 59, 750}), 1e-9);
  }
}

TEST_F(TimeCommand, FailureShowsTheWarningAndEnablesTheEntryFirst) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  Start();
  UseSilentTimeServer();
  form->Menu().NTime->trigger();
  EXPECT_FALSE(form->Menu().NTime->isEnabled());
  form->SntpCliDisconnected();
  EXPECT_TRUE(form->Menu().NTime->isEnabled());
  form->SntpCliError();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "サーバーに接続できません");
  EXPECT_EQ(boxes.shown[0].caption, "Error");
}

TEST_F(TimeCommand, SilentServerTimesOut) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  Start();
  UseSilentTimeServer();
  form->SntpCli().SetTimeOut(1);
  form->Menu().NTime->trigger();
  QTRY_COMPARE_WITH_TIMEOUT(form->Menu().NTime->isEnabled(), true, 5000);
  QTRY_COMPARE_WITH_TIMEOUT(boxes.shown.size(), std::size_t{1}, 2000);
  EXPECT_EQ(boxes.shown[0].text, "サーバーに接続できません");
}

using MailCount = test::MainFormFixture;

TEST_F(MailCount, FollowsTheChecks) {
  Start();
  EXPECT_EQ(form->State.MailCount, -1);
  form->MailChkGetMail(3);
  EXPECT_EQ(form->State.MailCount, 3);
  form->MailChkError();
  EXPECT_EQ(form->State.MailCount, -1);
}

TEST_F(MailCount, StoredPasswordIsUnscrambled) {
  const std::string scrambled = MailPassScrambler().EncryptText("secret");
  Settings("MailPass=\"" + scrambled + "\"\nMailHost=127.0.0.1\nMailUser=alice\n");
  Start();
  EXPECT_EQ(form->State.MailPass, "secret");
  EXPECT_EQ(form->MailChk().Pass(), "secret");
}

// The keyring answers after the start: the check that waited for the
// password runs once it is there, and not before.
TEST_F(MailCount, APasswordFromTheKeyringStartsTheCheckThatWaitedForIt) {
  keyring->service = true;
  keyring->entry = "from keyring";
  keyring->hold = true;
  test::SilentTcpServer mailServer;
  mailServer.Open();
  Settings("TrayInfo=10\nMailHost=127.0.0.1\nMailUser=alice\nMailPort=" + std::to_string(mailServer.port) + "\n");
  Start();
  EXPECT_TRUE(form->State.MailNeeded);
  EXPECT_EQ(form->State.MailPass, "");
  EXPECT_FALSE(form->MailChk().Checking()) << "no check without the password";

  keyring->Release();
  EXPECT_EQ(form->State.MailPass, "from keyring");
  EXPECT_EQ(form->MailChk().Pass(), "from keyring");
  EXPECT_EQ(form->MailChk().CheckTime(), form->State.MailInterval) << "polling is on";
  EXPECT_EQ(mailServer.Accepted(), 1) << "and one check went to the server";
}

TEST_F(MailCount, AnOldFilesPasswordLeavesTheFileAtShutdownOnceTheKeyringHasIt) {
  keyring->service = true;
  const std::string scrambled = MailPassScrambler().EncryptText("secret");
  Settings("MailUser=alice\nMailPass=" + scrambled + "\n");
  Start();
  EXPECT_EQ(form->State.MailPass, "secret");
  for (int waited = 0; waited < 5000 && keyring->entry != "secret"; waited += 10) QTest::qWait(10);
  ASSERT_EQ(keyring->entry, "secret") << "handed to the keyring at start";
  EXPECT_EQ(ProfileFile(SettingsPath()).ReadString("Kestomon", "MailPass", ""), scrambled) << "until the next save";
  Stop();
  EXPECT_EQ(ProfileFile(SettingsPath()).ReadString("Kestomon", "MailPass", "<none>"), "<none>");
  EXPECT_EQ(ProfileFile(SettingsPath()).ReadString("Kestomon", "MailUser", ""), "alice");
}

}  // namespace
}  // namespace kesto
