// The tray icon as a StatusNotifierItem, read by a client on a private
// session bus as a tray host reads it: the properties and their D-Bus types
// (hosts such as waybar refuse an item whose IconPixmap or ToolTip has
// another signature), the pixels, when NewIcon goes out, the clicks, and
// the registration with a StatusNotifierWatcher.
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "dbus_test_peers.h"
#include "desktop/dbus/sni_tray_backend.h"
#include "desktop/dbus/sni_types.h"
#include "desktop/tray_icon_image.h"
#include "support/private_session_bus.h"

namespace kesto {
namespace {

using N = TrayNotification;
using test::CallAndWait;

constexpr const char* kPath = "/StatusNotifierItem";
constexpr const char* kInterface = "org.kde.StatusNotifierItem";

// The D-Bus signature of a property value as it came over the bus.
QString SignatureOf(const QVariant& value) {
  // Compound D-Bus types arrive as a QDBusArgument that carries its own signature. Plain values
  // are mapped from their Qt meta type instead, so a QString gives "s" and a bool "b".
  if (value.canConvert<QDBusArgument>()) return value.value<QDBusArgument>().currentSignature();
  return QString::fromLatin1(QDBusMetaType::typeToSignature(value.metaType()));
}

// Members are initialized in declaration order. So bus.Start runs before the two named connections
// are made, and notes and onNote exist before backend is built with a callback that uses them. The
// "item" connection exports the item and "client" plays the tray host.
struct SniFixture {
  test::PrivateSessionBus bus;
  bool started = bus.Start();
  QDBusConnection itemBus = bus.Connect("item");
  QDBusConnection client = bus.Connect("client");
  std::vector<N> notes;
  std::function<void(N)> onNote;
  // Every notification is recorded first, then passed to onNote when a test has set one.
  std::unique_ptr<SniTrayBackend> backend = std::make_unique<SniTrayBackend>(itemBus, [this](N n) {
    notes.push_back(n);
    if (onNote) onNote(n);
  });

  // The SNI pixmap and tool-tip types are registered here, so that qdbus_cast can unpack them in
  // the tests.
  SniFixture() { RegisterSniTypes(); }
  QString Service() const { return backend->ServiceName(); }
  // When the reply is an error, the EXPECT marks the test failed but the loop goes on. value(0) of
  // an empty argument list is an invalid QVariant, so callers get an empty value, not a crash.
  QVariant Get(const QString& name) {
    const QDBusMessage reply = test::GetProperty(client, Service(), kPath, kInterface, name);
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage)
        << name.toStdString() << ": " << reply.errorMessage().toStdString();
    return reply.arguments().value(0).value<QDBusVariant>().variant();
  }
  // The property arrives as a QDBusArgument, and qdbus_cast unpacks it into the list.
  SniPixmapList IconPixmap() { return qdbus_cast<SniPixmapList>(Get("IconPixmap")); }
  QDBusMessage Call(const char* method, const QVariantList& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(Service(), kPath, kInterface, method);
    call.setArguments(arguments);
    return CallAndWait(client, call);
  }
  // Signals sent before this call have arrived once it returns: the item's
  // connection keeps its messages in order.
  void RoundTrip() {
    QCoreApplication::processEvents();
    Get("Title");
  }
  // Waits at most ten seconds and returns false on timeout, which is why callers wrap it in
  // EXPECT_TRUE.
  bool WaitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 10000); }
};

// The pixel test expects this picture to go out as a 16x16 pixmap.
QImage Picture(QRgb fill) {
  QImage picture(kTrayIconSize, kTrayIconSize, QImage::Format_ARGB32);
  picture.fill(fill);
  return picture;
}

// Reads one pixel from the big-endian bytes at offset (y * width + x) * 4, alpha first. For
// example, (3, 2) in a 16-wide pixmap is at offset 140, and bytes FF AA BB CC there give
// 0xFFAABBCC.
quint32 PixelAt(const SniPixmap& pixmap, int x, int y) {
  const auto* bytes = reinterpret_cast<const uchar*>(pixmap.argb.constData()) + (y * pixmap.width + x) * 4;
  return (quint32(bytes[0]) << 24) | (quint32(bytes[1]) << 16) | (quint32(bytes[2]) << 8) | bytes[3];
}

// A menu, a picture and a tip are set before Show, so each property has a value to report. The
// three pixmap properties and ToolTip have no expected QVariant and are checked by signature
// alone.
TEST(SniItem, PropertiesHaveTheValuesAndTypesHostsExpect) {
  SniFixture f;
  ASSERT_TRUE(f.started) << f.bus.Error();
  QMenu menu;
  menu.addAction("終了");
  f.backend->SetMenu(&menu);
  f.backend->ShowPicture(Picture(qRgba(1, 2, 3, 255)));
  f.backend->SetToolTip("Kestomon");
  f.backend->Show();
  struct Case {
    const char* name;
    const char* signature;
    QVariant value;  // invalid: checked by the type only
  };
  const Case cases[] = {
      {"Category", "s", QString("ApplicationStatus")},
      {"Id", "s", QString("kestomon")},
      {"Title", "s", QString("Kestomon")},
      {"Status", "s", QString("Active")},
      {"WindowId", "i", 0},
      {"IconName", "s", QString()},
      {"IconThemePath", "s", QString()},
      {"OverlayIconName", "s", QString()},
      {"AttentionIconName", "s", QString()},
      {"AttentionMovieName", "s", QString()},
      {"ItemIsMenu", "b", false},
      {"Menu", "o", QVariant::fromValue(QDBusObjectPath("/MenuBar"))},
      {"IconPixmap", "a(iiay)", {}},
      {"OverlayIconPixmap", "a(iiay)", {}},
      {"AttentionIconPixmap", "a(iiay)", {}},
      {"ToolTip", "(sa(iiay)ss)", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QVariant value = f.Get(c.name);
    EXPECT_EQ(SignatureOf(value), c.signature);
    if (c.value.isValid()) {
      EXPECT_EQ(value, c.value);
    }
  }
  // The overlay pixmap must also be empty, beyond having the right type.
  EXPECT_TRUE(qdbus_cast<SniPixmapList>(f.Get("OverlayIconPixmap")).isEmpty());

  // GetAll (what most hosts do first) has every one of them.
  QDBusMessage getAll = QDBusMessage::createMethodCall(f.Service(), kPath, "org.freedesktop.DBus.Properties", "GetAll");
  getAll << QString(kInterface);
  // GetAll answers with a single a{sv} argument, unpacked here into a map.
  const QVariantMap all = qdbus_cast<QVariantMap>(CallAndWait(f.client, getAll).arguments().value(0));
  for (const Case& c : cases) EXPECT_TRUE(all.contains(c.name)) << c.name;
  // The QObject property objectName must not appear among the exported properties.
  EXPECT_FALSE(all.contains("objectName"));

  // The introspection shows the methods and signals with their arguments.
  QDBusMessage introspect =
      QDBusMessage::createMethodCall(f.Service(), kPath, "org.freedesktop.DBus.Introspectable", "Introspect");
  const QString xml = CallAndWait(f.client, introspect).arguments().value(0).toString();
  // The fragments are matched as plain substrings, so the attribute order must be exactly what the
  // exporter writes.
  const char* parts[] = {
      R"x(<property name="IconPixmap" type="a(iiay)" access="read")x",
      R"x(<property name="ToolTip" type="(sa(iiay)ss)" access="read")x",
      R"x(<method name="Activate">)x",
      R"x(<method name="Scroll">)x",
      R"x(<signal name="NewIcon">)x",
      R"x(<signal name="NewStatus">)x",
  };
  for (const char* part : parts) {
    EXPECT_TRUE(xml.contains(part)) << part << "\n" << xml.toStdString();
  }
}

TEST(SniItem, PictureGoesOutAtItsSizeAndPixelDoubled) {
  SniFixture f;
  ASSERT_TRUE(f.started) << f.bus.Error();
  QImage picture = Picture(qRgba(0, 0, 0, 0));
  picture.setPixel(0, 0, qRgba(0x11, 0x22, 0x33, 0x44));
  picture.setPixel(3, 2, qRgba(0xAA, 0xBB, 0xCC, 0xFF));
  picture.setPixel(15, 15, qRgba(0xFF, 0x00, 0x00, 0x80));
  f.backend->ShowPicture(picture);
  f.backend->Show();
  const SniPixmapList pixmaps = f.IconPixmap();
  // Exactly two pixmaps go out: the picture itself first, then a copy at twice its size.
  ASSERT_EQ(pixmaps.size(), 2);
  const SniPixmap& single = pixmaps[0];
  const SniPixmap& doubled = pixmaps[1];
  ASSERT_EQ(QSize(single.width, single.height), QSize(16, 16));
  ASSERT_EQ(single.argb.size(), 16 * 16 * 4);
  ASSERT_EQ(QSize(doubled.width, doubled.height), QSize(32, 32));
  ASSERT_EQ(doubled.argb.size(), 32 * 32 * 4);
  // Alpha first, then red, green, blue: network byte order.
  EXPECT_EQ(QByteArray(single.argb.constData(), 4), QByteArray("\x44\x11\x22\x33", 4));
  struct Case {
    int x, y;
    quint32 argb;
  };
  // Three set pixels and two untouched transparent ones. Each must also fill a 2x2 block in the
  // doubled pixmap: (3, 2) covers (6, 4), (7, 4), (6, 5) and (7, 5).
  const Case cases[] = {{0, 0, 0x44112233}, {3, 2, 0xFFAABBCC}, {15, 15, 0x80FF0000}, {4, 2, 0}, {7, 7, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(PixelAt(single, c.x, c.y), c.argb);
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx) EXPECT_EQ(PixelAt(doubled, 2 * c.x + dx, 2 * c.y + dy), c.argb);
  }
  // A picture of another format is converted, not misread.
  f.backend->ShowPicture(Picture(qRgba(0x10, 0x20, 0x30, 0xFF)).convertToFormat(QImage::Format_RGB32));
  // Index 1 is the doubled 32x32 pixmap, so x 31 is its last column. RGB32 has no alpha channel,
  // so the pixel must come back opaque, 0xFF102030.
  EXPECT_EQ(PixelAt(f.IconPixmap()[1], 31, 0), 0xFF102030u);
}

TEST(SniItem, NewIconOnlyWhenThePixelsChange) {
  SniFixture f;
  ASSERT_TRUE(f.started) << f.bus.Error();
  f.backend->Show();
  // The recorder listens on the client connection, as a host would.
  test::SignalRecorder newIcon(f.client, f.Service(), kPath, kInterface, "NewIcon");
  ASSERT_TRUE(newIcon.connected);
  QImage changed = Picture(qRgba(9, 9, 9, 255));
  changed.setPixel(5, 5, qRgba(1, 1, 1, 255));
  struct Step {
    const char* name;
    std::function<void(TrayBackend&)> show;
    std::size_t sent;
  };
  // Counts are per step: a new QImage with the same pixels sends nothing. Going from a picture to
  // an empty icon is a change, and back to a transparent picture is one again.
  const Step steps[] = {
      {"a first picture", [](TrayBackend& b) { b.ShowPicture(Picture(qRgba(9, 9, 9, 255))); }, 1},
      {"the same pixels again", [](TrayBackend& b) { b.ShowPicture(Picture(qRgba(9, 9, 9, 255))); }, 0},
      {"one pixel differs", [&](TrayBackend& b) { b.ShowPicture(changed); }, 1},
      {"the very same picture", [&](TrayBackend& b) { b.ShowPicture(changed); }, 0},
      {"no icon", [](TrayBackend& b) { b.ShowIcon(QIcon()); }, 1},
      {"no icon again", [](TrayBackend& b) { b.ShowIcon(QIcon()); }, 0},
      {"a picture after the icon", [](TrayBackend& b) { b.ShowPicture(Picture(qRgba(0, 0, 0, 0))); }, 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // The list is cleared before each step, so only that step's signals are counted.
    newIcon.received.clear();
    step.show(*f.backend);
    // After the round trip, every signal this step caused has arrived before the count is read.
    f.RoundTrip();
    EXPECT_EQ(newIcon.received.size(), step.sent);
  }
  // A hidden item has no listeners: nothing is sent.
  f.backend->Hide();
  newIcon.received.clear();
  f.backend->ShowPicture(changed);
  f.backend->Show();
  f.RoundTrip();
  EXPECT_TRUE(newIcon.received.empty());
  // The picture set while the item was hidden is still what the property carries: pixel (5, 5) of
  // changed is qRgba(1, 1, 1, 255), which reads as 0xFF010101.
  EXPECT_EQ(PixelAt(f.IconPixmap()[0], 5, 5), 0xFF010101u);
}

// A 64x64 red icon goes out at 16, 22, 32 and 48 pixels, in that order. Each pixmap is square, has
// four bytes per pixel, and is opaque red 0xFFFF0000 at its centre.
TEST(SniItem, AnIconGoesOutAtTheTraySizes) {
  SniFixture f;
  ASSERT_TRUE(f.started) << f.bus.Error();
  QPixmap drawn(64, 64);
  drawn.fill(Qt::red);
  f.backend->ShowIcon(QIcon(drawn));
  f.backend->Show();
  const SniPixmapList pixmaps = f.IconPixmap();
  std::vector<int> sizes;
  for (const SniPixmap& p : pixmaps) {
    sizes.push_back(p.width);
    EXPECT_EQ(p.width, p.height);
    EXPECT_EQ(p.argb.size(), p.width * p.height * 4);
    EXPECT_EQ(PixelAt(p, p.width / 2, p.height / 2), 0xFFFF0000u);
  }
  EXPECT_EQ(sizes, (std::vector<int>{16, 22, 32, 48}));

  // An empty icon still gives one 16x16 pixmap, all bytes zero, not an empty list.
  f.backend->ShowIcon(QIcon());
  const SniPixmapList blank = f.IconPixmap();
  ASSERT_EQ(blank.size(), 1);
  EXPECT_EQ(blank[0].argb, QByteArray(16 * 16 * 4, '\0'));
}

TEST(SniItem, ToolTipTitleAndTextAndNewToolTipOnChange) {
  SniFixture f;
  ASSERT_TRUE(f.started) << f.bus.Error();
  // A hold-off of 0 lets every tip change be announced at once.
  f.backend->SetToolTipHoldOff(0);
  f.backend->Show();
  test::SignalRecorder newTip(f.client, f.Service(), kPath, kInterface, "NewToolTip");
  struct Case {
    const char* tip;
    const char* title;
    const char* description;
    std::size_t sent;
  };
  // The first line of the tip becomes the title and the rest the description. Setting the same tip
  // again sends nothing, and an empty tip clears both fields and counts as a change.
  const Case cases[] = {
      {"CPU使用率 12%", "CPU使用率 12%", "", 1},
      {"CPU使用率 12%", "CPU使用率 12%", "", 0},
      {"Kestomon\n受信速度 3 KB/s", "Kestomon", "受信速度 3 KB/s", 1},
      {"", "", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tip);
    newTip.received.clear();
    f.backend->SetToolTip(QString::fromUtf8(c.tip));
    // This property read also acts as the round trip that brings the signal in before it is
    // counted.
    const SniToolTip tip = qdbus_cast<SniToolTip>(f.Get("ToolTip"));
    EXPECT_EQ(tip.title, QString::fromUtf8(c.title));
    EXPECT_EQ(tip.description, QString::fromUtf8(c.description));
    EXPECT_TRUE(tip.iconName.isEmpty());
    EXPECT_EQ(newTip.received.size(), c.sent);
  }
}

// The tip's figures change with nearly every refresh: the host is told at
// once after a quiet while, then at most once per hold-off, and whatever it
// reads is the current text.
TEST(SniItem, NewToolTipIsHeldOffWhileTheTipKeepsChanging) {
  SniFixture f;
  ASSERT_TRUE(f.started) << f.bus.Error();
  // With a one-hour hold-off, only the first change is announced during the test. The property
  // still reads the latest text, "CPU 3%".
  f.backend->SetToolTipHoldOff(3600 * 1000);
  f.backend->Show();
  test::SignalRecorder newTip(f.client, f.Service(), kPath, kInterface, "NewToolTip");
  for (const char* tip : {"Kestomon\nCPU 1%", "Kestomon\nCPU 2%", "Kestomon\nCPU 3%"})
    f.backend->SetToolTip(QString::fromUtf8(tip));
  f.RoundTrip();
  EXPECT_EQ(newTip.received.size(), 1u) << "the changes after the first wait";
  EXPECT_EQ(qdbus_cast<SniToolTip>(f.Get("ToolTip")).description, QStringLiteral("CPU 3%"));

  // With a short hold-off the waiting change is announced when it ends.
  SniFixture g;
  ASSERT_TRUE(g.started) << g.bus.Error();
  // With 50 ms, the first tip is announced at once and the second when the hold-off ends, two in
  // all. The round trip after the wait checks that no third one follows.
  g.backend->SetToolTipHoldOff(50);
  g.backend->Show();
  test::SignalRecorder later(g.client, g.Service(), kPath, kInterface, "NewToolTip");
  g.backend->SetToolTip(QStringLiteral("Kestomon\nCPU 1%"));
  g.backend->SetToolTip(QStringLiteral("Kestomon\nCPU 2%"));
  EXPECT_TRUE(g.WaitFor([&] { return later.received.size() >= 2; }));
  g.RoundTrip();
  EXPECT_EQ(later.received.size(), 2u);
}

TEST(SniItem, HostClicksReachTheClickRules) {
  struct Case {
    const char* method;
    std::vector<N> notes;
  };
  // Each host method becomes a press and release of one button. A fresh fixture per case keeps
  // notes empty at the start.
  const Case cases[] = {
      {"Activate", {N::LeftDown, N::LeftUp}},
      {"SecondaryActivate", {N::MiddleDown, N::MiddleUp}},
      {"ContextMenu", {N::RightDown, N::RightUp}},  // no menu of its own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    SniFixture f;
    ASSERT_TRUE(f.started) << f.bus.Error();
    f.backend->Show();
    const QDBusMessage reply = f.Call(c.method, {10, 20});
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_TRUE(f.WaitFor([&] { return f.notes.size() >= c.notes.size(); }));
    EXPECT_EQ(f.notes, c.notes);
  }
}

// The program may open a modal dialog on a click (the window's own menu
// entries do); the host must have its answer by then.
TEST(SniItem, TheHostHasItsAnswerBeforeTheClickIsHandled) {
  // The call is sent asynchronously, so the test thread is free while the item handles it. onNote
  // runs on LeftUp and waits there for the reply, which succeeds only if the item answered before
  // passing the click on.
  SniFixture f;
  ASSERT_TRUE(f.started) << f.bus.Error();
  f.backend->Show();
  QDBusMessage call = QDBusMessage::createMethodCall(f.Service(), kPath, kInterface, "Activate");
  call << 0 << 0;
  QDBusPendingCall pending = f.client.asyncCall(call);
  bool answeredWhileHandling = false;
  f.onNote = [&](N n) {
    if (n == N::LeftUp) answeredWhileHandling = QTest::qWaitFor([&] { return pending.isFinished(); }, 10000);
  };
  // The event loop in this wait is what dispatches the queued Activate call.
  EXPECT_TRUE(f.WaitFor([&] { return f.notes.size() == 2; }));
  EXPECT_TRUE(answeredWhileHandling);
  EXPECT_FALSE(pending.isError());
}

TEST(SniItem, ContextMenuPopsTheMenuUpWhereTheHostSays) {
  SniFixture f;
  ASSERT_TRUE(f.started) << f.bus.Error();
  QMenu menu;
  menu.addAction("終了");
  f.backend->SetMenu(&menu);
  f.backend->Show();
  // The host's coordinates (40, 50) become the menu's position. With a menu set, no button notes
  // are raised.
  EXPECT_EQ(f.Call("ContextMenu", {40, 50}).type(), QDBusMessage::ReplyMessage);
  EXPECT_TRUE(f.WaitFor([&] { return menu.isVisible(); }));
  EXPECT_EQ(menu.pos(), QPoint(40, 50));
  EXPECT_TRUE(f.notes.empty());
  // Scrolling means nothing to the gadget, but is answered.
  EXPECT_EQ(f.Call("Scroll", {120, QString("vertical")}).type(), QDBusMessage::ReplyMessage);
}

TEST(SniRegistration, TheWatcherIsToldAgainWhenItRestarts) {
  SniFixture f;
  ASSERT_TRUE(f.started) << f.bus.Error();
  auto first = std::make_unique<test::RecordingWatcher>();
  // The first watcher uses a connection of its own, so closing that connection removes it from the
  // bus.
  ASSERT_TRUE(first->Start(f.bus.Connect("watcher1")));
  f.backend->Show();
  EXPECT_TRUE(f.WaitFor([&] { return first->registered.contains(f.Service()); }));
  EXPECT_TRUE(f.client.interface()->isServiceRegistered(f.Service()).value());

  // The panel goes away and starts again.
  QDBusConnection::disconnectFromBus("watcher1");
  EXPECT_TRUE(
      f.WaitFor([&] { return !f.client.interface()->isServiceRegistered("org.kde.StatusNotifierWatcher").value(); }));
  test::RecordingWatcher second;
  ASSERT_TRUE(second.Start(f.bus.Connect("watcher2")));
  EXPECT_TRUE(f.WaitFor([&] { return second.registered.contains(f.Service()); }));
  // The restart must bring exactly one registration, not a repeat.
  EXPECT_EQ(second.registered.size(), 1);

  // Hidden, the item gives its name up; shown, it is back with the watcher.
  f.backend->Hide();
  EXPECT_TRUE(f.WaitFor([&] { return !f.client.interface()->isServiceRegistered(f.Service()).value(); }));
  f.backend->Show();
  // After Hide gives the service name up, Show registers the item with the watcher again, so the
  // watcher now has two entries.
  EXPECT_TRUE(f.WaitFor([&] { return second.registered.size() == 2; }));
  EXPECT_TRUE(f.client.interface()->isServiceRegistered(f.Service()).value());
}

TEST(SniRegistration, AnItemShownBeforeAnyWatcherRegistersWhenOneStarts) {
  SniFixture f;
  ASSERT_TRUE(f.started) << f.bus.Error();
  // No watcher exists yet when the item is shown. Registration must happen once one starts.
  f.backend->Show();
  test::RecordingWatcher late;
  ASSERT_TRUE(late.Start(f.bus.Connect("watcher")));
  EXPECT_TRUE(f.WaitFor([&] { return late.registered.contains(f.Service()); }));
}

TEST(SniTrayBackend, DetectsAWatcherOnTheBus) {
  SniFixture f;
  ASSERT_TRUE(f.started) << f.bus.Error();
  EXPECT_FALSE(SniTrayBackend::Detect(f.client));
  test::RecordingWatcher watcher;
  ASSERT_TRUE(watcher.Start(f.bus.Connect("watcher")));
  EXPECT_TRUE(SniTrayBackend::Detect(f.client));
  // A connection name that was never connected gives false rather than an error.
  EXPECT_FALSE(SniTrayBackend::Detect(QDBusConnection("no such connection")));
}

}  // namespace
}  // namespace kesto
