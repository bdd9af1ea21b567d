// The shortcut portal grabber against the real services of a KDE desktop
// (kglobalaccel5, xdg-desktop-portal-kde, xdg-desktop-portal) on a bus of
// the test's own. A press is simulated through kglobalaccel's own D-Bus
// interface, which sends it the same way a key press would.
#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QSignalSpy>
#include <QTest>

#include "desktop/dbus/portal_hot_key_grabber.h"
#include "desktop/portal_stack.h"
#include "support/scoped_env.h"

namespace kesto::test {
namespace {

using dbus::PortalHotKeyGrabber;

constexpr int kWaitMs = 20000;  // an upper bound for a loaded machine, not a measurement

// A grabber that only notes which ids it was given.
struct RecordingGrabber final : HotKeyGrabber {
  explicit RecordingGrabber(HotKeyMechanism kind) : kind(kind) {}
  bool Grab(int id, HotKeyParts) override {
    if (grabs) grabs->push_back(id);
    return true;
  }
  bool Release(int) override { return true; }
  HotKeyMechanism Mechanism() const override { return kind; }
  HotKeyMechanism kind;
  std::vector<int>* grabs = nullptr;
};

// The key the desktop shows for action `id` after the bind.
std::string TriggerOf(const PortalHotKeyGrabber& grabber, int id) {
  for (const auto& shortcut : grabber.BoundShortcuts())
    if (shortcut.id == dbus::ShortcutName(id))
      return shortcut.properties.value("trigger_description").toString().toStdString();
  return "(not bound)";
}

class PortalHotKeyPeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!stack_.Start()) GTEST_SKIP() << "The KDE shortcut portal would not run here: " << stack_.Error();
    bus_ = stack_.Connect(QStringLiteral("portal-peer-test"));
  }

  // Grabs, then waits for the bind that follows the burst.
  unsigned BindAndWait(PortalHotKeyGrabber& grabber, const std::function<void()>& burst) {
    QSignalSpy finished(&grabber, &PortalHotKeyGrabber::BindFinished);
    burst();
    if (!QTest::qWaitFor([&] { return !finished.isEmpty(); }, kWaitMs)) {
      ADD_FAILURE() << "no answer to the bind; " << stack_.Output();
      return 99;
    }
    return finished.takeFirst().at(0).toUInt();
  }

  // The kglobalaccel component that holds the action `name`, as its object path.
  QString ComponentWith(const QString& name) {
    QDBusInterface accel(QStringLiteral("org.kde.kglobalaccel"), QStringLiteral("/kglobalaccel"),
                         QStringLiteral("org.kde.KGlobalAccel"), bus_);
    const QDBusReply<QList<QDBusObjectPath>> components = accel.call(QStringLiteral("allComponents"));
    if (!components.isValid()) return {};
    for (const QDBusObjectPath& path : components.value()) {
      QDBusInterface component(QStringLiteral("org.kde.kglobalaccel"), path.path(),
                               QStringLiteral("org.kde.kglobalaccel.Component"), bus_);
      const QDBusReply<QStringList> names = component.call(QStringLiteral("shortcutNames"));
      if (names.isValid() && names.value().contains(name)) return path.path();
    }
    return {};
  }

  void Invoke(const QString& name) {
    const QString component = ComponentWith(name);
    ASSERT_FALSE(component.isEmpty()) << "kglobalaccel has no component with " << name.toStdString();
    QDBusInterface target(QStringLiteral("org.kde.kglobalaccel"), component,
                          QStringLiteral("org.kde.kglobalaccel.Component"), bus_);
    const QDBusMessage reply = target.call(QStringLiteral("invokeShortcut"), name);
    ASSERT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
  }

  static QStringList Ids(const dbus::PortalShortcutList& shortcuts) {
    QStringList ids;
    for (const auto& shortcut : shortcuts) ids << shortcut.id;
    ids.sort();
    return ids;
  }

  PortalStack stack_;
  QDBusConnection bus_{QString()};
};

TEST_F(PortalHotKeyPeerTest, DetectFindsTheShortcutPortal) { EXPECT_TRUE(PortalHotKeyGrabber::Detect(bus_)); }

TEST_F(PortalHotKeyPeerTest, BindsTheFourActionsAndReportsAnInvokedOne) {
  PortalHotKeyGrabber grabber(bus_);
  std::vector<int> pressed;
  grabber.OnPressed = [&](int id) { pressed.push_back(id); };
  const unsigned code = BindAndWait(grabber, [&] {
    grabber.Grab(1, SplitHotKey(0xC000 | 'W'));   // Ctrl+Alt+W
    grabber.Grab(2, SplitHotKey(0x8000 | 0x74));  // Alt+F5
    grabber.Grab(3, SplitHotKey(0xA000 | '3'));   // Shift+Alt+3
    grabber.Grab(4, SplitHotKey(0));              // no key: offered without a preferred trigger
  });
  ASSERT_EQ(code, 0u) << stack_.Output();
  EXPECT_EQ(Ids(grabber.BoundShortcuts()), (QStringList{"optimise", "set-time", "show-hide", "tcp-list"}));
  // KDE read the texts as meant; the action without one has no key.
  EXPECT_EQ(TriggerOf(grabber, 1), "Ctrl+Alt+W");
  EXPECT_EQ(TriggerOf(grabber, 2), "Alt+F5");
  EXPECT_EQ(TriggerOf(grabber, 3), "Alt+Shift+3");
  EXPECT_EQ(TriggerOf(grabber, 4), "");
  // The user finds the keys under our name in KDE's shortcut settings.
  EXPECT_EQ(ComponentWith("show-hide"), "/component/kestomon");

  Invoke(QStringLiteral("tcp-list"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !pressed.empty(); }, kWaitMs)) << stack_.Output();
  EXPECT_EQ(pressed, std::vector<int>{3});
}

TEST_F(PortalHotKeyPeerTest, ASecondBurstReplacesTheActions) {
  PortalHotKeyGrabber grabber(bus_);
  std::vector<int> pressed;
  grabber.OnPressed = [&](int id) { pressed.push_back(id); };
  ASSERT_EQ(BindAndWait(grabber,
                        [&] {
                          for (int id = 1; id <= 4; ++id) grabber.Grab(id, SplitHotKey(0xC000 | ('0' + id)));
                        }),
            0u);
  // As after the settings dialog: all released, three taken again.
  ASSERT_EQ(BindAndWait(grabber,
                        [&] {
                          for (int id = 1; id <= 4; ++id) grabber.Release(id);
                          for (int id = 1; id <= 3; ++id) grabber.Grab(id, SplitHotKey(0xE000 | ('0' + id)));
                        }),
            0u);
  EXPECT_EQ(Ids(grabber.BoundShortcuts()), (QStringList{"optimise", "show-hide", "tcp-list"}));
  // KDE keeps the key it gave an action first: from then on the user
  // changes it in the desktop's settings, and our preference is only that.
  EXPECT_EQ(TriggerOf(grabber, 1), "Ctrl+Alt+1");

  // A press of the dropped action, if it still came through, would arrive before the second one.
  Invoke(QStringLiteral("set-time"));
  Invoke(QStringLiteral("optimise"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !pressed.empty(); }, kWaitMs)) << stack_.Output();
  EXPECT_EQ(pressed, std::vector<int>{2});
}

// The program's own choice in a Wayland session: the portal on its session
// bus. (The process's session bus is this test's; nothing else here uses it.)
TEST_F(PortalHotKeyPeerTest, AWaylandSessionWithThePortalGetsIt) {
  ScopedEnv wayland("WAYLAND_DISPLAY", "wayland-test");
  ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", stack_.Address().toStdString());
  const std::unique_ptr<HotKeyGrabber> grabber = MakeHotKeyGrabber();
  ASSERT_EQ(grabber->Mechanism(), HotKeyMechanism::DesktopPortal);
  auto& portal = dynamic_cast<PortalHotKeyGrabber&>(dynamic_cast<FallbackHotKeyGrabber&>(*grabber).First());
  EXPECT_EQ(BindAndWait(portal, [&] { grabber->Grab(2, SplitHotKey(0xC000 | 'M')); }), 0u);
  EXPECT_EQ(grabber->Mechanism(), HotKeyMechanism::DesktopPortal);  // it works: no fallback
}

// The portal says it offers shortcuts as soon as a back-end for them is
// installed, running or not; when the back-end cannot be reached, the first
// bind fails and the keys move to the fallback (X11 grabs in the program).
TEST(PortalHotKeyPeer, APortalWithoutItsBackEndHandsTheKeysOver) {
  PortalStack alone(QStringLiteral("KDE"), false);
  if (!alone.Start()) GTEST_SKIP() << alone.Error();
  QDBusConnection bus = alone.Connect(QStringLiteral("portal-alone"));
  EXPECT_TRUE(PortalHotKeyGrabber::Detect(bus));

  std::vector<int> fallbackGrabs;
  const std::unique_ptr<HotKeyGrabber> grabber = dbus::MakePortalHotKeyGrabber(bus, [&] {
    auto fallback = std::make_unique<RecordingGrabber>(HotKeyMechanism::X11Grabs);
    fallback->grabs = &fallbackGrabs;
    return fallback;
  });
  EXPECT_EQ(grabber->Mechanism(), HotKeyMechanism::DesktopPortal);
  grabber->Grab(1, SplitHotKey(0xC000 | 'W'));
  grabber->Grab(3, SplitHotKey(0xC000 | 'T'));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !fallbackGrabs.empty(); }, kWaitMs)) << alone.Output();
  EXPECT_EQ(grabber->Mechanism(), HotKeyMechanism::X11Grabs);
  EXPECT_EQ(fallbackGrabs, (std::vector<int>{1, 3}));
}

// What KDE's back-end makes of our trigger texts: each is read as the key
// meant (KDE shows its own names). Each group of four runs on a fresh
// desktop, as KDE keeps the first keys an action was given.
TEST(PortalHotKeyPeer, KdeReadsOurTriggerTexts) {
  struct Case {
    std::uint16_t combination;
    const char* shown;
  };
  const Case cases[][4] = {
      {{0x8000 | 0x21, "Alt+PgUp"}, {0x4000 | 0x20, "Ctrl+Space"}, {0x4000 | 0xBD, "Ctrl+-"}, {0x87, "F24"}},
      {{0x4000 | 0x0D, "Ctrl+Return"},
       {0x4000 | 0x2E, "Ctrl+Del"},
       {0x4000 | 0xC0, "Ctrl+`"},
       {0x4000 | 0x08, "Ctrl+Backspace"}},
      {{0x4000 | 0x1B, "Ctrl+Esc"},
       {0x4000 | 0x25, "Ctrl+Left"},
       {0x4000 | 0xDB, "Ctrl+["},
       {0xE000 | 0x70, "Ctrl+Alt+Shift+F1"}},
  };
  int group = 0;
  for (const auto& row : cases) {
    PortalStack stack;
    if (!stack.Start()) GTEST_SKIP() << stack.Error();
    PortalHotKeyGrabber grabber(stack.Connect(QStringLiteral("trigger-texts-%1").arg(++group)));
    QSignalSpy finished(&grabber, &PortalHotKeyGrabber::BindFinished);
    for (int id = 1; id <= 4; ++id) grabber.Grab(id, SplitHotKey(row[id - 1].combination));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, kWaitMs)) << stack.Output();
    ASSERT_EQ(finished[0][0].toUInt(), 0u);
    for (int id = 1; id <= 4; ++id) {
      SCOPED_TRACE(row[id - 1].shown);
      EXPECT_EQ(TriggerOf(grabber, id), row[id - 1].shown);
    }
  }
}

}  // namespace
}  // namespace kesto::test
