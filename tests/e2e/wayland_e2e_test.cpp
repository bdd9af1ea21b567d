// The gadget on a Wayland desktop (headless sway, waybar as the tray host,
// a session bus of the test's own), as a layer surface and as an X11 window
// on XWayland: its tray
// item as the host sees it over D-Bus, and commands from another start of
// the program.
#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QProcess>

#include <memory>
#include <string>

#include "e2e/sni_query.h"
#include "e2e/wayland_desktop.h"
#include "e2e/wayland_gadget.h"
#include "gfx/color.h"
#include "skinning/tray_number.h"

namespace kesto::test {
namespace {

// Every picture the CPU usage can give, as the tray shows it: the number in
// the default blue, transparent around it.
const std::vector<QImage>& CpuPictures() {
  static const std::vector<QImage> pictures = [] {
    std::vector<QImage> all;
    for (int n = 0; n <= 100; ++n) {
      // The tray's picture: the number's bitmap with its key colour (magenta) see-through.
      QImage picture = RenderTrayNumber(std::to_string(n), clBlue).convertToFormat(QImage::Format_ARGB32);
      for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
          if ((picture.pixel(x, y) & 0xFFFFFF) == 0xFF00FF) picture.setPixel(x, y, 0);
      all.push_back(picture);
    }
    return all;
  }();
  return pictures;
}

bool SamePicture(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      if (qAlpha(p) != qAlpha(q) || (qAlpha(p) != 0 && (p & 0xFFFFFF) != (q & 0xFFFFFF))) return false;
    }
  return true;
}

// The CPU usage the picture shows, or -1 when it shows none of them.
int CpuNumberShown(const QImage& picture) {
  for (int n = 0; n <= 100; ++n)
    if (SamePicture(picture, CpuPictures()[static_cast<std::size_t>(n)])) return n;
  return -1;
}

const MenuEntry* EntryLabelled(const std::vector<MenuEntry>& menu, const QString& label) {
  for (const MenuEntry& entry : menu)
    if (entry.label == label) return &entry;
  return nullptr;
}

class WaylandE2E : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    desktop_ = std::make_unique<WaylandDesktop>();
    ASSERT_TRUE(desktop_->Start()) << desktop_->Error();
    bus_ = desktop_->Bus();
  }

  WaylandGadget* StartGadget(const Settings& settings) {
    gadget_ = std::make_unique<WaylandGadget>(*desktop_);
    gadget_->WriteSettings(settings);
    if (!gadget_->Start(GetParam())) {
      ADD_FAILURE() << gadget_->Error();
      return nullptr;
    }
    return gadget_.get();
  }

  std::optional<SniItem> WaitForItem(int timeoutMs = 10000) {
    std::optional<SniItem> item;
    TestDesktop::WaitFor([&] { return (item = FindSniItem(bus_, gadget_->Pid())).has_value(); }, timeoutMs);
    return item;
  }

  std::unique_ptr<WaylandDesktop> desktop_;
  QDBusConnection bus_{QString()};
  std::unique_ptr<WaylandGadget> gadget_;
};

const Settings kTrayCpu = {{"FormX", "200"}, {"FormY", "150"}, {"TrayInfo", "4"}, {"RefreshInterval", "500"}};
// The same in each of the two languages, chosen by the settings file as a
// user chooses it: the menu's labels are each language's own.
const Settings kTrayCpuEnglish = {
    {"FormX", "200"}, {"FormY", "150"}, {"TrayInfo", "4"}, {"RefreshInterval", "500"}, {"Language", "English"}};
const Settings kTrayCpuJapanese = {
    {"FormX", "200"}, {"FormY", "150"}, {"TrayInfo", "4"}, {"RefreshInterval", "500"}, {"Language", "Japanese"}};

TEST_P(WaylandE2E, TrayItemShowsTheNumberAndChangesWithIt) {
  WaylandGadget* gadget = StartGadget(kTrayCpuEnglish);
  ASSERT_NE(gadget, nullptr);
  const std::optional<SniItem> item = WaitForItem();
  ASSERT_TRUE(item) << "no tray item registered; the program said: " << gadget->Output();

  // The icon is the program's own picture of a CPU usage.
  EXPECT_TRUE(TestDesktop::WaitFor([&] { return CpuNumberShown(SniIconPixmap(bus_, *item, 16)) >= 0; }, 10000))
      << "the icon showed no CPU number";

  // It follows the value. The memory in use is a value the test can move
  // whatever else the machine does (a CPU kept busy by other work stays at
  // 100): the tray is switched to it through the exported menu, then a
  // process takes 1.1 GB, more than one step of the icon's coarsest form
  // (whole gigabytes, "12G", once the memory in use has five digits).
  const std::vector<MenuEntry> menu = SniMenu(bus_, *item);
  const MenuEntry* usedMemory = EntryLabelled(menu, QStringLiteral("Used Memory"));
  const MenuEntry* cpuUsage = EntryLabelled(menu, QStringLiteral("CPU Usage"));
  ASSERT_TRUE(usedMemory != nullptr && cpuUsage != nullptr);
  ASSERT_TRUE(SniMenuClick(bus_, *item, usedMemory->id));
  QImage memory;
  ASSERT_TRUE(TestDesktop::WaitFor(
      [&] {
        memory = SniIconPixmap(bus_, *item, 16);
        return !memory.isNull() && CpuNumberShown(memory) < 0;
      },
      10000))
      << "the icon did not change to the memory in use";
  QProcess hog;
  hog.start("python3", {"-c",
                        "import time\n"
                        "b = bytearray(1100 << 20)\n"
                        "b[::4096] = b'\\1' * len(b[::4096])\n"  // every page touched
                        "print('held', flush=True)\n"
                        "time.sleep(20)\n"});
  ASSERT_TRUE(hog.waitForReadyRead(10000)) << "the memory hog did not start";
  EXPECT_TRUE(TestDesktop::WaitFor([&] { return SniIconPixmap(bus_, *item, 16) != memory; }, 10000))
      << "the icon did not change when 1.1 GB more were in use";
  hog.kill();
  hog.waitForFinished(2000);
  // Back to the CPU usage, for the larger picture below.
  ASSERT_TRUE(SniMenuClick(bus_, *item, cpuUsage->id));
  ASSERT_TRUE(TestDesktop::WaitFor([&] { return CpuNumberShown(SniIconPixmap(bus_, *item, 16)) >= 0; }, 10000));

  // Larger pictures for larger trays: the same number, every pixel doubled.
  const QImage large = SniIconPixmap(bus_, *item, 32);
  ASSERT_EQ(large.size(), QSize(32, 32));
  EXPECT_GE(CpuNumberShown(large.scaled(16, 16)), 0);

  const std::optional<SniToolTip> tip = SniItemToolTip(bus_, *item);
  ASSERT_TRUE(tip) << "ToolTip is not (sa(iiay)ss)";
  // The tip lists the figures under the program's name.
  EXPECT_EQ(tip->title, QStringLiteral("Kestomon"));
  EXPECT_TRUE(tip->description.contains(QStringLiteral("CPU"))) << tip->description.toStdString();
}

TEST_P(WaylandE2E, TrayActivateHidesAndShowsAndTheMenuRunsItsCommands) {
  WaylandGadget* gadget = StartGadget(kTrayCpuJapanese);
  ASSERT_NE(gadget, nullptr);
  const std::optional<SniItem> item = WaitForItem();
  ASSERT_TRUE(item) << gadget->Output();

  ASSERT_TRUE(SniCall(bus_, *item, "Activate"));
  EXPECT_TRUE(gadget->WaitWindow(false)) << "Activate did not hide the gadget";
  ASSERT_TRUE(SniCall(bus_, *item, "Activate"));
  EXPECT_TRUE(gadget->WaitWindow(true)) << "Activate did not show the gadget again";

  // The host draws the menu from the exported layout: the program's entries,
  // the submenus with their checks.
  std::vector<MenuEntry> menu = SniMenu(bus_, *item);
  for (const char* label : {"バージョン情報", "時刻合わせ", "設定", "常にトップにする", "表示/非表示", "終了"})
    EXPECT_NE(EntryLabelled(menu, QString::fromUtf8(label)), nullptr) << label;
  const MenuEntry* trayChoice = EntryLabelled(menu, QString::fromUtf8("CPU使用率"));
  ASSERT_NE(trayChoice, nullptr);
  EXPECT_EQ(trayChoice->toggleState, 1);
  const MenuEntry* submenu = EntryLabelled(menu, QString::fromUtf8("トレイ表示切り替え"));
  ASSERT_NE(submenu, nullptr);
  EXPECT_EQ(trayChoice->parent, submenu->id);

  // A click on an entry runs its command: "always on top" goes off...
  const MenuEntry* top = EntryLabelled(menu, QString::fromUtf8("常にトップにする"));
  ASSERT_NE(top, nullptr);
  ASSERT_EQ(top->toggleState, 1);
  const int topId = top->id;
  ASSERT_TRUE(SniMenuClick(bus_, *item, topId));
  EXPECT_TRUE(TestDesktop::WaitFor(
      [&] {
        menu = SniMenu(bus_, *item);
        const MenuEntry* now = EntryLabelled(menu, QString::fromUtf8("常にトップにする"));
        return now != nullptr && now->toggleState == 0;
      },
      5000));
  // ...and "exit" ends the program, which saves that.
  const MenuEntry* exit = EntryLabelled(menu, QString::fromUtf8("終了"));
  ASSERT_NE(exit, nullptr);
  ASSERT_TRUE(SniMenuClick(bus_, *item, exit->id));
  EXPECT_EQ(gadget->WaitForExit(15000), 0) << gadget->Output();
  EXPECT_EQ(gadget->Setting("AlwaysOnTop"), "0");
}

TEST_P(WaylandE2E, TrayItemComesBackWhenTheHostRestarts) {
  WaylandGadget* gadget = StartGadget(kTrayCpu);
  ASSERT_NE(gadget, nullptr);
  ASSERT_TRUE(WaitForItem()) << gadget->Output();
  desktop_->StopWaybar();
  ASSERT_TRUE(desktop_->StartWaybar()) << desktop_->Error();
  EXPECT_TRUE(WaitForItem()) << "not registered with the new watcher: " << gadget->Output();
}

TEST_P(WaylandE2E, CommandsReachTheRunningGadget) {
  WaylandGadget* gadget = StartGadget(kTrayCpu);
  ASSERT_NE(gadget, nullptr);

  CommandResult toggle = gadget->Command({"--toggle"});
  EXPECT_EQ(toggle.exitCode, 0) << toggle.err;
  EXPECT_TRUE(gadget->WaitWindow(false)) << "--toggle did not hide the gadget";
  // A plain second start shows a hidden gadget.
  CommandResult again = gadget->Command({});
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_TRUE(gadget->WaitWindow(true)) << "a second start did not show the gadget";
  toggle = gadget->Command({"--toggle"});
  EXPECT_TRUE(gadget->WaitWindow(false));
  toggle = gadget->Command({"--toggle"});
  EXPECT_TRUE(gadget->WaitWindow(true)) << "--toggle did not show the gadget again";

  const CommandResult quit = gadget->Command({"--quit"});
  EXPECT_EQ(quit.exitCode, 0) << quit.err;
  EXPECT_EQ(gadget->WaitForExit(15000), 0) << gadget->Output();
  EXPECT_NE(gadget->Setting("FormX"), "<missing>");

  const CommandResult none = gadget->Command({"--toggle"});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_NE(none.err.find("running"), std::string::npos) << none.err;
}

// kglobalaccel's own name for the component holding the action `name`.
QString ShortcutComponentWith(QDBusConnection& bus, const QString& name) {
  const QDBusMessage all = bus.call(
      QDBusMessage::createMethodCall("org.kde.kglobalaccel", "/kglobalaccel", "org.kde.KGlobalAccel", "allComponents"));
  if (all.type() != QDBusMessage::ReplyMessage || all.arguments().isEmpty()) return {};
  const QDBusArgument paths = all.arguments().first().value<QDBusArgument>();
  QList<QDBusObjectPath> components;
  paths >> components;
  for (const QDBusObjectPath& component : components) {
    const QDBusMessage names = bus.call(QDBusMessage::createMethodCall(
        "org.kde.kglobalaccel", component.path(), "org.kde.kglobalaccel.Component", "shortcutNames"));
    if (names.type() == QDBusMessage::ReplyMessage && !names.arguments().isEmpty() &&
        names.arguments().first().toStringList().contains(name))
      return component.path();
  }
  return {};
}

TEST_P(WaylandE2E, HotKeyThroughTheDesktopsShortcutPortalRunsItsAction) {
  ASSERT_TRUE(desktop_->StartShortcutPortal()) << desktop_->Error();
  Settings settings = kTrayCpu;
  settings.push_back({"HKWindow", "Ctrl+Alt+W"});
  WaylandGadget* gadget = StartGadget(settings);
  ASSERT_NE(gadget, nullptr);

  // The gadget offers its actions to the portal, which files them with kglobalaccel.
  QString component;
  ASSERT_TRUE(
      TestDesktop::WaitFor([&] { return !(component = ShortcutComponentWith(bus_, "show-hide")).isEmpty(); }, 15000))
      << "the show/hide action never reached kglobalaccel: " << gadget->Output();
  // The desktop presses the key: kglobalaccel tells the portal, the portal the gadget.
  const auto press = [&] {
    const QDBusMessage reply =
        bus_.call(QDBusMessage::createMethodCall("org.kde.kglobalaccel", component, "org.kde.kglobalaccel.Component",
                                                 "invokeShortcut")
                  << QString("show-hide"));
    return reply.type() == QDBusMessage::ReplyMessage;
  };
  ASSERT_TRUE(press());
  EXPECT_TRUE(gadget->WaitWindow(false)) << "the shortcut did not hide the gadget";
  ASSERT_TRUE(press());
  EXPECT_TRUE(gadget->WaitWindow(true)) << "the shortcut did not show the gadget again";
}

INSTANTIATE_TEST_SUITE_P(Platforms, WaylandE2E, ::testing::Values("wayland", "x11"), [](const auto& info) {
  return std::string(info.param == std::string("x11") ? "XWayland" : "LayerSurface");
});

}  // namespace
}  // namespace kesto::test
