// The program's menu as com.canonical.dbusmenu, read by a client on a
// private session bus as a tray host reads it: the tree and the items'
// properties, clicks, errors for ids that name nothing, and the signals
// that tell the host what changed.
#include <QActionGroup>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "dbus_test_peers.h"
#include "desktop/dbus/dbusmenu_exporter.h"
#include "desktop/dbus/dbusmenu_item_properties.h"
#include "desktop/dbus/dbusmenu_types.h"
#include "support/private_session_bus.h"

namespace kesto {
namespace {

using test::CallAndWait;

// Object path under which the exporter registers the menu; calls and signal subscriptions both
// address it.
constexpr const char* kPath = "/MenuBar";
// Protocol interface carrying the menu methods, properties and signals.
constexpr const char* kInterface = "com.canonical.dbusmenu";

// A menu shaped like the program's: entries with mnemonics, a separator, a
// submenu of exclusive choices, a disabled entry, a check box, an entry
// with a shortcut, a hidden one, and a submenu filled as it opens.
struct ProgramLikeMenu {
  // Members initialise in declaration order, so the menu exists before any action is added to it.
  // The root children are then about, separator, tray, settings, top, tom, save, hidden and skins:
  // nine in all, with tray at index 2 and save at index 6.
  QMenu menu;
  QAction* about = menu.addAction("バージョン情報(&A)");
  QAction* separator = menu.addSeparator();
  QMenu* tray = menu.addMenu("トレイ表示切り替え");
  // Parented to the menu; adding the checkable choices to it makes them exclusive, so checking one
  // unchecks the others.
  QActionGroup choices{&menu};
  QAction* none = tray->addAction("なし");
  QAction* cpu = tray->addAction("CPU使用率");
  QAction* mail = tray->addAction("メール数");
  QAction* settings = menu.addAction("設定");
  QAction* top = menu.addAction("常にトップにする");
  // In Qt "&&" is a literal ampersand, and dbusmenu needs the underscore doubled, so the exported
  // label is "Tom & Jerry__2".
  QAction* tom = menu.addAction("Tom && Jerry_2");
  QAction* save = menu.addAction("&Save");
  QAction* hidden = menu.addAction("隠れた項目");
  QMenu* skins = menu.addMenu("スキン");

  ProgramLikeMenu() {
    for (QAction* choice : {none, cpu, mail}) {
      choice->setCheckable(true);
      choices.addAction(choice);
    }
    cpu->setChecked(true);
    settings->setEnabled(false);
    top->setCheckable(true);
    top->setChecked(true);
    save->setShortcut(QKeySequence("Ctrl+S"));
    hidden->setVisible(false);
    // The submenu gains "default" only while it is empty, so a second opening adds nothing.
    QObject::connect(skins, &QMenu::aboutToShow, skins, [this] {
      if (skins->isEmpty()) skins->addAction("default");
    });
  }
};

// Declaration order gives the startup sequence: start the bus, open two separate connections,
// build the menu, then export it. The client therefore reaches the exporter through the bus, as a
// host would.
struct MenuFixture {
  test::PrivateSessionBus bus;
  // The result is kept rather than checked here, so each test can assert it and print bus.Error().
  bool started = bus.Start();
  QDBusConnection menuBus = bus.Connect("menu");
  QDBusConnection client = bus.Connect("client");
  ProgramLikeMenu m;
  // Built last, once the menu it exports exists.
  DBusMenuExporter exporter{menuBus, kPath, &m.menu};

  // Registers the dbusmenu types with QtDBus before any call marshals them.
  MenuFixture() { RegisterDBusMenuTypes(); }
  // Addresses the exporter by its connection's unique name and waits with the event loop running,
  // since the exporter lives in this process.
  QDBusMessage Call(const char* method, const QVariantList& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(menuBus.baseService(), kPath, kInterface, method);
    call.setArguments(arguments);
    return CallAndWait(client, call);
  }
  // The GetLayout reply is a revision number (u) followed by the tree; the tree is argument 1.
  DBusMenuLayoutItem Layout(int parent, int depth, const QStringList& names = {}) {
    const QDBusMessage reply = Call("GetLayout", {parent, depth, names});
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(reply.signature(), "u(ia{sv}av)");
    return qdbus_cast<DBusMenuLayoutItem>(reply.arguments().value(1));
  }
  // Changes waiting for the turn to end are sent, and signals sent before
  // the answer to this call have arrived once it returns.
  void RoundTrip() {
    // Running events first sends changes queued for the end of the turn. The property Get then
    // acts as a barrier: signals sent before its reply arrive before it.
    QCoreApplication::processEvents();
    test::GetProperty(client, menuBus.baseService(), kPath, kInterface, "Version");
  }
};

// Mnemonic "&" becomes "_", "&&" becomes "&", "_" becomes "__", and a lone trailing "&" is
// dropped. For "&&&x", the first pair yields "&" and the remaining "&x" yields "_x", giving "&_x".
TEST(DBusMenuLabel, MnemonicsAndUnderscores) {
  struct Case {
    const char* qt;
    const char* dbusmenu;
  };
  const Case cases[] = {
      {"&File", "_File"},
      {"バージョン情報(&A)", "バージョン情報(_A)"},
      {"Tom && Jerry", "Tom & Jerry"},
      {"snake_case", "snake__case"},
      {"時刻合わせ", "時刻合わせ"},
      {"trailing &", "trailing "},
      {"&&&x", "&_x"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DBusMenuLabel(QString::fromUtf8(c.qt)).toStdString(), std::string(c.dbusmenu)) << c.qt;
}

TEST(DBusMenuExporter, LayoutIsTheMenuTreeWithEachEntrysProperties) {
  MenuFixture f;
  ASSERT_TRUE(f.started) << f.bus.Error();
  ASSERT_TRUE(f.exporter.Exported());
  // Parent 0 with depth -1 asks for the whole tree.
  const DBusMenuLayoutItem root = f.Layout(0, -1);
  EXPECT_EQ(root.id, 0);
  EXPECT_EQ(root.properties.value("children-display"), QString("submenu"));
  using Map = QVariantMap;
  struct Row {
    QAction* action;
    Map properties;
  };
  const Row rows[] = {
      {f.m.about, Map{{"label", "バージョン情報(_A)"}}},
      {f.m.separator, Map{{"type", "separator"}}},
      {f.m.tray->menuAction(), Map{{"label", "トレイ表示切り替え"}, {"children-display", "submenu"}}},
      {f.m.settings, Map{{"label", "設定"}, {"enabled", false}}},
      {f.m.top, Map{{"label", "常にトップにする"}, {"toggle-type", "checkmark"}, {"toggle-state", 1}}},
      {f.m.tom, Map{{"label", "Tom & Jerry__2"}}},
      {f.m.save, Map{{"label", "_Save"}, {"shortcut", {}}}},
      // Qt disables what it hides.
      {f.m.hidden, Map{{"label", "隠れた項目"}, {"visible", false}, {"enabled", false}}},
      {f.m.skins->menuAction(), Map{{"label", "スキン"}, {"children-display", "submenu"}}},
  };
  ASSERT_EQ(root.children.size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].action->text().toStdString());
    const DBusMenuLayoutItem& item = root.children[qsizetype(i)];
    EXPECT_EQ(item.id, f.exporter.IdOf(rows[i].action));
    // Keys are compared exactly, so any property sent at its default value fails here. Values are
    // compared only where the row's value is valid, so the shortcut's value is checked separately
    // below.
    EXPECT_EQ(item.properties.keys(), rows[i].properties.keys());
    for (auto it = rows[i].properties.begin(); it != rows[i].properties.end(); ++it)
      if (it.value().isValid()) {
        EXPECT_EQ(item.properties.value(it.key()), it.value()) << it.key().toStdString();
      }
  }
  // The shortcut as chords of key names (aas).
  const QDBusArgument shortcut = root.children[6].properties.value("shortcut").value<QDBusArgument>();
  EXPECT_EQ(shortcut.currentSignature(), "aas");
  EXPECT_EQ(qdbus_cast<DBusMenuShortcut>(shortcut), (DBusMenuShortcut{{"Control", "S"}}));

  // The exclusive choices are radio items, exactly one of them on.
  const DBusMenuLayoutItem& tray = root.children[2];
  ASSERT_EQ(tray.children.size(), 3);
  const char* labels[] = {"なし", "CPU使用率", "メール数"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(tray.children[i].properties.value("label").toString(), QString::fromUtf8(labels[i]));
    EXPECT_EQ(tray.children[i].properties.value("toggle-type"), QString("radio"));
    // toggle-state is 1 for the checked choice (cpu, index 1) and 0 for the others.
    EXPECT_EQ(tray.children[i].properties.value("toggle-state"), i == 1 ? 1 : 0);
  }
  // Ids stay what they were.
  EXPECT_EQ(f.Layout(0, -1).children[2].children[1].id, tray.children[1].id);
}

// Depth -1 returns all levels, 1 returns children only, and 0 returns the root alone. A submenu id
// as parent returns that submenu's subtree.
TEST(DBusMenuExporter, DepthAndPropertyNamesLimitTheAnswer) {
  MenuFixture f;
  ASSERT_TRUE(f.started) << f.bus.Error();
  const int trayId = f.exporter.IdOf(f.m.tray->menuAction());
  struct Case {
    const char* name;
    int parent, depth;
    QStringList names;
    qsizetype children, grandchildrenOfTray;
  };
  const Case cases[] = {
      {"the whole tree", 0, -1, {}, 9, 3},
      {"one level", 0, 1, {}, 9, 0},
      {"the root alone", 0, 0, {}, 0, 0},
      {"a submenu", trayId, -1, {}, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DBusMenuLayoutItem item = f.Layout(c.parent, c.depth, c.names);
    EXPECT_EQ(item.id, c.parent);
    EXPECT_EQ(item.children.size(), c.children);
    // Grandchildren are counted only when the root answer has a third child, which is the tray
    // submenu.
    if (c.parent == 0 && item.children.size() > 2) {
      EXPECT_EQ(item.children[2].children.size(), c.grandchildrenOfTray);
    }
  }
  // Naming "label" limits every item to that one property. A separator has none, so its map is
  // empty.
  const DBusMenuLayoutItem labels = f.Layout(0, 1, {"label"});
  EXPECT_EQ(labels.children[0].properties, (QVariantMap{{"label", "バージョン情報(_A)"}}));
  EXPECT_TRUE(labels.children[1].properties.isEmpty());  // a separator has no label

  // Unlike the single-item calls, GetGroupProperties leaves out the unknown 999 instead of
  // failing. Only the tray item comes back.
  const QDBusMessage group =
      f.Call("GetGroupProperties", {QVariant::fromValue(QList<int>{trayId, 999}), QStringList()});
  const auto items = qdbus_cast<QList<DBusMenuItem>>(group.arguments().value(0));
  ASSERT_EQ(items.size(), 1);
  EXPECT_EQ(items[0].id, trayId);
  // The value arrives wrapped in a QDBusVariant; the checked entry reports 1.
  const QDBusMessage label = f.Call("GetProperty", {f.exporter.IdOf(f.m.top), QString("toggle-state")});
  EXPECT_EQ(label.arguments().value(0).value<QDBusVariant>().variant(), 1);
}

TEST(DBusMenuExporter, ProtocolProperties) {
  MenuFixture f;
  ASSERT_TRUE(f.started) << f.bus.Error();
  struct Case {
    const char* name;
    QVariant value;
  };
  // Version is unsigned, so 3u and not 3.
  const Case cases[] = {{"Version", 3u}, {"TextDirection", "ltr"}, {"Status", "normal"}};
  for (const Case& c : cases) {
    const QDBusMessage reply = test::GetProperty(f.client, f.menuBus.baseService(), kPath, kInterface, c.name);
    EXPECT_EQ(reply.arguments().value(0).value<QDBusVariant>().variant(), c.value) << c.name;
  }
  const QDBusMessage paths = test::GetProperty(f.client, f.menuBus.baseService(), kPath, kInterface, "IconThemePath");
  EXPECT_EQ(paths.arguments().value(0).value<QDBusVariant>().variant().toStringList(), QStringList());
}

// The handler blocks the way a modal dialog would, waiting for the Event reply. The test passes
// only if the exporter answers before it triggers the action.
TEST(DBusMenuExporter, ClickTriggersTheEntryAfterTheAnswer) {
  MenuFixture f;
  ASSERT_TRUE(f.started) << f.bus.Error();
  f.Layout(0, -1);
  int aboutClicks = 0;
  // Set before the handler can run, because the call is served only while qWaitFor spins the event
  // loop.
  QDBusPendingCall* pendingClick = nullptr;
  bool answeredWhileHandling = false;
  QObject::connect(f.m.about, &QAction::triggered, [&] {
    ++aboutClicks;
    // As a modal dialog would: the host must have its answer by now.
    answeredWhileHandling = QTest::qWaitFor([&] { return pendingClick->isFinished(); }, 10000);
  });
  QDBusMessage event = QDBusMessage::createMethodCall(f.menuBus.baseService(), kPath, kInterface, "Event");
  // Event arguments are: item id, event name, a data variant and an unsigned timestamp.
  event << f.exporter.IdOf(f.m.about) << QString("clicked") << QVariant::fromValue(QDBusVariant(0)) << 0u;
  QDBusPendingCall pending = f.client.asyncCall(event);
  pendingClick = &pending;
  EXPECT_TRUE(QTest::qWaitFor([&] { return aboutClicks == 1; }, 10000));
  EXPECT_TRUE(answeredWhileHandling);
  EXPECT_FALSE(pending.isError());

  // A radio choice: the group moves its check.
  EXPECT_EQ(f.Call("Event", {f.exporter.IdOf(f.m.mail), "clicked", QVariant::fromValue(QDBusVariant(0)), 0u}).type(),
            QDBusMessage::ReplyMessage);
  // Clicking mail lets the group move the check away from cpu.
  EXPECT_TRUE(QTest::qWaitFor([&] { return f.m.mail->isChecked(); }, 10000));
  EXPECT_FALSE(f.m.cpu->isChecked());
  // A disabled entry stays untouched; other events than a click do nothing.
  int settingsClicks = 0;
  QObject::connect(f.m.settings, &QAction::triggered, [&] { ++settingsClicks; });
  f.Call("Event", {f.exporter.IdOf(f.m.settings), "clicked", QVariant::fromValue(QDBusVariant(0)), 0u});
  f.Call("Event", {f.exporter.IdOf(f.m.about), "hovered", QVariant::fromValue(QDBusVariant(0)), 0u});
  // The round trip and processEvents let any queued trigger run before the counts are read, so a
  // zero really means nothing was triggered.
  f.RoundTrip();
  QCoreApplication::processEvents();
  EXPECT_EQ(settingsClicks, 0);
  EXPECT_EQ(aboutClicks, 1);

  // The same through EventGroup.
  QList<DBusMenuEvent> events{{f.exporter.IdOf(f.m.none), "clicked", QDBusVariant(0), 0},
                              {999, "clicked", QDBusVariant(0), 0}};
  // EventGroup returns the ids it could not find and still applies the valid events, so none ends
  // up checked.
  const QDBusMessage group = f.Call("EventGroup", {QVariant::fromValue(events)});
  EXPECT_EQ(qdbus_cast<QList<int>>(group.arguments().value(0)), QList<int>{999});
  EXPECT_TRUE(QTest::qWaitFor([&] { return f.m.none->isChecked(); }, 10000));
}

TEST(DBusMenuExporter, IdsThatNameNothingAreErrors) {
  MenuFixture f;
  ASSERT_TRUE(f.started) << f.bus.Error();
  auto* gone = f.m.menu.addAction("消える項目");
  const int goneId = f.exporter.IdOf(gone);
  // Deleting the action must retire its id, so goneId joins 999 and -1 as ids that name nothing.
  delete gone;
  const QVariant noData = QVariant::fromValue(QDBusVariant(0));
  struct Case {
    const char* name;
    const char* method;
    QVariantList arguments;
  };
  // Every method must return an error for each of the three ids.
  for (const int id : {999, goneId, -1}) {
    const Case cases[] = {
        {"layout", "GetLayout", {id, -1, QStringList()}},
        {"property", "GetProperty", {id, QString("label")}},
        {"event", "Event", {id, QString("clicked"), noData, 0u}},
        {"about to show", "AboutToShow", {id}},
        {"events", "EventGroup", {QVariant::fromValue(QList<DBusMenuEvent>{{id, "clicked", QDBusVariant(0), 0}})}},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << " " << id);
      const QDBusMessage reply = f.Call(c.method, c.arguments);
      EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
      EXPECT_FALSE(reply.errorMessage().isEmpty());
    }
  }
  // A property an entry does not have is an error too.
  EXPECT_EQ(f.Call("GetProperty", {f.exporter.IdOf(f.m.about), QString("toggle-state")}).type(),
            QDBusMessage::ErrorMessage);
  // The menu still answers.
  EXPECT_EQ(f.Layout(0, -1).children.size(), 9);
}

TEST(DBusMenuExporter, ChangesAreSentOncePerTurnAndOnlyWhenSomethingChanged) {
  MenuFixture f;
  ASSERT_TRUE(f.started) << f.bus.Error();
  const QString service = f.menuBus.baseService();
  // Subscribed on the client connection, as a host listens.
  test::SignalRecorder layout(f.client, service, kPath, kInterface, "LayoutUpdated");
  test::SignalRecorder items(f.client, service, kPath, kInterface, "ItemsPropertiesUpdated");
  ASSERT_TRUE(layout.connected && items.connected);
  f.Layout(0, -1);
  const int trayId = f.exporter.IdOf(f.m.tray->menuAction());
  using Map = QVariantMap;
  // layouts is the expected number of LayoutUpdated signals. updated and removed are the expected
  // parts of one ItemsPropertiesUpdated signal, where removed lists properties that went back to
  // their default.
  struct Step {
    const char* name;
    std::function<void()> change;
    std::size_t layouts;
    QList<DBusMenuItem> updated;
    QList<DBusMenuItemKeys> removed;
  };
  const Step steps[] = {
      {"a new text",
       [&] { f.m.about->setText("情報"); },
       0,
       {{f.exporter.IdOf(f.m.about), Map{{"label", "情報"}}}},
       {}},
      {"another choice checked",
       [&] { f.m.none->setChecked(true); },
       0,
       {{f.exporter.IdOf(f.m.none), Map{{"toggle-state", 1}}}, {f.exporter.IdOf(f.m.cpu), Map{{"toggle-state", 0}}}},
       {}},
      {"enabled again: the property goes back to its default",
       [&] { f.m.settings->setEnabled(true); },
       0,
       {},
       {{f.exporter.IdOf(f.m.settings), {"enabled"}}}},
      {"changed and changed back in one turn",
       [&] {
         // Unchecked and rechecked in the same turn: the final state matches the last sent one, so
         // no signal is expected.
         f.m.top->setChecked(false);
         f.m.top->setChecked(true);
       },
       0,
       {},
       {}},
      {"the same text again", [&] { f.m.tom->setText("Tom && Jerry_2"); }, 0, {}, {}},
      {"two entries added to a submenu",
       [&] {
         // Two additions within one turn must produce a single LayoutUpdated.
         f.m.tray->addAction("受信速度");
         f.m.tray->addAction("送信速度");
       },
       1,
       {},
       {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    layout.received.clear();
    items.received.clear();
    step.change();
    // Each step's signals are collected in one turn before the counts are compared.
    f.RoundTrip();
    EXPECT_EQ(layout.received.size(), step.layouts);
    const bool itemsExpected = !step.updated.isEmpty() || !step.removed.isEmpty();
    // All property changes of one turn are sent in at most one signal.
    ASSERT_EQ(items.received.size(), itemsExpected ? 1u : 0u);
    if (!itemsExpected) continue;
    auto updated = qdbus_cast<QList<DBusMenuItem>>(items.received[0].arguments().value(0));
    const auto removed = qdbus_cast<QList<DBusMenuItemKeys>>(items.received[0].arguments().value(1));
    // Sorted by id because the signal's order is not checked; the expected lists are written in
    // ascending id.
    std::sort(updated.begin(), updated.end(), [](auto& a, auto& b) { return a.id < b.id; });
    ASSERT_EQ(updated.size(), step.updated.size());
    for (qsizetype i = 0; i < updated.size(); ++i) {
      EXPECT_EQ(updated[i].id, step.updated[i].id);
      EXPECT_EQ(updated[i].properties, step.updated[i].properties);
    }
    ASSERT_EQ(removed.size(), step.removed.size());
    for (qsizetype i = 0; i < removed.size(); ++i) {
      EXPECT_EQ(removed[i].id, step.removed[i].id);
      EXPECT_EQ(removed[i].names, step.removed[i].names);
    }
  }
  // The layout signal names the submenu that changed and a newer revision.
  layout.received.clear();
  f.m.tray->addAction("スワップ率");
  EXPECT_TRUE(QTest::qWaitFor([&] { return !layout.received.empty(); }, 10000));
  const QList<QVariant> arguments = layout.received.back().arguments();
  // LayoutUpdated carries (revision, parent), and the parent is the tray submenu that changed.
  EXPECT_EQ(arguments.value(1).toInt(), trayId);
  // A fresh GetLayout reports the same revision the signal announced.
  EXPECT_EQ(f.Call("GetLayout", {0, 0, QStringList()}).arguments().value(0).toUInt(), arguments.value(0).toUInt());
  // Three choices, plus two added earlier, plus one just now, make 6 children.
  EXPECT_EQ(f.Layout(trayId, 1).children.size(), 6);
}

TEST(DBusMenuExporter, AboutToShowFillsAMenuThatFillsItselfOnOpening) {
  MenuFixture f;
  ASSERT_TRUE(f.started) << f.bus.Error();
  const int skinsId = f.exporter.IdOf(f.m.skins->menuAction());
  // The skins submenu stays empty until something opens it.
  EXPECT_TRUE(f.Layout(skinsId, -1).children.isEmpty());
  const QDBusMessage first = f.Call("AboutToShow", {skinsId});
  // True because opening added "default".
  EXPECT_EQ(first.arguments().value(0), true);  // the host should fetch it again
  const DBusMenuLayoutItem skins = f.Layout(skinsId, -1);
  ASSERT_EQ(skins.children.size(), 1);
  EXPECT_EQ(skins.children[0].properties.value("label"), QString("default"));
  // A second opening adds nothing, so the host need not refetch.
  EXPECT_EQ(f.Call("AboutToShow", {skinsId}).arguments().value(0), false);
  // A plain entry has nothing to show.
  EXPECT_EQ(f.Call("AboutToShow", {f.exporter.IdOf(f.m.about)}).arguments().value(0), false);

  QList<int> ids{skinsId, 999};
  // AboutToShowGroup replies with two id lists: ids needing a refetch, and ids that name nothing.
  // 999 lands in the second.
  const QDBusMessage group = f.Call("AboutToShowGroup", {QVariant::fromValue(ids)});
  EXPECT_EQ(group.signature(), "aiai");
  EXPECT_EQ(qdbus_cast<QList<int>>(group.arguments().value(1)), QList<int>{999});
}

}  // namespace
}  // namespace kesto
