// The shortcut portal grabber meets a portal that errs: error replies,
// refusals, answers of the wrong types, presses meant for someone else, and
// the letter-of-the-documentation path (BindShortcuts after the session),
// which KDE's back-end does not take. The stand-in portal runs on a bus of
// the test's own.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusObjectPath>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include "desktop/dbus/portal_hot_key_grabber.h"
#include "desktop/fake_shortcut_portal.h"
#include "support/private_session_bus.h"

namespace kesto::test {
namespace {

using dbus::PortalHotKeyGrabber;
using dbus::PortalShortcut;
using dbus::PortalShortcutList;

// Every wait below gives up after this many milliseconds, so a bind that never answers fails the
// test instead of hanging it.
constexpr int kWaitMs = 20000;  // an upper bound for a loaded machine, not a measurement
const QString kSession = "/org/freedesktop/portal/desktop/session/1_1/kestomon";

// Stands in for the X11 grabs the program falls back to.
struct FakeX11Grabber final : HotKeyGrabber {
  // Grabs and releases always succeed, so after a hand-over only the reported mechanism, X11Grabs,
  // shows that the fallback took the keys.
  bool Grab(int, HotKeyParts) override { return true; }
  bool Release(int) override { return true; }
  HotKeyMechanism Mechanism() const override { return HotKeyMechanism::X11Grabs; }
};

// Each test gets a fresh private bus with the fake portal on one connection and the grabber on
// another, so every call really crosses the bus; answers are queued per method name in
// portal_.answers, and the calls that arrive are recorded in portal_.calls.
class PortalFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bus_.Start()) << bus_.Error();
    // The shortcut list types must be registered before any Listing answer is put into a QVariant
    // or marshalled.
    dbus::RegisterPortalShortcutTypes();
    ASSERT_TRUE(portal_.Serve(bus_.Connect("fake-portal")));
    client_ = bus_.Connect("grabber");
    grabber_ = std::make_unique<PortalHotKeyGrabber>(client_);
    // Presses are kept in arrival order, which the press-filtering test relies on.
    grabber_->OnPressed = [this](int id) { pressed_.push_back(id); };
  }
  void TearDown() override {
    // The grabber goes first, while the bus its connection uses is still running; stopping the bus
    // first would leave it talking to nothing.
    grabber_.reset();
    bus_.Stop();
  }

  // Grabs ids 1..n and waits for the answer to the bind; 99 when none came.
  unsigned GrabAndWait(int n) {
    // The spy exists before the first Grab, so a BindFinished that comes while waiting cannot be
    // missed.
    QSignalSpy finished(grabber_.get(), &PortalHotKeyGrabber::BindFinished);
    // All grabs come in one loop, so they form one burst that one BindFinished answers; id 1 gets
    // 0xC000 | '1', which goes out as "CTRL+ALT+1".
    for (int id = 1; id <= n; ++id) grabber_->Grab(id, SplitHotKey(0xC000 | ('0' + id)));
    // 99 matches none of the codes the tests expect (0, 1 or 2), so a timeout fails any
    // comparison.
    if (!QTest::qWaitFor([&] { return !finished.isEmpty(); }, kWaitMs)) return 99;
    // The signal's first argument is the code: 0 for success, 1 when the user declined, 2 for any
    // other failure, as the cases below show.
    return finished.takeFirst().at(0).toUInt();
  }

  // Builds a results map shaped like a successful answer: kSession as the handle, and one shortcut
  // per id whose trigger_description is "Ctrl+" followed by the id.
  static QVariantMap Listing(const QStringList& ids) {
    PortalShortcutList list;
    for (const QString& id : ids) list.append(PortalShortcut{id, {{"trigger_description", "Ctrl+" + id}}});
    return {{"session_handle", kSession}, {"shortcuts", QVariant::fromValue(list)}};
  }

  // The method names the portal received, in order, for comparing whole call sequences.
  std::vector<QString> Members() const {
    std::vector<QString> members;
    for (const QDBusMessage& call : portal_.calls) members.push_back(call.member());
    return members;
  }

  PrivateSessionBus bus_;
  FakeShortcutPortal portal_;
  // Starts as a connection that is not connected; SetUp assigns the real one.
  QDBusConnection client_{QString()};
  std::unique_ptr<PortalHotKeyGrabber> grabber_;
  std::vector<int> pressed_;
};

// Detect waits for its answer, so the stand-in answers from a thread of its own.
TEST(PortalDetect, WantsAReadableVersionOfOne) {
  PrivateSessionBus bus;
  ASSERT_TRUE(bus.Start()) << bus.Error();
  QDBusConnection probe = bus.Connect("probe");
  EXPECT_FALSE(PortalHotKeyGrabber::Detect(probe));  // no portal on the bus
  // A connection that was never connected must also give false rather than an error.
  EXPECT_FALSE(PortalHotKeyGrabber::Detect(QDBusConnection(QString("not connected"))));

  QThread server;
  FakeShortcutPortal portal;
  // Detect blocks until the reply comes, so the portal must answer from another thread; it is
  // moved there before the thread starts.
  portal.moveToThread(&server);
  server.start();
  ASSERT_TRUE(portal.Serve(bus.Connect("fake-portal")));
  struct Case {
    const char* name;
    QVariant version;
    bool expected;
  };
  // Only an unsigned version of at least 1 passes: 0, a string and a signed 1 are all refused.
  const Case cases[] = {
      {"version 1", QVariant::fromValue(1u), true},
      {"version 2", QVariant::fromValue(2u), true},
      {"version 0", QVariant::fromValue(0u), false},
      {"version as a string", QVariant::fromValue(QString("1")), false},
      {"version as a signed number", QVariant::fromValue(1), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    portal.version = c.version;
    EXPECT_EQ(PortalHotKeyGrabber::Detect(probe), c.expected);
  }
  // The thread is stopped and joined before the portal it owns goes out of scope.
  server.quit();
  server.wait();
}

TEST_F(PortalFaultsTest, FailedSessionsAreReportedAndTheNextBurstTriesAgain) {
  struct Case {
    const char* name;
    FakeShortcutPortal::Answer answer;
    unsigned expected;
  };
  // Error replies and every malformed answer count as 2; only a well-formed Respond(1) is reported
  // as the user declining.
  const Case cases[] = {
      {"error reply", FakeShortcutPortal::Fail(), 2},
      {"the user declined", FakeShortcutPortal::Respond(1, {}), 1},
      {"other failure", FakeShortcutPortal::Respond(2, {}), 2},
      {"code as a string", FakeShortcutPortal::RespondWith({QString("0"), QVariantMap{}}), 2},
      {"results missing", FakeShortcutPortal::RespondWith({QVariant::fromValue(0u)}), 2},
      {"no session handle", FakeShortcutPortal::Respond(0, {}), 2},
      {"session handle of another type", FakeShortcutPortal::Respond(0, {{"session_handle", 7}}), 2},
      {"session handle that is no path", FakeShortcutPortal::Respond(0, {{"session_handle", "no path"}}), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One answer is queued per case, and each GrabAndWait grabs id 1 again, so each failure must
    // leave the grabber ready for a new burst.
    portal_.answers["CreateSession"].push_back(c.answer);
    EXPECT_EQ(GrabAndWait(1), c.expected);
    EXPECT_TRUE(grabber_->BoundShortcuts().isEmpty());
    // A failed session leaves no handle behind, so later calls cannot go to a session that does
    // not exist.
    EXPECT_TRUE(grabber_->SessionHandle().isEmpty());
  }
  // After all that, a good answer still binds.
  portal_.answers["CreateSession"].push_back(FakeShortcutPortal::Respond(0, Listing({"show-hide"})));
  // After eight failures in a row, a good answer still binds and keeps the handle.
  EXPECT_EQ(GrabAndWait(1), 0u);
  EXPECT_EQ(grabber_->SessionHandle(), kSession);
}

TEST_F(PortalFaultsTest, BindShortcutsFollowsWhenTheSessionDidNotTakeTheList) {
  // NewSession answers with a handle but no shortcut list, which is what makes the grabber follow
  // up with BindShortcuts.
  portal_.answers["CreateSession"].push_back(FakeShortcutPortal::NewSession(kSession));
  portal_.answers["BindShortcuts"].push_back(FakeShortcutPortal::Respond(0, Listing({"show-hide", "optimise"})));
  ASSERT_EQ(GrabAndWait(2), 0u);
  EXPECT_EQ(Members(), (std::vector<QString>{"CreateSession", "BindShortcuts"}));
  ASSERT_EQ(grabber_->BoundShortcuts().size(), 2);

  // What was sent: our session, both actions with their preferred keys.
  const QDBusMessage bind = portal_.calls.back();
  // The call carries four arguments: the session path first and the shortcut list second.
  ASSERT_EQ(bind.arguments().size(), 4);
  EXPECT_EQ(bind.arguments()[0].value<QDBusObjectPath>().path(), kSession);
  const auto sent = qdbus_cast<PortalShortcutList>(bind.arguments()[1]);
  ASSERT_EQ(sent.size(), 2);
  EXPECT_EQ(sent[0].id, "show-hide");
  // Id 1 was grabbed with 0xC000 | '1', so its preferred trigger reads "CTRL+ALT+1".
  EXPECT_EQ(sent[0].properties.value("preferred_trigger").toString(), "CTRL+ALT+1");
  EXPECT_FALSE(sent[1].properties.value("description").toString().isEmpty());
}

TEST_F(PortalFaultsTest, ABindThatFailsLeavesNothingBound) {
  // An error reply, a refusal, and an answer whose two arguments are both strings.
  const FakeShortcutPortal::Answer answers[] = {FakeShortcutPortal::Fail(), FakeShortcutPortal::Respond(1, {}),
                                                FakeShortcutPortal::RespondWith({QString("x"), QString("y")})};
  for (const auto& answer : answers) {
    portal_.answers["CreateSession"].push_back(FakeShortcutPortal::NewSession(kSession));
    portal_.answers["BindShortcuts"].push_back(answer);
    // Any nonzero code will do; what matters is that nothing is bound afterwards.
    EXPECT_NE(GrabAndWait(1), 0u);
    EXPECT_TRUE(grabber_->BoundShortcuts().isEmpty());
  }
}

TEST_F(PortalFaultsTest, OnlyOurSessionsPressesOfOurActionsArePassedOn) {
  portal_.answers["CreateSession"].push_back(FakeShortcutPortal::Respond(0, Listing({"show-hide", "optimise"})));
  ASSERT_EQ(GrabAndWait(2), 0u);
  const auto ours = QVariant::fromValue(QDBusObjectPath(kSession));
  const auto other = QVariant::fromValue(QDBusObjectPath("/org/freedesktop/portal/desktop/session/1_9/x"));
  const auto time = QVariant::fromValue(qulonglong(5));
  // The press comes from another session's path, so it is dropped.
  portal_.Emit("Activated", {other, "show-hide", time, QVariantMap{}});
  portal_.Emit("Activated", {ours, "set-time", time, QVariantMap{}});  // not grabbed
  portal_.Emit("Activated", {ours, "hot-key-x", time, QVariantMap{}});
  // Here the session is sent as a plain string rather than an object path, and it is dropped as
  // well.
  portal_.Emit("Activated", {kSession, "show-hide", time, QVariantMap{}});  // the path as a string
  // An action id of the wrong type and a signal with only one argument must both be ignored
  // without effect.
  portal_.Emit("Activated", {ours, 1, time, QVariantMap{}});
  portal_.Emit("Activated", {ours});
  // The only valid press: "optimise" belongs to id 2 in our session.
  portal_.Emit("Activated", {ours, "optimise", time, QVariantMap{}});
  // Signals arrive in order: had any stranger passed, it would be first.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !pressed_.empty(); }, kWaitMs));
  // Exactly {2}: none of the six presses before it got through.
  EXPECT_EQ(pressed_, std::vector<int>{2});
}

TEST_F(PortalFaultsTest, GrabsDuringABindAreBoundInANewSessionAfterIt) {
  // The first session is held back until the second burst has come.
  portal_.answers["CreateSession"].push_back(FakeShortcutPortal::Respond(0, Listing({"show-hide"})));
  portal_.answers["CreateSession"].push_back(FakeShortcutPortal::Respond(0, Listing({"show-hide", "optimise"})));
  QSignalSpy finished(grabber_.get(), &PortalHotKeyGrabber::BindFinished);
  grabber_->Grab(1, SplitHotKey(0xC000 | 'A'));
  // Waits until the first CreateSession has reached the portal, so the second grab lands while
  // that bind is still open.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !portal_.calls.empty(); }, kWaitMs));
  grabber_->Grab(2, SplitHotKey(0xC000 | 'B'));
  ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 2; }, kWaitMs));
  // The first session is closed and a second one is made for both keys, rather than the second key
  // being added to the first.
  EXPECT_EQ(Members(), (std::vector<QString>{"CreateSession", "Close", "CreateSession"}));
  EXPECT_EQ(grabber_->BoundShortcuts().size(), 2);
}

TEST_F(PortalFaultsTest, ReleasingEverythingClosesTheSession) {
  portal_.answers["CreateSession"].push_back(FakeShortcutPortal::Respond(0, Listing({"show-hide"})));
  ASSERT_EQ(GrabAndWait(1), 0u);
  EXPECT_TRUE(grabber_->Release(1));
  // A second Release of the same id finds nothing to release and returns false.
  EXPECT_FALSE(grabber_->Release(1));
  // Releasing the last key sends Close as the second call, to the session's own path.
  ASSERT_TRUE(QTest::qWaitFor([&] { return portal_.calls.size() == 2; }, kWaitMs));
  EXPECT_EQ(portal_.calls.back().member(), "Close");
  EXPECT_EQ(portal_.calls.back().path(), kSession);
  EXPECT_TRUE(grabber_->BoundShortcuts().isEmpty());
}

TEST_F(PortalFaultsTest, TheSameKeysAgainKeepTheSession) {
  portal_.answers["CreateSession"].push_back(FakeShortcutPortal::Respond(0, Listing({"show-hide", "optimise"})));
  portal_.answers["CreateSession"].push_back(FakeShortcutPortal::Respond(0, Listing({"show-hide", "optimise"})));
  ASSERT_EQ(GrabAndWait(2), 0u);
  // As the settings dialog's OK without changes: all given up, all taken again.
  for (int id = 1; id <= 2; ++id) grabber_->Release(id);
  for (int id = 1; id <= 2; ++id) grabber_->Grab(id, SplitHotKey(0xC000 | ('0' + id)));
  // Processing pending events lets that burst finish before the real change below.
  QCoreApplication::processEvents();  // the burst is over
  // A real change afterwards makes the only new session, with the new key
  // (had the burst above made one, that one would carry the old key).
  QSignalSpy finished(grabber_.get(), &PortalHotKeyGrabber::BindFinished);
  grabber_->Grab(2, SplitHotKey(0xC000 | 'Z'));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, kWaitMs));
  // Only the Z change produced a Close and a new CreateSession.
  ASSERT_EQ(Members(), (std::vector<QString>{"CreateSession", "Close", "CreateSession"}));
  // The shortcut list travels in CreateSession's first argument, the options map; sent[1] is id 2
  // with its new key.
  const auto options = dbus::VariantMapFrom(portal_.calls.back().arguments().value(0)).value_or(QVariantMap{});
  const PortalShortcutList sent = dbus::ShortcutsFrom(options);
  ASSERT_EQ(sent.size(), 2);
  EXPECT_EQ(sent[1].properties.value("preferred_trigger").toString(), "CTRL+ALT+Z");
}

TEST_F(PortalFaultsTest, ARestartedPortalIsGivenTheActionsAgain) {
  portal_.answers["CreateSession"].push_back(FakeShortcutPortal::Respond(0, Listing({"show-hide"})));
  portal_.answers["CreateSession"].push_back(FakeShortcutPortal::Respond(0, Listing({"show-hide"})));
  ASSERT_EQ(GrabAndWait(1), 0u);
  QSignalSpy finished(grabber_.get(), &PortalHotKeyGrabber::BindFinished);
  // After the restart the grabber binds again by itself; the second queued answer serves that
  // bind.
  portal_.Restart();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, kWaitMs));
  EXPECT_EQ(finished[0][0].toUInt(), 0u);
  // No Close is sent, because the old session no longer exists.
  EXPECT_EQ(Members(), (std::vector<QString>{"CreateSession", "CreateSession"}));  // the old session died with it
}

// The keys move to the fallback only when the portal fails before it ever
// worked, and not when the user said no.
TEST_F(PortalFaultsTest, OnlyAPortalThatNeverWorkedHandsTheKeysOver) {
  // The fixture's grabber is dropped, so each case's grabber is the only one on client_.
  grabber_.reset();
  struct Case {
    const char* name;
    std::vector<FakeShortcutPortal::Answer> sessions;
    HotKeyMechanism expected;
  };
  const std::vector<Case> cases = {
      {"the back-end cannot be reached", {FakeShortcutPortal::Respond(2, {})}, HotKeyMechanism::X11Grabs},
      {"an error reply", {FakeShortcutPortal::Fail()}, HotKeyMechanism::X11Grabs},
      {"the user said no", {FakeShortcutPortal::Respond(1, {})}, HotKeyMechanism::DesktopPortal},
      {"worked, then failed",
       {FakeShortcutPortal::Respond(0, Listing({"show-hide"})), FakeShortcutPortal::Respond(2, {})},
       HotKeyMechanism::DesktopPortal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& answer : c.sessions) portal_.answers["CreateSession"].push_back(answer);
    const std::unique_ptr<HotKeyGrabber> grabber =
        dbus::MakePortalHotKeyGrabber(client_, [] { return std::make_unique<FakeX11Grabber>(); });
    // First() is the portal grabber inside the fallback wrapper; its BindFinished tells when each
    // session has been answered.
    auto& portal = dynamic_cast<PortalHotKeyGrabber&>(dynamic_cast<FallbackHotKeyGrabber&>(*grabber).First());
    QSignalSpy finished(&portal, &PortalHotKeyGrabber::BindFinished);
    for (std::size_t i = 0; i < c.sessions.size(); ++i) {
      // Each session gets a different key ('A' + i), so each grab is a real change that starts a
      // new bind.
      grabber->Grab(1, SplitHotKey(static_cast<std::uint16_t>(0xC000 | ('A' + i))));
      ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == int(i + 1); }, kWaitMs));
    }
    // The mechanism is read only after every queued session has been answered.
    EXPECT_EQ(grabber->Mechanism(), c.expected);
  }
}

}  // namespace
}  // namespace kesto::test
