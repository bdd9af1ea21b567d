// The desktop components on a real X server with a window manager and a
// tray host: hot keys from another focused program, always-on-top, no
// taskbar entry, the tray icon's clicks and its return after the tray host
// restarts, and snapping during a mouse drag.
#include <QPoint>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "e2e/probe_process.h"
#include "e2e/test_desktop.h"
#include "e2e/x_query.h"

namespace kesto::test {
namespace {

constexpr const char* kCtrlAltT = "C054";  // 0x4000 Ctrl + 0x8000 Alt + 'T'

class DesktopE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    desktop_ = std::make_unique<TestDesktop>();
    ASSERT_TRUE(desktop_->Start()) << desktop_->Error();
  }
  void TearDown() override {
    probes_.clear();
    helpers_.clear();
    desktop_.reset();
  }

  ProbeProcess& StartProbe() {
    probes_.push_back(std::make_unique<ProbeProcess>(*desktop_));
    EXPECT_TRUE(probes_.back()->Started()) << "the probe program did not report ready";
    return *probes_.back();
  }
  // A foreign program with a window, stopped at the end by its own PID.
  void StartHelper(const QString& program, const QStringList& args) {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(desktop_->Environment());
    process->start(program, args);
    ASSERT_TRUE(process->waitForStarted(5000));
    helpers_.push_back(std::move(process));
  }
  std::string Run(const QString& program, const QStringList& args) const { return desktop_->Run(program, args).out; }
  void Xdotool(const QStringList& args) const {
    desktop_->Run("xdotool", args);
    QThread::msleep(100);
  }
  std::string WmState(const std::string& windowId) const {
    return Run("xprop", {"-id", QString::fromStdString(windowId), "_NET_WM_STATE"});
  }
  std::string ActiveWindow() const {
    const std::string out = Run("xprop", {"-root", "_NET_ACTIVE_WINDOW"});
    const auto at = out.find("0x");
    return at == std::string::npos ? "" : std::to_string(std::stoul(out.substr(at), nullptr, 16));
  }

  // The probe's tray icon: its window id and centre on screen, when it sits
  // inside tint2's tray (XEmbed makes it a child of tint2's window).
  struct TrayIcon {
    std::string id;
    int x = 0, y = 0;
  };
  std::optional<TrayIcon> FindTrayIcon() const {
    const std::string tint2 = Run("xdotool", {"search", "--classname", "tint2"});
    std::vector<unsigned long> tint2Windows;
    for (const QString& w : QString::fromStdString(tint2).split('\n', Qt::SkipEmptyParts))
      tint2Windows.push_back(w.toULong());
    static const QRegularExpression iconLine(
        R"((0x[0-9a-f]+) "kesto_desktop_probe": \("kesto_desktop_probe" "kesto_desktop_probe"\)\s+(\d+)x(\d+)\+\S+\s+\+(-?\d+)\+(-?\d+))");
    auto lines = QRegularExpression(iconLine).globalMatch(QString::fromStdString(Run("xwininfo", {"-root", "-tree"})));
    while (lines.hasNext()) {
      const auto m = lines.next();
      if (m.captured(2).toInt() > 64) continue;  // the probe's own window
      // Walk up to the root: one of the ancestors must be tint2's.
      QString window = m.captured(1);
      for (int depth = 0; depth < 8; ++depth) {
        const QString info = QString::fromStdString(Run("xwininfo", {"-children", "-id", window}));
        const auto parent = QRegularExpression(R"(Parent window id: (0x[0-9a-f]+))").match(info);
        if (!parent.hasMatch()) break;
        window = parent.captured(1);
        if (std::find(tint2Windows.begin(), tint2Windows.end(), window.toULong(nullptr, 16)) != tint2Windows.end())
          return TrayIcon{m.captured(1).toStdString(), m.captured(4).toInt() + m.captured(2).toInt() / 2,
                          m.captured(5).toInt() + m.captured(3).toInt() / 2};
      }
    }
    return std::nullopt;
  }
  std::optional<TrayIcon> WaitForTrayIcon(int timeoutMs) const {
    std::optional<TrayIcon> icon;
    TestDesktop::WaitFor([&] { return (icon = FindTrayIcon()).has_value(); }, timeoutMs);
    return icon;
  }
  // A signature of the taskbar's buttons area (left of the tray and clock).
  std::string TaskbarSignature(const std::string& name) const {
    const QString file = QString::fromStdString(scratch_.File(name + ".png"));
    desktop_->Run("import", {"-window", "root", "-crop", "1000x30+0+770", "+repage", file});
    return Run("identify", {"-format", "%#", file});
  }

  std::unique_ptr<TestDesktop> desktop_;
  std::vector<std::unique_ptr<ProbeProcess>> probes_;
  std::vector<std::unique_ptr<QProcess>> helpers_;
  TempDir scratch_;
};

// The id of a "hotkey ID active=0|1" line. Whether Qt already counts the
// window active when the handler runs depends on how fast the window manager
// answers the activation; that the window does come forward is checked
// through _NET_ACTIVE_WINDOW instead.
int HotKeyId(const std::string& line) {
  int id = -1;
  std::sscanf(line.c_str(), "hotkey %d", &id);
  return id;
}

TEST_F(DesktopE2E, HotKeyReachesTheHandlerWhileAnotherProgramHasTheFocus) {
  ProbeProcess& probe = StartProbe();
  probe.Send(std::string("add 1 ") + kCtrlAltT);
  ASSERT_EQ(probe.WaitLine("add 1"), "add 1 1");

  StartHelper("xev", {"-geometry", "300x200+500+200", "-event", "keyboard", "-name", "ForeignXev"});
  ASSERT_TRUE(TestDesktop::WaitFor([&] { return !Run("xdotool", {"search", "--name", "ForeignXev"}).empty(); }, 5000));
  const std::string xev =
      QString::fromStdString(Run("xdotool", {"search", "--name", "ForeignXev"})).trimmed().toStdString();
  ASSERT_TRUE(TestDesktop::WaitFor(
      [&] {
        Xdotool({"windowactivate", QString::fromStdString(xev)});
        return ActiveWindow() == xev;
      },
      5000))
      << "xev did not get the focus";

  Xdotool({"key", "ctrl+alt+t"});
  EXPECT_EQ(HotKeyId(probe.WaitLine("hotkey")), 1);
  EXPECT_TRUE(TestDesktop::WaitFor([&] { return ActiveWindow() == probe.WindowId(); }, 2000))
      << "the window was not brought forward";

  // With NumLock on (and CapsLock too) the combination still works.
  Xdotool({"windowactivate", "--sync", QString::fromStdString(xev)});
  Xdotool({"key", "Num_Lock"});
  Xdotool({"key", "ctrl+alt+t"});
  EXPECT_EQ(HotKeyId(probe.WaitLine("hotkey")), 1);
  Xdotool({"key", "Caps_Lock"});
  Xdotool({"key", "ctrl+alt+t"});
  EXPECT_EQ(HotKeyId(probe.WaitLine("hotkey")), 1);
  Xdotool({"key", "Caps_Lock", "Num_Lock"});

  // Other modifiers are another combination.
  Xdotool({"key", "ctrl+t"});
  // Removed: the combination does nothing any more; a new one for the
  // same id works.
  probe.Send("remove 1");
  EXPECT_EQ(probe.WaitLine("remove 1"), "remove 1 1");
  Xdotool({"key", "ctrl+alt+t"});
  probe.Send("add 1 6070");  // Ctrl + Shift + F1
  EXPECT_EQ(probe.WaitLine("add 1"), "add 1 1");
  Xdotool({"key", "ctrl+shift+F1"});
  EXPECT_EQ(HotKeyId(probe.WaitLine("hotkey")), 1);
  const auto seen = probe.Seen();
  EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const std::string& l) { return l.rfind("hotkey", 0) == 0; }), 4);
}

TEST_F(DesktopE2E, ACombinationTakenByAnotherProgramIsRefused) {
  ProbeProcess& owner = StartProbe();
  owner.Send(std::string("add 2 ") + kCtrlAltT);
  ASSERT_EQ(owner.WaitLine("add 2"), "add 2 1");
  ProbeProcess& latecomer = StartProbe();
  latecomer.Send(std::string("add 2 ") + kCtrlAltT);
  EXPECT_EQ(latecomer.WaitLine("add 2"), "add 2 0");
  latecomer.Send("add 3 C055");  // Ctrl+Alt+U is free
  EXPECT_EQ(latecomer.WaitLine("add 3"), "add 3 1");
  // The refused program took no part of the combination: the owner still gets it.
  Xdotool({"key", "ctrl+alt+t"});
  EXPECT_EQ(HotKeyId(owner.WaitLine("hotkey")), 2);
  // Once given up it can be had.
  owner.Send("remove 2");
  EXPECT_EQ(owner.WaitLine("remove 2"), "remove 2 1");
  latecomer.Send(std::string("add 2 ") + kCtrlAltT);
  EXPECT_EQ(latecomer.WaitLine("add 2"), "add 2 1");
}

// Super is grabbed as the modifier it is (Mod4 here), and F-keys alone.
TEST_F(DesktopE2E, SuperCombinationsAndFunctionKeysAloneAreGrabbedAsPressed) {
  ProbeProcess& probe = StartProbe();
  probe.Send("add 1 504D");  // Ctrl + Super (0x1000) + M
  ASSERT_EQ(probe.WaitLine("add 1"), "add 1 1");
  probe.Send("add 2 78");  // F9
  ASSERT_EQ(probe.WaitLine("add 2"), "add 2 1");
  Xdotool({"key", "ctrl+super+m"});
  EXPECT_EQ(HotKeyId(probe.WaitLine("hotkey")), 1);
  Xdotool({"key", "ctrl+m"});  // without Super: another combination, nothing comes
  Xdotool({"key", "F9"});
  EXPECT_EQ(HotKeyId(probe.WaitLine("hotkey")), 2) << "the next press reported is F9's";
  const auto seen = probe.Seen();
  EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const std::string& l) { return l.rfind("hotkey", 0) == 0; }), 2);
}

// A program of another kind holds Ctrl+Super+M: the grab is refused and
// leaves nothing behind; once that program lets go the key can be had.
TEST_F(DesktopE2E, AKeyAnotherProgramGrabbedIsRefusedUntilItLetsGo) {
  QProcess holder;
  holder.setProcessEnvironment(desktop_->Environment());
  holder.start(QString(KESTO_BIN_DIR) + "/kesto_grab_key", {"0x44", "0x6d"});  // Control|Mod4, m
  ASSERT_TRUE(holder.waitForReadyRead(5000));
  ASSERT_EQ(holder.readLine().trimmed(), "grabbed");

  ProbeProcess& probe = StartProbe();
  probe.Send("add 1 504D");
  EXPECT_EQ(probe.WaitLine("add 1"), "add 1 0");
  probe.Send("add 2 504E");  // Ctrl+Super+N is free
  EXPECT_EQ(probe.WaitLine("add 2"), "add 2 1");

  holder.closeWriteChannel();
  ASSERT_TRUE(holder.waitForFinished(5000));
  probe.Send("add 1 504D");
  EXPECT_EQ(probe.WaitLine("add 1"), "add 1 1");
  Xdotool({"key", "ctrl+super+m"});
  EXPECT_EQ(HotKeyId(probe.WaitLine("hotkey")), 1);
}

TEST_F(DesktopE2E, AlwaysOnTopTogglesWithoutANewWindow) {
  ProbeProcess& probe = StartProbe();
  ASSERT_EQ(WmState(probe.WindowId()).find("_NET_WM_STATE_ABOVE"), std::string::npos);
  struct Step {
    const char* command;
    std::vector<std::string> reports;
    bool above;
  };
  const Step steps[] = {
      {"top 1", {"before 0", "after 1", "top done"}, true},
      {"top 1", {"top done"}, true},
      {"top 0", {"before 1", "after 0", "top done"}, false},
      {"top 0", {"top done"}, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.command);
    probe.Send(step.command);
    std::vector<std::string> reports;
    for (std::string line; (line = probe.WaitLine("")) != "";) {
      reports.push_back(line);
      if (line == "top done") break;
    }
    EXPECT_EQ(reports, step.reports);
    EXPECT_TRUE(TestDesktop::WaitFor(
        [&] { return (WmState(probe.WindowId()).find("_NET_WM_STATE_ABOVE") != std::string::npos) == step.above; },
        2000));
    // Still the same X window, still mapped where it was.
    const std::string info = Run("xwininfo", {"-id", QString::fromStdString(probe.WindowId())});
    EXPECT_NE(info.find("IsViewable"), std::string::npos);
    EXPECT_EQ(QString::fromStdString(Run("xdotool", {"search", "--name", "^KestoProbe$"})).trimmed().toStdString(),
              probe.WindowId());
  }
}

TEST_F(DesktopE2E, NoTaskbarEntry) {
  const std::string empty = TaskbarSignature("empty");
  ProbeProcess& probe = StartProbe();
  const std::string state = WmState(probe.WindowId());
  EXPECT_NE(state.find("_NET_WM_STATE_SKIP_TASKBAR"), std::string::npos) << state;
  EXPECT_NE(state.find("_NET_WM_STATE_SKIP_PAGER"), std::string::npos) << state;
  QThread::msleep(500);  // let tint2 redraw if it were to list the window
  EXPECT_EQ(TaskbarSignature("with-probe"), empty) << "tint2 shows a button for the probe";
  // The check sees real entries: an ordinary window gets a button.
  StartHelper("xmessage", {"-geometry", "+600+100", "ordinary window"});
  EXPECT_TRUE(TestDesktop::WaitFor([&] { return TaskbarSignature("with-xmessage") != empty; }, 3000));
}

TEST_F(DesktopE2E, TrayIconClicksAndTrayHostRestart) {
  ProbeProcess& probe = StartProbe();
  auto icon = WaitForTrayIcon(5000);
  ASSERT_TRUE(icon) << "the tray icon is not embedded in tint2";
  const QString x = QString::number(icon->x), y = QString::number(icon->y);

  Xdotool({"mousemove", x, y, "click", "1"});
  EXPECT_EQ(probe.WaitLine("click"), "click visible=0");
  QThread::msleep(600);  // more than a double-click time apart
  Xdotool({"mousemove", x, y, "click", "--repeat", "2", "--delay", "80", "1"});
  EXPECT_EQ(probe.WaitLine("click"), "click visible=1");
  EXPECT_TRUE(probe.Collect(800).empty()) << "a double click toggled more than once";

  // The tray host goes away and comes back: the icon returns by itself.
  desktop_->StopTint2();
  ASSERT_TRUE(desktop_->StartTint2());
  icon = WaitForTrayIcon(8000);
  ASSERT_TRUE(icon) << "the icon did not return after tint2 restarted";
  Xdotool({"mousemove", QString::number(icon->x), QString::number(icon->y), "click", "1"});
  EXPECT_EQ(probe.WaitLine("click"), "click visible=0");
}

// Pictures handed to the tray one after another, each drawn into the memory
// of the one before it: the tray shows the newest alone.
TEST_F(DesktopE2E, TrayIconShowsEachNewPicture) {
  ProbeProcess& probe = StartProbe();
  const auto icon = WaitForTrayIcon(5000);
  ASSERT_TRUE(icon) << "the tray icon is not embedded in tint2";
  const QRect area(icon->x - 6, icon->y - 6, 12, 12);  // inside the square at any tray size
  const auto near = [](QRgb want) {
    return [want](const QColor& c) {
      return std::abs(c.red() - qRed(want)) < 40 && std::abs(c.green() - qGreen(want)) < 40 &&
             std::abs(c.blue() - qBlue(want)) < 40;
    };
  };
  const QRgb colours[] = {qRgb(0, 200, 0), qRgb(0, 0, 200), qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(200, 200, 0)};
  for (std::size_t i = 0; i < std::size(colours); ++i) {
    char command[32];
    std::snprintf(command, sizeof command, "picture %06x", colours[i] & 0xFFFFFFu);
    probe.Send(command);
    ASSERT_EQ(probe.WaitLine("picture"), "picture done");
    const std::string name = "picture-" + std::to_string(i);
    QImage shot;
    EXPECT_TRUE(TestDesktop::WaitFor(
        [&] {
          shot = Screenshot(*desktop_, scratch_.File(name + ".png"));
          return CountPixels(shot, area, near(colours[i])) == area.width() * area.height();
        },
        3000))
        << "picture " << i << " is not what the tray shows: its middle is #" << std::hex
        << (shot.pixel(area.center()) & 0xFFFFFFu);
  }
}

// The pointer resting on the icon shows the icon's tip (a tool-tip window of
// the probe); moving it away takes the tip down again.
TEST_F(DesktopE2E, TrayIconTipWhileThePointerRestsOnIt) {
  StartProbe();
  const auto icon = WaitForTrayIcon(5000);
  ASSERT_TRUE(icon) << "the tray icon is not embedded in tint2";
  const auto tipShown = [&] {
    const QString windows =
        QString::fromStdString(Run("xdotool", {"search", "--onlyvisible", "--classname", "kesto_desktop_probe"}));
    for (const QString& window : windows.split('\n', Qt::SkipEmptyParts))
      if (Run("xprop", {"-id", window.trimmed(), "_NET_WM_WINDOW_TYPE"}).find("_NET_WM_WINDOW_TYPE_TOOLTIP") !=
          std::string::npos)
        return true;
    return false;
  };
  EXPECT_FALSE(tipShown());
  Xdotool({"mousemove", QString::number(icon->x - 1), QString::number(icon->y)});
  Xdotool({"mousemove", QString::number(icon->x), QString::number(icon->y)});
  EXPECT_TRUE(TestDesktop::WaitFor(tipShown, 4000)) << "no tip over the icon";
  Xdotool({"mousemove", "300", "200"});
  EXPECT_TRUE(TestDesktop::WaitFor([&] { return !tipShown(); }, 4000)) << "the tip stayed";
}

TEST_F(DesktopE2E, DragToSevenSnapsOnlyWithTheDockerActive) {
  ProbeProcess& probe = StartProbe();
  // Where the window is on the screen, as the X server has it.
  auto onScreen = [&] {
    const QString info = QString::fromStdString(Run("xwininfo", {"-id", QString::fromStdString(probe.WindowId())}));
    const auto x = QRegularExpression(R"(Absolute upper-left X:\s+(-?\d+))").match(info);
    const auto y = QRegularExpression(R"(Absolute upper-left Y:\s+(-?\d+))").match(info);
    return QPoint(x.captured(1).toInt(), y.captured(1).toInt());
  };
  // A pause between the steps lets the program take each one before the next,
  // as a hand would (on a loaded machine a burst of events can outrun it).
  auto drag = [&](QPoint from, QPoint to) {
    const auto pause = [] { QTest::qWait(100); };
    Xdotool({"mousemove", QString::number(from.x()), QString::number(from.y())});
    pause();
    Xdotool({"mousedown", "1"});
    pause();
    Xdotool({"mousemove", "200", "200"});
    pause();
    Xdotool({"mousemove", QString::number(to.x()), QString::number(to.y())});
    pause();
    Xdotool({"mouseup", "1"});
    pause();
  };
  // The probe says it is ready before the window manager has placed its
  // window; a drag taken from where the window was then would miss it.
  ASSERT_TRUE(TestDesktop::WaitFor(
      [&] {
        const std::string info = Run("xwininfo", {"-id", QString::fromStdString(probe.WindowId())});
        return info.find("IsViewable") != std::string::npos && onScreen() == QPoint(300, 300);
      },
      5000))
      << "the probe's window was not shown where it asked, at 300,300";
  struct Case {
    const char* name;
    const char* snap;
    int expectedX;
  };
  for (const Case& c : {Case{"docker active", "snap 1", 0}, Case{"docker off", "snap 0", 7}}) {
    SCOPED_TRACE(c.name);
    probe.Send(c.snap);
    ASSERT_EQ(probe.WaitLine("snap"), "snap done");
    // Take hold 10 px inside the window and move the pointer so that its
    // left edge would be at x = 7.
    // A window that has only just been mapped may not take the first press
    // yet; a drag that moved nothing at all is made again (at most twice).
    const QPoint before = onScreen();
    for (int attempt = 0; attempt < 3; ++attempt) {
      drag(before + QPoint(10, 10), QPoint(17, 260));
      if (TestDesktop::WaitFor([&] { return onScreen() != before; }, 1000)) break;
    }
    EXPECT_TRUE(TestDesktop::WaitFor([&] { return onScreen() == QPoint(c.expectedX, 250); }, 2000))
        << "window at " << onScreen().x() << "," << onScreen().y();
    drag(onScreen() + QPoint(10, 10), QPoint(310, 310));  // back to the middle
  }
}

}  // namespace
}  // namespace kesto::test
