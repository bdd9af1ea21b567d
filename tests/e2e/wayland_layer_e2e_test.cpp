// The gadget's window as a layer surface of a Wayland desktop (headless
// sway), worked like a user does: grim's screenshots show where it is and
// what shows through its corners, a virtual mouse drags and clicks it, a
// plain window of one colour lies above or beneath it. And on weston, which
// has no layer shell, the gadget is an X11 window on XWayland.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QThread>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "e2e/sni_query.h"
#include "e2e/virtual_pointer.h"
#include "e2e/wayland_desktop.h"
#include "e2e/wayland_gadget.h"
#include "e2e/weston_desktop.h"

namespace kesto::test {
namespace {

constexpr QRgb kDesktop = 0xff3a6ea5;  // sway's background in the test desktop
constexpr QRgb kKeyColour = 0xffff00ff;
const QPoint kPlace(200, 150);
const QSize kSkinSize(256, 176);  // the default skin
// A point of the skin's plain background, away from meters and buttons.
const QPoint kOnSkin(60, 50);
// A point of the title bar, away from its text: what a screenshot checks
// while the pointer (which screenshots show) rests at kOnSkin.
const QPoint kTitle(100, 10);
// Where the pointer waits, away from everything the tests look at.
const QPoint kAside(1100, 700);

// The default skin as the program draws it, transparent where it is cut out.
const QImage& SkinPicture() {
  static const QImage picture = [] {
    TempDir dir;
    const std::string out = dir.File("skin.png");
    QProcess render;
    render.start(KESTO_BIN_DIR "/kestomon",
                 {"--render-skin", KESTO_BIN_DIR "/skin/default/default.xml", "-o", QString::fromStdString(out)});
    render.waitForFinished(30000);
    return QImage(QString::fromStdString(out)).convertToFormat(QImage::Format_ARGB32);
  }();
  return picture;
}

// Where the screenshot differs from the skin at `place`, over the skin's
// title bar (the rows no value changes), as "x,y"; empty when they agree: the
// skin's pixels where it has them, the desktop where it is cut out.
std::string TitleBarMismatch(const QImage& screen, QPoint place) {
  const QImage& skin = SkinPicture();
  if (skin.isNull()) return "no picture of the skin";
  for (int y = 0; y < 22; ++y)
    for (int x = 0; x < skin.width(); ++x) {
      const QRgb want = qAlpha(skin.pixel(x, y)) == 0 ? kDesktop : (skin.pixel(x, y) | 0xff000000u);
      const QRgb got = screen.pixel(place + QPoint(x, y));
      if (got != want)
        return std::to_string(x) + "," + std::to_string(y) + ": " + QString::number(got, 16).toStdString() +
               " instead of " + QString::number(want, 16).toStdString();
    }
  return {};
}

// The plain window of one colour that catches clicks.
class ColourWindow {
 public:
  ColourWindow(WaylandDesktop& desktop, const char* colour) {
    QProcessEnvironment env = desktop.Environment();
    env.insert("QT_QPA_PLATFORM", "wayland");
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    WaylandDesktop::StartAsUser(process_, KESTO_BIN_DIR "/kesto_test_window", {colour});
    ready_ = process_.waitForStarted(5000) &&
             TestDesktop::WaitFor([&] { return ReadOutput().find("ready") != std::string::npos; }, 10000);
  }
  ~ColourWindow() {
    process_.terminate();
    if (!process_.waitForFinished(3000)) process_.kill();
    process_.waitForFinished(2000);
  }
  bool Ready() const { return ready_; }
  std::string ReadOutput() {
    process_.waitForReadyRead(50);
    output_ += process_.readAllStandardOutput().toStdString();
    return output_;
  }
  int Clicks() {
    int clicks = 0;
    const std::string out = ReadOutput();
    for (std::size_t at = out.find("click"); at != std::string::npos; at = out.find("click", at + 1)) ++clicks;
    return clicks;
  }

 private:
  QProcess process_;
  std::string output_;
  bool ready_ = false;
};

class WaylandLayerE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    desktop_ = std::make_unique<WaylandDesktop>();
    ASSERT_TRUE(desktop_->Start()) << desktop_->Error();
    // The mouse is there before the program starts, as on any desktop: a
    // program learns of a new pointer only some time after it appears, and
    // clicks made before that are lost.
    pointer_ = std::make_unique<VirtualPointer>(*desktop_);
    ASSERT_TRUE(pointer_->Ready());
    ASSERT_TRUE(pointer_->MoveTo(kAside));
  }

  WaylandGadget* StartGadget(Settings settings, bool checkLeaks = false) {
    gadget_ = std::make_unique<WaylandGadget>(*desktop_);
    gadget_->WriteSettings(settings);
    if (checkLeaks) gadget_->CheckLeaks();
    if (!gadget_->Start("wayland")) {
      ADD_FAILURE() << gadget_->Error();
      return nullptr;
    }
    return gadget_.get();
  }

  // Polls screenshots until the pixel at `at` is (or, with false, is not) `colour`.
  bool WaitPixel(QPoint at, QRgb colour, bool is = true, int timeoutMs = 5000) {
    return TestDesktop::WaitFor(
        [&] {
          const QImage shot = desktop_->Screenshot();
          return !shot.isNull() && (shot.pixel(at) == colour) == is;
        },
        timeoutMs);
  }

  // Puts the colour window floating at `rect`, with the focus, once sway has it.
  bool PlaceWindow(const QRect& rect) {
    const QString command = QString(
                                "[app_id=\"kesto_test_window\"] floating enable, resize set %1 %2, "
                                "move position %3 %4, focus")
                                .arg(rect.width())
                                .arg(rect.height())
                                .arg(rect.x())
                                .arg(rect.y());
    return TestDesktop::WaitFor([&] { return desktop_->Sway(command); }, 5000);
  }

  // A second monitor to the right of the first, lower and smaller, and a
  // mouse whose reach is the box round both; null when either failed.
  static constexpr QRect kSecond{1280, 100, 1024, 768};
  VirtualPointer* AddSecondOutput() {
    if (!desktop_->AddOutput(kSecond)) return nullptr;
    widePointer_ = std::make_unique<VirtualPointer>(*desktop_, QSize(kSecond.right() + 1, kSecond.bottom() + 1));
    return widePointer_->Ready() ? widePointer_.get() : nullptr;
  }

  std::unique_ptr<WaylandDesktop> desktop_;
  std::unique_ptr<VirtualPointer> pointer_;
  std::unique_ptr<VirtualPointer> widePointer_;
  std::unique_ptr<WaylandGadget> gadget_;
};

const Settings kAt200x150 = {{"FormX", "200"}, {"FormY", "150"}, {"TrayInfo", "4"}, {"RefreshInterval", "500"}};

TEST_F(WaylandLayerE2E, AppearsExactlyAtItsPlaceWithTheDesktopInItsCutOutCorners) {
  WaylandGadget* gadget = StartGadget(kAt200x150);
  ASSERT_NE(gadget, nullptr);
  EXPECT_EQ(gadget->LayerPlace(), kPlace);
  std::string mismatch;
  EXPECT_TRUE(
      TestDesktop::WaitFor([&] { return (mismatch = TitleBarMismatch(desktop_->Screenshot(), kPlace)).empty(); }, 5000))
      << mismatch;
  // Never the key colour, never black, anywhere in the window's rectangle.
  const QImage shot = desktop_->Screenshot();
  for (int y = 0; y < kSkinSize.height(); ++y)
    for (int x = 0; x < kSkinSize.width(); ++x) {
      const QRgb pixel = shot.pixel(kPlace + QPoint(x, y));
      ASSERT_NE(pixel, kKeyColour) << x << "," << y;
      if (qAlpha(SkinPicture().pixel(x, y)) == 0) {
        ASSERT_EQ(pixel, kDesktop) << x << "," << y;
      }
    }
}

TEST_F(WaylandLayerE2E, AlwaysOnTopLiesAboveAFocusedWindowAndOffBeneathIt) {
  for (const char* onTop : {"1", "0"}) {
    SCOPED_TRACE(std::string("AlwaysOnTop=") + onTop);
    Settings settings = kAt200x150;
    settings.push_back({"AlwaysOnTop", onTop});
    WaylandGadget* gadget = StartGadget(settings);
    ASSERT_NE(gadget, nullptr);
    ColourWindow window(*desktop_, "00ff00");
    ASSERT_TRUE(window.Ready()) << window.ReadOutput();
    ASSERT_TRUE(PlaceWindow(QRect(kPlace + QPoint(30, 30), QSize(300, 200))));
    const QPoint overlap = kPlace + kOnSkin;
    if (std::string(onTop) == "1") {
      EXPECT_TRUE(WaitPixel(overlap, 0xff00ff00, false)) << "the focused window covers the gadget";
    } else {
      EXPECT_TRUE(WaitPixel(overlap, 0xff00ff00)) << "the gadget lies over the focused window";
    }
    // Where the window does not reach, the gadget shows either way.
    EXPECT_TRUE(WaitPixel(kPlace + QPoint(20, 10), kDesktop, false));
    gadget->Terminate();
  }
}

TEST_F(WaylandLayerE2E, ItsSettingsDialogShowsAboveItAndItIsOnTopAgainOnceTheDialogCloses) {
  WaylandGadget* gadget = StartGadget(kAt200x150);
  ASSERT_NE(gadget, nullptr);
  const CommandResult open = gadget->Command({"--settings"});
  ASSERT_EQ(open.exitCode, 0) << open.err;
  // The dialog is an X11 window on XWayland: moved over the gadget.
  ASSERT_TRUE(TestDesktop::WaitFor([&] { return !desktop_->WindowsOf(gadget->Pid()).empty(); }, 10000));
  const QPoint dialogAt = kPlace + QPoint(100, 60);
  ASSERT_TRUE(TestDesktop::WaitFor(
      [&] {
        return desktop_->Sway(
            QString("[pid=%1] move position %2 %3").arg(gadget->Pid()).arg(dialogAt.x()).arg(dialogAt.y()));
      },
      5000));
  const auto light = [](QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200; };
  const QPoint overlap = dialogAt + QPoint(40, 60);  // inside the dialog, over the gadget's graphs
  ASSERT_LT(overlap.x(), kPlace.x() + kSkinSize.width());
  ASSERT_LT(overlap.y(), kPlace.y() + kSkinSize.height());
  EXPECT_TRUE(TestDesktop::WaitFor([&] { return light(desktop_->Screenshot().pixel(overlap)); }, 5000))
      << "the gadget covers its own dialog";
  // Escape closes the dialog; the gadget is above other windows again.
  // (XWayland may miss the first key of a new keyboard: pressed until it closes.)
  ASSERT_TRUE(TestDesktop::WaitFor(
      [&] {
        desktop_->Run("wtype", {"-k", "Escape"});
        return TestDesktop::WaitFor([&] { return desktop_->WindowsOf(gadget->Pid()).empty(); }, 1000);
      },
      10000));
  ColourWindow window(*desktop_, "00ff00");
  ASSERT_TRUE(window.Ready()) << window.ReadOutput();
  ASSERT_TRUE(PlaceWindow(QRect(kPlace + QPoint(30, 30), QSize(300, 200))));
  EXPECT_TRUE(WaitPixel(kPlace + kOnSkin, 0xff00ff00, false)) << "the gadget stayed beneath the windows";
}

TEST_F(WaylandLayerE2E, AClickInACutOutCornerReachesTheWindowBeneath) {
  WaylandGadget* gadget = StartGadget(kAt200x150);
  ASSERT_NE(gadget, nullptr);
  ColourWindow window(*desktop_, "00ff00");
  ASSERT_TRUE(window.Ready()) << window.ReadOutput();
  ASSERT_TRUE(PlaceWindow(QRect(kPlace - QPoint(50, 50), QSize(300, 200))));
  ASSERT_TRUE(WaitPixel(kPlace, 0xff00ff00)) << "the window does not show through the gadget's corner";
  VirtualPointer& pointer = *pointer_;
  // On the skin: the gadget takes the click.
  ASSERT_TRUE(pointer.MoveTo(kPlace + kOnSkin));
  ASSERT_TRUE(pointer.Click());
  QThread::msleep(300);
  EXPECT_EQ(window.Clicks(), 0);
  // In the cut-out corner: the window beneath does.
  ASSERT_TRUE(pointer.MoveTo(kPlace));
  ASSERT_TRUE(pointer.Click());
  EXPECT_TRUE(TestDesktop::WaitFor([&] { return window.Clicks() == 1; }, 3000)) << window.ReadOutput();
}

TEST_F(WaylandLayerE2E, ADragMovesItAndARestartBringsItBackThere) {
  WaylandGadget* gadget = StartGadget(kAt200x150, true);
  ASSERT_NE(gadget, nullptr);
  VirtualPointer& pointer = *pointer_;
  const QPoint moved(140, 100);
  ASSERT_TRUE(pointer.Drag(kPlace + kOnSkin, kPlace + kOnSkin + moved));
  const QPoint there = kPlace + moved;
  std::string mismatch;
  EXPECT_TRUE(
      TestDesktop::WaitFor([&] { return (mismatch = TitleBarMismatch(desktop_->Screenshot(), there)).empty(); }, 5000))
      << "not where the drag left it: " << mismatch;
  EXPECT_EQ(desktop_->Screenshot().pixel(kPlace + kTitle), kDesktop) << "still at the old place";

  EXPECT_EQ(gadget->Terminate(), 0);
  EXPECT_EQ(gadget->Output().find("LeakSanitizer"), std::string::npos) << gadget->Output();
  EXPECT_EQ(gadget->Setting("FormX"), std::to_string(there.x()));
  EXPECT_EQ(gadget->Setting("FormY"), std::to_string(there.y()));
  ASSERT_TRUE(gadget->Start("wayland")) << gadget->Error();
  EXPECT_EQ(gadget->LayerPlace(), there);
  EXPECT_TRUE(
      TestDesktop::WaitFor([&] { return (mismatch = TitleBarMismatch(desktop_->Screenshot(), there)).empty(); }, 5000))
      << mismatch;
}

TEST_F(WaylandLayerE2E, ADoubleClickHidesItAndTheTrayOrTheCommandShowsItAgainFiveTimes) {
  WaylandGadget* gadget = StartGadget(kAt200x150, true);
  ASSERT_NE(gadget, nullptr);
  QDBusConnection bus = desktop_->Bus();
  std::optional<SniItem> item;
  ASSERT_TRUE(TestDesktop::WaitFor([&] { return (item = FindSniItem(bus, gadget->Pid())).has_value(); }, 10000));
  VirtualPointer& pointer = *pointer_;
  const QPoint onSkin = kPlace + kOnSkin;
  for (int round = 1; round <= 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_TRUE(pointer.MoveTo(onSkin));
    ASSERT_TRUE(pointer.DoubleClick());
    ASSERT_TRUE(gadget->WaitWindow(false)) << "the double click did not hide it: " << gadget->Output();
    EXPECT_TRUE(WaitPixel(kPlace + kTitle, kDesktop));
    if (round % 2 == 1) {
      ASSERT_TRUE(SniCall(bus, *item, "Activate"));
    } else {
      const CommandResult show = gadget->Command({"--show"});
      ASSERT_EQ(show.exitCode, 0) << show.err;
    }
    ASSERT_TRUE(gadget->WaitWindow(true)) << "not shown again";
    EXPECT_TRUE(WaitPixel(kPlace + kTitle, kDesktop, false));
    QThread::msleep(600);  // the next click is no third of this double click
  }
  // Five surfaces made and given up, and their pictures: nothing is left over.
  EXPECT_EQ(gadget->Terminate(), 0);
  EXPECT_EQ(gadget->Output().find("LeakSanitizer"), std::string::npos) << gadget->Output();
}

TEST_F(WaylandLayerE2E, ARightClickOpensTheMenuAtThePointerOverTheGadget) {
  WaylandGadget* gadget = StartGadget(kAt200x150);
  ASSERT_NE(gadget, nullptr);
  VirtualPointer& pointer = *pointer_;
  const QPoint at = kPlace + kOnSkin;
  const QImage before = desktop_->Screenshot();
  ASSERT_TRUE(pointer.MoveTo(at));
  ASSERT_TRUE(pointer.Click(VirtualPointer::kRight));
  // The menu's light background lies right and below the pointer, over the
  // gadget's dark skin, and nothing changed above and left of it. (The
  // pointer goes aside first: screenshots show it.)
  const auto light = [](QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200; };
  ASSERT_FALSE(light(before.pixel(at + QPoint(12, 12))));
  ASSERT_TRUE(pointer.MoveTo(kAside));
  EXPECT_TRUE(TestDesktop::WaitFor([&] { return light(desktop_->Screenshot().pixel(at + QPoint(12, 12))); }, 5000))
      << "no menu at the pointer";
  const QImage shot = desktop_->Screenshot();
  EXPECT_FALSE(light(shot.pixel(at + QPoint(-4, -4))));
  EXPECT_TRUE(light(shot.pixel(at + QPoint(60, 60)))) << "the menu is hidden beneath the gadget";
}

TEST_F(WaylandLayerE2E, ItsPlaceIsKeptOnEitherOutputAndADragTakesItAcross) {
  VirtualPointer* pointer = AddSecondOutput();
  ASSERT_NE(pointer, nullptr);
  const QPoint onSecond(1500, 300);
  WaylandGadget* gadget = StartGadget({{"FormX", "1500"}, {"FormY", "300"}, {"RefreshInterval", "500"}});
  ASSERT_NE(gadget, nullptr);
  EXPECT_EQ(gadget->LayerPlace(), onSecond);
  EXPECT_NE(gadget->Output().find("on HEADLESS-2"), std::string::npos) << gadget->Output();
  std::string mismatch;
  EXPECT_TRUE(TestDesktop::WaitFor(
      [&] { return (mismatch = TitleBarMismatch(desktop_->Screenshot(), onSecond)).empty(); }, 5000))
      << mismatch;

  // Dragged onto the first monitor, it lands exactly where it was let go.
  const QPoint onFirst(400, 200);
  ASSERT_TRUE(pointer->Drag(onSecond + kOnSkin, onFirst + kOnSkin, 20));
  EXPECT_TRUE(TestDesktop::WaitFor(
      [&] { return (mismatch = TitleBarMismatch(desktop_->Screenshot(), onFirst)).empty(); }, 5000))
      << mismatch << "\n"
      << gadget->Output();
  EXPECT_EQ(gadget->LayerPlace(), onFirst);
  EXPECT_NE(gadget->Output().rfind("on HEADLESS-1"), std::string::npos);
  EXPECT_EQ(gadget->Terminate(), 0);
  EXPECT_EQ(gadget->Setting("FormX"), "400");
  EXPECT_EQ(gadget->Setting("FormY"), "200");
}

// sway 1.7 keeps a headless output however it is told to disable it; one
// that shrinks under the window leaves it as partly off as one that goes.
TEST_F(WaylandLayerE2E, AnOutputThatShrinksUnderTheWindowTakesItWhollyOntoWhatIsLeft) {
  ASSERT_NE(AddSecondOutput(), nullptr);
  WaylandGadget* gadget = StartGadget({{"FormX", "2200"}, {"FormY", "700"}, {"RefreshInterval", "500"}});
  ASSERT_NE(gadget, nullptr);
  ASSERT_EQ(gadget->LayerPlace(), QPoint(2304 - 256, 868 - 176))
      << "a window hanging off the output comes wholly onto it";
  ASSERT_TRUE(desktop_->Sway("output HEADLESS-2 resolution 800x600 position 1280 100"));
  const QPoint expected(1280 + 800 - 256, 100 + 600 - 176);
  EXPECT_TRUE(TestDesktop::WaitFor([&] { return gadget->LayerPlace() == expected; }, 5000)) << gadget->Output();
  std::string mismatch;
  EXPECT_TRUE(TestDesktop::WaitFor(
      [&] { return (mismatch = TitleBarMismatch(desktop_->Screenshot(), expected)).empty(); }, 5000))
      << mismatch;
  EXPECT_EQ(gadget->Terminate(), 0);
  EXPECT_EQ(gadget->Setting("FormX"), std::to_string(expected.x()));
  EXPECT_EQ(gadget->Setting("FormY"), std::to_string(expected.y()));
}

TEST_F(WaylandLayerE2E, SnappingTakesTheEdgesOfTheOutputItIsOn) {
  // On the second monitor, whose corner is no corner of the first.
  VirtualPointer* pointer = AddSecondOutput();
  ASSERT_NE(pointer, nullptr);
  const QRect second = kSecond;
  const QPoint start(1500, 300);
  WaylandGadget* gadget = StartGadget({{"FormX", "1500"}, {"FormY", "300"}, {"Snap", "1"}});
  ASSERT_NE(gadget, nullptr);
  // Let go 6 pixels from its left edge and 5 from its top: it snaps to both.
  ASSERT_TRUE(pointer->Drag(start + kOnSkin, second.topLeft() + QPoint(6, 5) + kOnSkin));
  std::string mismatch;
  EXPECT_TRUE(TestDesktop::WaitFor(
      [&] { return (mismatch = TitleBarMismatch(desktop_->Screenshot(), second.topLeft())).empty(); }, 5000))
      << mismatch;
  EXPECT_EQ(gadget->Terminate(), 0);
  EXPECT_EQ(gadget->Setting("FormX"), "1280");
  EXPECT_EQ(gadget->Setting("FormY"), "100");
}

TEST_F(WaylandLayerE2E, TransparencyIsTheAlphaOfItsPixels) {
  Settings settings = kAt200x150;
  settings.push_back({"TransParency", "50"});
  WaylandGadget* gadget = StartGadget(settings);
  ASSERT_NE(gadget, nullptr);
  // Half the skin, half the desktop: alpha (100 - 50) * 255 / 100 = 127.
  const QRgb skin = SkinPicture().pixel(kTitle);
  const auto blend = [](int s, int d) { return (s * 127 + d * (255 - 127) + 127) / 255; };
  const QRgb want = qRgb(blend(qRed(skin), qRed(kDesktop)), blend(qGreen(skin), qGreen(kDesktop)),
                         blend(qBlue(skin), qBlue(kDesktop)));
  const auto near = [&](QRgb got) {
    return std::abs(qRed(got) - qRed(want)) <= 2 && std::abs(qGreen(got) - qGreen(want)) <= 2 &&
           std::abs(qBlue(got) - qBlue(want)) <= 2;
  };
  QRgb got = 0;
  EXPECT_TRUE(TestDesktop::WaitFor([&] { return near(got = desktop_->Screenshot().pixel(kPlace + kTitle)); }, 5000))
      << QString::number(got, 16).toStdString() << " instead of about " << QString::number(want, 16).toStdString();
  // The cut-out stays fully transparent.
  EXPECT_EQ(desktop_->Screenshot().pixel(kPlace), kDesktop);
}

TEST_F(WaylandLayerE2E, AButtonUnderThePointerShowsItsOverPictureAndItsTooltip) {
  WaylandGadget* gadget = StartGadget(kAt200x150);
  ASSERT_NE(gadget, nullptr);
  // The "free memory" button at the bottom row of the default skin.
  const QRect button(kPlace + QPoint(126, 148), QSize(20, 16));
  const QImage before = desktop_->Screenshot().copy(button);
  ASSERT_TRUE(pointer_->MoveTo(button.center()));
  // The button changes its picture; a moment later its tooltip shows below
  // the pointer (light, where the desktop was).
  const QPoint tip = button.bottomLeft() + QPoint(12, 24);
  ASSERT_EQ(desktop_->Screenshot().pixel(tip), kDesktop);
  EXPECT_TRUE(TestDesktop::WaitFor([&] { return desktop_->Screenshot().copy(button) != before; }, 5000))
      << "no over picture";
  const auto light = [](QRgb p) { return qRed(p) > 200 && qGreen(p) > 200; };
  EXPECT_TRUE(TestDesktop::WaitFor([&] { return light(desktop_->Screenshot().pixel(tip)); }, 5000)) << "no tooltip";
  ASSERT_TRUE(pointer_->MoveTo(kAside));
  EXPECT_TRUE(TestDesktop::WaitFor([&] { return desktop_->Screenshot().copy(button) == before; }, 5000))
      << "the over picture stayed";
}

TEST(WestonE2E, WithoutALayerShellTheGadgetIsAnX11WindowOnXWayland) {
  WestonDesktop desktop;
  ASSERT_TRUE(desktop.Start()) << desktop.Error();
  namespace fs = std::filesystem;
  const std::string folder = desktop.NewUserFolder();
  fs::copy_file(KESTO_BIN_DIR "/kestomon", folder + "/kestomon");
  fs::copy(KESTO_BIN_DIR "/skin", folder + "/skin", fs::copy_options::recursive);
  { std::ofstream(folder + "/kestomon.ini") << "[Kestomon]\nFormX=200\nFormY=150\nRefreshInterval=1000\n"; }
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    [[maybe_unused]] const int owned =
        ::chown(entry.path().c_str(), WaylandDesktop::SessionUid(), WaylandDesktop::SessionUid());
  QProcess gadget;
  QProcessEnvironment env = desktop.Environment();
  env.insert("QT_LOGGING_RULES", "kestomon.desktop.info=true");
  env.insert("ASAN_OPTIONS", "detect_leaks=0");
  gadget.setProcessEnvironment(env);
  gadget.setWorkingDirectory(QString::fromStdString(folder));
  gadget.setProcessChannelMode(QProcess::MergedChannels);
  const std::string logPath = folder + "/output.log";
  gadget.setStandardOutputFile(QString::fromStdString(logPath));
  WaylandDesktop::StartAsUser(gadget, QString::fromStdString(folder + "/kestomon"), {});
  ASSERT_TRUE(gadget.waitForStarted(5000));

  // Its window, as XWayland has it: the skin's size, the skin's pixels.
  QString window;
  ASSERT_TRUE(TestDesktop::WaitFor(
      [&] {
        const CommandResult tree = desktop.Run("xwininfo", {"-root", "-tree"});
        for (const QString& line : QString::fromStdString(tree.out).split('\n'))
          if (line.contains("\"Kestomon\": (\"kestomon\"") && line.contains("256x176"))
            window = line.trimmed().section(' ', 0, 0);
        return !window.isEmpty();
      },
      20000))
      << ReadFile(logPath);
  std::string mismatch;
  EXPECT_TRUE(TestDesktop::WaitFor(
      [&] {
        const CommandResult shot = desktop.Run("import", {"-window", window, "png:-"});
        QImage picture;
        picture.loadFromData(QByteArray::fromStdString(shot.out), "PNG");
        if (picture.size() != kSkinSize) return mismatch = "no picture of the window", false;
        // The title bar's inside (its rounded corners are cut out by the shape).
        const QImage& skin = SkinPicture();
        for (int y = 4; y < 20; ++y)
          for (int x = 8; x < 240; ++x)
            if ((picture.pixel(x, y) | 0xff000000u) != (skin.pixel(x, y) | 0xff000000u))
              return mismatch = std::to_string(x) + "," + std::to_string(y), false;
        return true;
      },
      10000))
      << "the window does not show the skin at " << mismatch;
  const std::string log = ReadFile(logPath);
  EXPECT_NE(log.find("X11 window on XWayland"), std::string::npos) << log;
  gadget.terminate();
  EXPECT_TRUE(gadget.waitForFinished(20000));
}

}  // namespace
}  // namespace kesto::test
