// The whole gadget on a real X desktop, seen and worked from outside: its
// shaped window and meters on screen, the tray number, the global hot keys
// (against another focused program, and against another program's grab) and
// snapping to the screen edges while the user drags it.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "e2e/gadget_fixture.h"
#include "e2e/probe_process.h"

namespace kesto::test {
namespace {

using Clock = std::chrono::steady_clock;

// The default skin's picture, as the program loads it beside itself.
QImage DefaultBackground(const GadgetProcess& gadget) {
  return QImage(QString::fromStdString(gadget.File("skin/default/background.bmp")))
      .convertToFormat(QImage::Format_RGB32);
}

// Pixels of the screen inside `area` (in the picture's coordinates, placed at
// `at` on the screen) that differ from the picture.
int DiffersFromPicture(const QImage& screen, const QImage& picture, QPoint at, const QRect& area) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (screen.pixel(at + QPoint(x, y)) != picture.pixel(x, y)) ++count;
  return count;
}

TEST_F(GadgetE2E, DefaultSkinIsShapedDrawsItsMetersAndPutsTheNumberInTheTray) {
  const QImage empty = Shot("empty");
  // Near the tray, so one picture shows both.
  GadgetProcess* gadget =
      StartGadget({{"FormX", "1000"}, {"FormY", "560"}, {"TrayInfo", "4"}, {"RefreshInterval", "500"}});
  ASSERT_TRUE(gadget);
  const QImage background = DefaultBackground(*gadget);
  ASSERT_FALSE(background.isNull());
  const QRect window = Window(*gadget).rect;
  ASSERT_EQ(window.size(), background.size()) << "the window takes the picture's size";
  ASSERT_EQ(window.topLeft(), QPoint(1000, 560));

  // The meters show figures: the CPU and free-memory meters differ from the
  // bare picture once the first refresh has drawn them.
  const QRect cpuMeter(60, 26, 58, 12), freeMeter(60, 150, 58, 12);
  QImage shot;
  int attempt = 0;
  EXPECT_TRUE(TestDesktop::WaitFor(
      [&] {
        shot = Shot("gadget-" + std::to_string(attempt++));
        return DiffersFromPicture(shot, background, window.topLeft(), cpuMeter) > 0 &&
               DiffersFromPicture(shot, background, window.topLeft(), freeMeter) > 0;
      },
      8000))
      << "no meter was drawn";

  // The shape: every key-coloured pixel of the picture (the rounded corners)
  // shows the desktop behind, and no magenta is left anywhere in the window.
  int keyPixels = 0, keyShowingWindow = 0;
  for (int y = 0; y < background.height(); ++y)
    for (int x = 0; x < background.width(); ++x) {
      if (!IsMagenta(QColor(background.pixel(x, y)))) continue;
      ++keyPixels;
      const QPoint p = window.topLeft() + QPoint(x, y);
      if (shot.pixel(p) != empty.pixel(p)) ++keyShowingWindow;
    }
  EXPECT_TRUE(IsMagenta(QColor(background.pixel(0, 0)))) << "the picture's corner is not cut out";
  EXPECT_GT(keyPixels, 4);
  EXPECT_EQ(keyShowingWindow, 0) << "holes of the shape show the window";
  EXPECT_EQ(shot.pixel(window.topLeft()), empty.pixel(window.topLeft()));
  EXPECT_EQ(CountPixels(shot, window, IsMagenta), 0);
  // Where no widget sits (the title strip), the picture is on screen pixel for pixel.
  EXPECT_EQ(DiffersFromPicture(shot, background, window.topLeft(), QRect(70, 3, 130, 16)), 0);

  // The tray number: TrayInfo 4 draws the CPU usage in the number colour.
  const auto icon = WaitForTrayIcon(*gadget, 8000);
  ASSERT_TRUE(icon) << "the tray icon is not embedded in tint2";
  EXPECT_TRUE(WaitTrayNumber(*gadget, true, 5000)) << "the tray icon shows no number";

  shot = Shot("desktop");
  const QRect around = window.united(*icon).adjusted(-120, -40, 40, 40) & shot.rect();
  KeepScreenshot(shot, around, "desktop");
}

TEST_F(GadgetE2E, WindowHotKeyTogglesTheWindowWhileAnotherProgramHasTheFocus) {
  GadgetProcess* gadget = StartGadget({{"HKWindow", "Ctrl+Alt+W"}});
  ASSERT_TRUE(gadget);
  StartHelper("xev", {"-geometry", "300x200+500+300", "-event", "keyboard", "-name", "ForeignXev"});
  std::string xev;
  ASSERT_TRUE(TestDesktop::WaitFor(
      [&] {
        return !(xev =
                     QString::fromStdString(Run("xdotool", {"search", "--name", "ForeignXev"})).trimmed().toStdString())
                    .empty();
      },
      5000));
  const auto focusXev = [&] {
    return TestDesktop::WaitFor(
        [&] {
          Xdotool({"windowactivate", QString::fromStdString(xev)});
          return ActiveWindow(*desktop_) == xev;
        },
        5000);
  };

  struct Step {
    const char* name;
    bool viewableAfter;
  };
  for (const Step& step : {Step{"hides", false}, Step{"shows again", true}}) {
    SCOPED_TRACE(step.name);
    ASSERT_TRUE(focusXev()) << "xev did not get the focus";
    Xdotool({"key", "ctrl+alt+w"});
    EXPECT_TRUE(WaitViewable(*gadget, step.viewableAfter));
  }
}

// A UDP socket on this machine's SNTP port, standing in for a server that
// never answers; the program's port is fixed, so only root can do this.
class SntpListener {
 public:
  SntpListener() {
    fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(123);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
      error_ = std::strerror(errno);
  }
  ~SntpListener() {
    if (fd_ >= 0) ::close(fd_);
  }
  const std::string& Error() const { return error_; }
  // The next datagram's bytes; empty when none comes within `timeoutMs`.
  std::vector<unsigned char> Receive(int timeoutMs) {
    pollfd ready{fd_, POLLIN, 0};
    if (::poll(&ready, 1, timeoutMs) <= 0) return {};
    std::vector<unsigned char> bytes(512);
    const ssize_t n = ::recv(fd_, bytes.data(), bytes.size(), 0);
    bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return bytes;
  }

 private:
  int fd_ = -1;
  std::string error_;
};

TEST_F(GadgetE2E, TimeHotKeyPressedTwiceQuicklyStartsOneQuery) {
  SntpListener server;
  if (!server.Error().empty()) GTEST_SKIP() << "cannot listen on 127.0.0.1:123 (" << server.Error() << "); run as root";
  GadgetProcess* gadget = StartGadget({{"HKTime", "Ctrl+Alt+T"}, {"SNTPServer", "127.0.0.1"}});
  ASSERT_TRUE(gadget);

  Xdotool({"key", "--delay", "80", "ctrl+alt+t", "ctrl+alt+t"});
  const std::vector<unsigned char> request = server.Receive(5000);
  const auto firstAt = Clock::now();
  ASSERT_EQ(request.size(), 48u) << "no time query arrived";
  EXPECT_EQ(request[0], 0x23) << "a version 4 client request";
  EXPECT_TRUE(server.Receive(1500).empty()) << "the second press started a second query";

  // The command stays blocked until the unanswered query times out (5 s),
  // then the hot key works again: pressing on meanwhile sends nothing early.
  std::vector<unsigned char> next;
  while (next.empty() && Clock::now() - firstAt < std::chrono::seconds(12)) {
    Xdotool({"key", "ctrl+alt+t"});
    next = server.Receive(400);
  }
  ASSERT_EQ(next.size(), 48u) << "the time command never came back after the time-out";
  EXPECT_GE(Clock::now() - firstAt, std::chrono::milliseconds(4500));
  // The time-out's message box is open now; the program still ends and saves.
  EXPECT_TRUE(TestDesktop::WaitFor([&] { return !PopupArea(*gadget).isEmpty(); }, 3000)) << "no time-out message";
  EXPECT_EQ(gadget->Terminate(), 0) << "SIGTERM while the time-out message is open";
  EXPECT_EQ(gadget->Setting("FormX"), "100");
}

TEST_F(GadgetE2E, CombinationGrabbedByAnotherProgramLeavesItsGrabAlone) {
  ProbeProcess owner(*desktop_);
  ASSERT_TRUE(owner.Started());
  owner.Send("add 1 C057");  // Ctrl+Alt+W
  ASSERT_EQ(owner.WaitLine("add 1"), "add 1 1");

  GadgetProcess* gadget = StartGadget({{"HKWindow", "Ctrl+Alt+W"}});
  ASSERT_TRUE(gadget) << "a refused hot key stopped the start";
  Xdotool({"key", "ctrl+alt+w"});
  EXPECT_EQ(owner.WaitLine("hotkey").rfind("hotkey 1", 0), 0u) << "the other program lost its combination";
  EXPECT_FALSE(WaitViewable(*gadget, false, 800)) << "the gadget reacted to a combination it does not own";
  EXPECT_TRUE(gadget->Running());
  EXPECT_NE(gadget->Output().find("Ctrl+Alt+W"), std::string::npos) << "the user was not told: " << gadget->Output();
}

// Another kind of program holds Ctrl+Super+M: the gadget says which of its
// keys it could not have (in the user's language, so only the key is
// checked here), and the others, Super combinations too, work.
TEST_F(GadgetE2E, TheKeyAnotherProgramHoldsIsNamedAndTheOthersWork) {
  QProcess holder;
  holder.setProcessEnvironment(desktop_->Environment());
  holder.start(QString(KESTO_BIN_DIR) + "/kesto_grab_key", {"0x44", "0x6d"});  // Control|Mod4, m
  ASSERT_TRUE(holder.waitForReadyRead(5000));
  ASSERT_EQ(holder.readLine().trimmed(), "grabbed");

  GadgetProcess* gadget = StartGadget({{"HKWindow", "Ctrl+Super+N"}, {"HKDefrag", "Ctrl+Super+M"}});
  ASSERT_TRUE(gadget);
  EXPECT_TRUE(TestDesktop::WaitFor([&] { return gadget->Output().find("Ctrl+Super+M") != std::string::npos; }, 3000))
      << gadget->Output();
  EXPECT_EQ(gadget->Output().find("Ctrl+Super+N"), std::string::npos) << "a free key was reported";
  Xdotool({"key", "ctrl+super+n"});
  EXPECT_TRUE(WaitViewable(*gadget, false)) << "Ctrl+Super+N did not hide the window";
  holder.closeWriteChannel();
  EXPECT_TRUE(holder.waitForFinished(5000));
}

TEST_F(GadgetE2E, DraggingNearAnEdgeSnapsOnlyWithSnapOn) {
  const QRect work = WorkArea(*desktop_);
  ASSERT_FALSE(work.isEmpty());
  const QPoint grip(150, 8);  // in the title strip: no widget, no hole
  const int h = 176;          // the default skin's height
  const int bottom = work.y() + work.height();
  struct Move {
    const char* name;
    QPoint dragTo;    // where the window's top-left would go
    QPoint expected;  // where it ends up
  };
  struct Case {
    const char* snap;
    Move moves[2];
  };
  const Case cases[] = {
      {"1",
       {{"left edge at 7 snaps to 0", {7, 220}, {0, 220}},
        {"bottom 5 px above the work area's snaps to it", {300, bottom - 5 - h}, {300, bottom - h}}}},
      {"0",
       {{"left edge at 7 stays without snapping", {7, 220}, {7, 220}},
        {"bottom 5 px above stays without snapping", {300, bottom - 5 - h}, {300, bottom - 5 - h}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("Snap=") + c.snap);
    GadgetProcess* gadget = StartGadget({{"FormX", "400"}, {"FormY", "300"}, {"Snap", c.snap}});
    ASSERT_TRUE(gadget);
    QPoint at;
    for (const Move& move : c.moves) {
      SCOPED_TRACE(move.name);
      Drag(Window(*gadget).rect.topLeft() + grip, move.dragTo + grip);
      EXPECT_TRUE(TestDesktop::WaitFor([&] { return (at = Window(*gadget).rect.topLeft()) == move.expected; }, 2000))
          << "window at " << at.x() << "," << at.y();
    }
    // The place it was left at is what the next start finds.
    ASSERT_EQ(gadget->Terminate(), 0);
    EXPECT_EQ(gadget->Setting("FormX"), std::to_string(at.x()));
    EXPECT_EQ(gadget->Setting("FormY"), std::to_string(at.y()));
    EXPECT_EQ(gadget->Setting("Snap"), c.snap);
  }
}

}  // namespace
}  // namespace kesto::test
