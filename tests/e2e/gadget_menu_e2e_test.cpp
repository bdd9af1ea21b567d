// The gadget driven by its user on a real X desktop: the pop-up menu on the
// skin (always on top, the tray choice kept across a restart), the skin's
// buttons (exit, and a command line started as written) and the tray icon's
// clicks, also after the tray host restarts.
#include <gtest/gtest.h>

#include <QImage>
#include <QThread>
#include <filesystem>
#include <fstream>

#include "e2e/gadget_fixture.h"
#include "settings/trusted_skins.h"

namespace kesto::test {
namespace {

// Keyboard steps through the menu from no entry. Going up from the bottom
// passes only entries that are always enabled: 終了, 表示/非表示,
// 常にトップにする, 画面端に張り付く, 設定, スキン, メモリの最適化, then
// トレイ表示切り替え.
constexpr int kUpToTop = 3;
constexpr int kUpToTray = 8;
// In the tray submenu the first entry (なし) is chosen on opening; the three
// resource entries are disabled on this system and skipped, so CPU使用率,
// 空きメモリ量, 使用メモリ量 and スワップ率 follow.
constexpr int kDownToSwap = 4;

class GadgetMenuE2E : public GadgetE2E {
 protected:
  // A point on the skin's picture, away from its widgets.
  static QPoint OnSkin(const XWindowState& window) { return window.rect.topLeft() + QPoint(30, 135); }

  void Keys(const char* key, int times) const {
    for (int i = 0; i < times; ++i) Xdotool({"key", key});
  }
  bool WaitMenu(const GadgetProcess& gadget, bool open) const {
    return TestDesktop::WaitFor([&] { return PopupArea(gadget).isEmpty() != open; }, 3000);
  }
  bool Above(const GadgetProcess& gadget) const {
    return WmState(*desktop_, gadget.WindowId()).find("_NET_WM_STATE_ABOVE") != std::string::npos;
  }
};

TEST_F(GadgetMenuE2E, AlwaysOnTopFollowsTheMenuAndIsSaved) {
  GadgetProcess* gadget = StartGadget({{"FormX", "200"}, {"FormY", "200"}});
  ASSERT_TRUE(gadget);
  EXPECT_TRUE(TestDesktop::WaitFor([&] { return Above(*gadget); }, 2000)) << "not above others at start";
  for (const bool above : {false, true, false}) {
    SCOPED_TRACE(above ? "switched on" : "switched off");
    OpenMenuAt(OnSkin(Window(*gadget)));
    ASSERT_TRUE(WaitMenu(*gadget, true)) << "a right-click on the skin opened no menu";
    Keys("Up", kUpToTop);
    Xdotool({"key", "Return"});
    EXPECT_TRUE(WaitMenu(*gadget, false));
    EXPECT_TRUE(TestDesktop::WaitFor([&] { return Above(*gadget) == above; }, 2000));
    EXPECT_TRUE(Window(*gadget).viewable);
  }
  ASSERT_EQ(gadget->Terminate(), 0);
  EXPECT_EQ(gadget->Setting("AlwaysOnTop"), "0");
}

TEST_F(GadgetMenuE2E, SwapChosenForTheTrayIsSavedAndShownAtTheNextStart) {
  GadgetProcess* gadget = StartGadget({{"FormX", "200"}, {"FormY", "150"}, {"RefreshInterval", "500"}});
  ASSERT_TRUE(gadget);
  ASSERT_TRUE(WaitForTrayIcon(*gadget, 8000)) << "the tray icon is not embedded in tint2";
  EXPECT_TRUE(WaitTrayNumber(*gadget, false, 3000)) << "a number without a tray choice";

  OpenMenuAt(OnSkin(Window(*gadget)));
  ASSERT_TRUE(WaitMenu(*gadget, true));
  Keys("Up", kUpToTray);
  Xdotool({"key", "Right"});
  Keys("Down", kDownToSwap);
  QThread::msleep(200);
  const QImage menu = Shot("menu");
  KeepScreenshot(menu, PopupArea(*gadget).adjusted(-8, -8, 8, 8) & menu.rect(), "menu");
  Xdotool({"key", "Return"});
  EXPECT_TRUE(WaitMenu(*gadget, false));
  EXPECT_TRUE(WaitTrayNumber(*gadget, true, 5000)) << "the tray shows no number after the choice";
  ASSERT_EQ(gadget->Terminate(), 0);
  EXPECT_EQ(gadget->Setting("TrayInfo"), "6") << "スワップ率 is tray choice 6";

  // The next start shows the saved choice at once and keeps it.
  ASSERT_TRUE(gadget->Start()) << gadget->Error();
  ASSERT_TRUE(WaitForTrayIcon(*gadget, 8000));
  EXPECT_TRUE(WaitTrayNumber(*gadget, true, 5000)) << "the saved tray choice is not shown";
  ASSERT_EQ(gadget->Terminate(), 0);
  EXPECT_EQ(gadget->Setting("TrayInfo"), "6");
}

// A skin of its own: a plain background and two buttons.
void WriteButtonSkin(const std::string& folder, const std::string& command) {
  std::filesystem::create_directories(folder);
  const auto save = [&](const char* name, int w, int h, QRgb colour) {
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(colour);
    ASSERT_TRUE(picture.save(QString::fromStdString(folder + "/" + name), "BMP"));
  };
  save("background.bmp", 120, 60, qRgb(40, 60, 90));
  save("exit.bmp", 30, 30, qRgb(200, 40, 40));
  save("run.bmp", 30, 30, qRgb(40, 200, 40));
  std::ofstream(folder + "/buttons.xml")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<skin title=\"Buttons\">\n"
         "  <window background=\"background.bmp\" transparentcolor=\"FF00FF\"/>\n"
         "  <button action=\"EXIT\" left=\"10\" top=\"15\" right=\"40\" bottom=\"45\" up=\"exit.bmp\"/>\n"
         "  <button action='"
      << command
      << "' left=\"70\" top=\"15\" right=\"100\" bottom=\"45\" up=\"run.bmp\"/>\n"
         "</skin>\n";
}

TEST_F(GadgetMenuE2E, SkinButtonsRunACommandAsWrittenAndExitWithTheSettingsSaved) {
  // The command line is split like a shell would split it, with no shell in
  // between; the file name's capitals must survive.
  const std::string out = scratch_.File("Out");
  std::filesystem::create_directories(out);
  const std::string command = "/bin/sh -c \"echo Hello > " + out + "/HelloCase.TXT\"";
  const Settings settings = {{"FormX", "321"}, {"FormY", "234"}, {"Skin", "skin/buttons/buttons.xml"}};
  GadgetProcess& gadget = NewGadget(settings);
  WriteButtonSkin(gadget.File("skin/buttons"), command);
  // The user has answered "always" for this very skin file before, so no
  // question stands between the click and the command. The path is the one
  // the program loads: its folder as /proc/self/exe names it.
  const std::string skin = std::filesystem::canonical(gadget.File("skin/buttons/buttons.xml")).string();
  const std::optional<std::string> hash = SkinFileHash(skin);
  ASSERT_TRUE(hash);
  Settings trusted = settings;
  trusted.emplace_back("TrustedSkins", FormatTrustedSkins({{skin, *hash}}));
  gadget.WriteSettings(trusted);
  ASSERT_TRUE(gadget.Start()) << gadget.Error();
  const XWindowState window = Window(gadget);
  ASSERT_EQ(window.rect, QRect(321, 234, 120, 60)) << "the test skin was not loaded";

  MoveTo(window.rect.topLeft() + QPoint(85, 30));
  Xdotool({"click", "1"});
  EXPECT_TRUE(TestDesktop::WaitFor([&] { return ReadFile(out + "/HelloCase.TXT") == "Hello\n"; }, 5000))
      << "the command did not run as written; in the folder: " << [&] {
           std::string names;
           for (const auto& entry : std::filesystem::directory_iterator(out))
             names += entry.path().filename().string() + " ";
           return names;
         }();
  EXPECT_FALSE(std::filesystem::exists(out + "/hellocase.txt"));

  MoveTo(window.rect.topLeft() + QPoint(25, 30));
  Xdotool({"click", "1"});
  EXPECT_EQ(gadget.WaitForExit(10000), 0) << "the EXIT button did not end the program: " << gadget.Output();
  EXPECT_EQ(gadget.Setting("FormX"), "321");
  EXPECT_EQ(gadget.Setting("FormY"), "234");
  EXPECT_EQ(gadget.Setting("Skin"), "skin\\buttons\\buttons.xml");  // a shipped-style path, as the default is written
  EXPECT_EQ(gadget.Setting("AlwaysOnTop"), "1");
}

TEST_F(GadgetMenuE2E, TrayIconClicksToggleTheWindowOnceAndSurviveATrayRestart) {
  GadgetProcess* gadget = StartGadget({{"FormX", "200"}, {"FormY", "150"}});
  ASSERT_TRUE(gadget);
  auto icon = WaitForTrayIcon(*gadget, 8000);
  ASSERT_TRUE(icon) << "the tray icon is not embedded in tint2";

  MoveTo(icon->center());
  Xdotool({"click", "1"});
  EXPECT_TRUE(WaitViewable(*gadget, false)) << "a click did not hide the window";
  // Waiting out more than a double-click time, it stays hidden: one toggle.
  EXPECT_FALSE(WaitViewable(*gadget, true, 700)) << "a single click toggled twice";
  Xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
  EXPECT_TRUE(WaitViewable(*gadget, true)) << "a double click did not show the window";
  EXPECT_FALSE(WaitViewable(*gadget, false, 1000)) << "a double click toggled twice";

  // The tray host goes away and comes back: the icon returns by itself.
  desktop_->StopTint2();
  ASSERT_TRUE(desktop_->StartTint2());
  icon = WaitForTrayIcon(*gadget, 10000);
  ASSERT_TRUE(icon) << "the icon did not return after tint2 restarted";
  MoveTo(icon->center());
  Xdotool({"click", "1"});
  EXPECT_TRUE(WaitViewable(*gadget, false)) << "the returned icon does not answer clicks";
}

}  // namespace
}  // namespace kesto::test
