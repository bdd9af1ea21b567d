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

namespace kesto::test {
namespace {

using dbus::PortalHotKeyGrabber;

constexpr int kWaitMs = 20000;  // an upper bound for a loaded machine, not a measurement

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
  for (const auto& shortcut : grabber.BoundShortcuts())
    std::printf("%s -> %s\n", qPrintable(shortcut.id),
                qPrintable(shortcut.properties.value("trigger_description").toString()));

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

  // A press of the dropped action, if it still came through, would arrive before the second one.
  Invoke(QStringLiteral("set-time"));
  Invoke(QStringLiteral("optimise"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !pressed.empty(); }, kWaitMs)) << stack_.Output();
  EXPECT_EQ(pressed, std::vector<int>{2});
}

}  // namespace
}  // namespace kesto::test
