// The shortcut portal's pure parts: a stored combination as trigger text,
// our action names, the predicted paths, and what is made of a peer's
// answers of the wrong shape.
#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QTest>

#include <optional>

#include "desktop/dbus/portal_shortcuts.h"
#include "desktop/dbus/shortcut_trigger.h"
#include "support/private_session_bus.h"

namespace kesto::dbus {
namespace {

TEST(PortalTrigger, ShortCutBecomesPreferredTriggerText) {
  struct Case {
    const char* name;
    std::uint16_t combination;
    const char* expected;
  };
  // Modifiers always appear in the order CTRL, ALT, SHIFT, LOGO, whatever the bit order; a key
  // without a name, modifiers with no key, and 0 all give empty text.
  const Case cases[] = {
      {"Ctrl+Alt+W", 0xC000 | 'W', "CTRL+ALT+W"},
      {"Alt+F5", 0x8000 | 0x74, "ALT+F5"},
      {"F1 alone", 0x70, "F1"},
      {"F24, the last F-key", 0x4000 | 0x87, "CTRL+F24"},
      {"a digit", 0x4000 | '7', "CTRL+7"},
      {"Shift+Alt+1", 0xA000 | '1', "ALT+SHIFT+1"},
      {"all three modifiers", 0xE000 | 'Q', "CTRL+ALT+SHIFT+Q"},
      {"keypad digit", 0x4000 | 0x63, "CTRL+KP_3"},
      {"Page Up is Prior", 0x8000 | 0x21, "ALT+Prior"},
      {"space", 0x4000 | 0x20, "CTRL+space"},
      {"OEM minus", 0x4000 | 0xBD, "CTRL+minus"},
      {"key with no name (VK 0xE5)", 0x4000 | 0xE5, ""},
      {"modifiers without a key", 0xC000, ""},
      {"nothing", 0, ""},
      {"Super+A", 0x1000 | 'A', "LOGO+A"},
      {"Ctrl+Super+M", 0x5000 | 'M', "CTRL+LOGO+M"},
      {"all four modifiers", 0xF000 | 0x78, "CTRL+ALT+SHIFT+LOGO+F9"},
      {"Super alone", 0x5B, "Super_L"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PreferredTrigger(SplitHotKey(c.combination)).toStdString(), c.expected);
  }
}

TEST(PortalActions, NamesRoundTripAndStrangersAreRejected) {
  // Each id maps to a name and back, and each has a non-empty description.
  for (int id : {1, 2, 3, 4, 7}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(ShortcutId(ShortcutName(id)), id);
    EXPECT_FALSE(ShortcutDescription(id).isEmpty());
  }
  EXPECT_EQ(ShortcutName(1), "show-hide");
  EXPECT_EQ(ShortcutName(4), "set-time");
  // Strangers include an empty name, a name with a missing, bad, zero-padded or overflowing
  // number, "hot-key-1", and an upper-case known name.
  for (const char* stranger :
       {"", "show", "hot-key-", "hot-key-x", "hot-key-1", "hot-key-07", "hot-key-99999999999", "SHOW-HIDE"}) {
    SCOPED_TRACE(stranger);
    EXPECT_FALSE(ShortcutId(QString::fromLatin1(stranger)).has_value());
  }
}

TEST(PortalPaths, SenderBecomesAPathElement) {
  // The sender loses its colon and its dots become underscores, so ":1.42" becomes "1_42".
  EXPECT_EQ(PortalObjectPath("request", ":1.42", "tok_1"), "/org/freedesktop/portal/desktop/request/1_42/tok_1");
  EXPECT_EQ(PortalObjectPath("session", ":1.7.3", "s"), "/org/freedesktop/portal/desktop/session/1_7_3/s");
}

TEST(PortalAnswers, ResponsesOfTheWrongShapeAreRefused) {
  const QVariantMap results{{"x", 1}};
  // A well-formed answer has exactly two arguments: an unsigned code and a map.
  const auto ok = ParseResponse({QVariant::fromValue(1u), results});
  ASSERT_TRUE(ok.has_value());
  EXPECT_EQ(ok->code, 1u);
  EXPECT_EQ(ok->results, results);
  EXPECT_FALSE(ParseResponse({}).has_value());
  EXPECT_FALSE(ParseResponse({QVariant::fromValue(0u)}).has_value());
  EXPECT_FALSE(ParseResponse({QVariant::fromValue(QString("0")), results}).has_value());
  EXPECT_FALSE(ParseResponse({QVariant::fromValue(0u), QVariant::fromValue(QString("x"))}).has_value());
  // Too few arguments, a code of the wrong type, results that are not a map, or a third argument
  // all give nullopt.
  EXPECT_FALSE(ParseResponse({QVariant::fromValue(0u), results, results}).has_value());
}

TEST(PortalAnswers, SessionHandleIsAStringOrAPath) {
  // The handle may come as a string or as an object path; any other type, or a missing handle,
  // gives an empty string.
  EXPECT_EQ(SessionHandleFrom({{"session_handle", QString("/a/b")}}), "/a/b");
  EXPECT_EQ(SessionHandleFrom({{"session_handle", QVariant::fromValue(QDBusObjectPath("/a/c"))}}), "/a/c");
  EXPECT_EQ(SessionHandleFrom({{"session_handle", 5}}), "");
  EXPECT_EQ(SessionHandleFrom({}), "");
  // A string that is no object path would make every later call to it fail.
  for (const char* bad : {"", "a/b", "/a/", "/a//b", "/a-b", "/a b", "/ä"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(SessionHandleFrom({{"session_handle", QString::fromUtf8(bad)}}), "");
  }
  // The root path "/" is a valid object path, so it is kept.
  EXPECT_EQ(SessionHandleFrom({{"session_handle", QString("/")}}), "/");
}

// Sends `results` as a signal's a{sv} across a bus of the test's own and
// gives back what the receiving side made of it: nested values arrive as
// Qt makes them from the wire.
class Loopback : public QObject {
  Q_OBJECT

 public:
  QVariantMap RoundTrip(const QVariantMap& results) {
    // Each round trip starts its own bus, so the results of one call cannot leak into the next.
    test::PrivateSessionBus bus;
    if (!bus.Start()) {
      ADD_FAILURE() << bus.Error();
      return {};
    }
    QDBusConnection receiver = bus.Connect("loopback-receiver");
    QDBusConnection sender = bus.Connect("loopback-sender");
    // Cleared first, so a result left from an earlier round trip is not taken for this one.
    received_.reset();
    receiver.connect(QString(), "/t", "t.T", "Results", this, SLOT(Take(QDBusMessage)));
    // Addressed to the receiver: its match rule may not be in place yet.
    QDBusMessage signal = QDBusMessage::createTargetedSignal(receiver.baseService(), "/t", "t.T", "Results");
    signal << results;
    sender.send(signal);
    if (!QTest::qWaitFor([&] { return received_.has_value(); }, 20000)) ADD_FAILURE() << "nothing arrived";
    return received_.value_or(QVariantMap{});
  }

 private slots:
  void Take(const QDBusMessage& message) {
    // Anything that is not a map turns into {"not": "a map"}, which matches no map a test sends.
    received_ = VariantMapFrom(message.arguments().value(0)).value_or(QVariantMap{{"not", "a map"}});
  }

 private:
  std::optional<QVariantMap> received_;
};

TEST(PortalAnswers, ShortcutListIsReadOnlyWhenItHasTheRightSignature) {
  // Must be registered before a PortalShortcutList is placed in a QVariant or sent.
  RegisterPortalShortcutTypes();
  Loopback loopback;
  const PortalShortcutList sent{{"show-hide", {{"trigger_description", "Ctrl+Alt+W"}}}, {"optimise", {}}};
  const PortalShortcutList read = ShortcutsFrom(loopback.RoundTrip({{"shortcuts", QVariant::fromValue(sent)}}));
  ASSERT_EQ(read.size(), 2);
  EXPECT_EQ(read[0].id, "show-hide");
  EXPECT_EQ(read[0].properties.value("trigger_description").toString(), "Ctrl+Alt+W");
  EXPECT_EQ(read[1].id, "optimise");

  // A string list, a plain string, a map and a missing key all lack the list's signature.
  const QVariantMap wrongShapes[] = {
      {{"shortcuts", QStringList{"show-hide"}}},
      {{"shortcuts", QString("show-hide")}},
      {{"shortcuts", QVariant::fromValue(QVariantMap{{"show-hide", 1}})}},
      {},
  };
  // Each wrong shape yields an empty list, never a partial one.
  for (const QVariantMap& wrong : wrongShapes) EXPECT_TRUE(ShortcutsFrom(loopback.RoundTrip(wrong)).isEmpty());
}

}  // namespace
}  // namespace kesto::dbus

#include "portal_shortcuts_test.moc"
