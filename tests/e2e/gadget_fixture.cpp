/*
 * Gives each test a desktop of its own and owns every gadget and helper process started on it, so
 * TearDown can stop them all before the desktop goes. Input goes through xdotool with a short
 * pause after each step. The waits poll window state, the tray icon and screenshots until a
 * condition holds or the time runs out.
 */
#include "e2e/gadget_fixture.h"

#include <QDir>
#include <QThread>

namespace kesto::test {

void GadgetE2E::SetUp() {
  desktop_ = std::make_unique<TestDesktop>();
  ASSERT_TRUE(desktop_->Start()) << desktop_->Error();
}

void GadgetE2E::TearDown() {
  // Gadgets and helpers go first and the desktop last, after everything that was started on it.
  gadgets_.clear();
  for (auto& helper : helpers_) {
    helper->terminate();
    // A helper gets three seconds to end on SIGTERM, then it is killed.
    if (!helper->waitForFinished(3000)) {
      helper->kill();
      helper->waitForFinished(2000);
    }
  }
  helpers_.clear();
  desktop_.reset();
}

GadgetProcess& GadgetE2E::NewGadget(const Settings& settings) {
  gadgets_.push_back(std::make_unique<GadgetProcess>(*desktop_));
  gadgets_.back()->WriteSettings(settings);
  return *gadgets_.back();
}

GadgetProcess* GadgetE2E::StartGadget(const Settings& settings) {
  GadgetProcess& gadget = NewGadget(settings);
  // On failure the gadget stays in gadgets_, so TearDown still disposes of it.
  if (gadget.Start()) return &gadget;
  ADD_FAILURE() << gadget.Error();
  return nullptr;
}

void GadgetE2E::StartHelper(const QString& program, const QStringList& args) {
  auto process = std::make_unique<QProcess>();
  process->setProcessEnvironment(desktop_->Environment());
  process->start(program, args);
  EXPECT_TRUE(process->waitForStarted(5000)) << program.toStdString();
  helpers_.push_back(std::move(process));
}

void GadgetE2E::Xdotool(const QStringList& args) const {
  desktop_->Run("xdotool", args);
  // 100 ms lets the program handle one step before the next arrives.
  QThread::msleep(100);
}

void GadgetE2E::MoveTo(QPoint p) const { Xdotool({"mousemove", QString::number(p.x()), QString::number(p.y())}); }

void GadgetE2E::Drag(QPoint from, QPoint to) const {
  MoveTo(from);
  Xdotool({"mousedown", "1"});
  // The stop halfway, for example (200,100) on a drag from (100,100) to (300,100), gives the
  // program motion between press and release rather than a single jump.
  MoveTo((from + to) / 2);
  MoveTo(to);
  Xdotool({"mouseup", "1"});
}

void GadgetE2E::OpenMenuAt(QPoint p) const {
  MoveTo(p);
  Xdotool({"click", "3"});
  QThread::msleep(300);  // the menu maps and takes the keyboard
  // The menu opens to the right of and below the pointer.
  MoveTo(p - QPoint(6, 6));
}

bool GadgetE2E::WaitViewable(const GadgetProcess& gadget, bool viewable, int timeoutMs) const {
  return TestDesktop::WaitFor([&] { return Window(gadget).viewable == viewable; }, timeoutMs);
}

QRect GadgetE2E::PopupArea(const GadgetProcess& gadget) const {
  QRect area;
  for (const std::string& id : WindowsOfProcess(*desktop_, gadget.Pid())) {
    if (id == gadget.WindowId()) continue;
    const XWindowState state = WindowState(*desktop_, id);
    // Windows 64 pixels wide or narrower are left out; the rest are united into one rectangle.
    if (state.viewable && state.rect.width() > 64) area |= state.rect;
  }
  return area;
}

std::optional<QRect> GadgetE2E::WaitForTrayIcon(const GadgetProcess& gadget, int timeoutMs) const {
  std::optional<QRect> icon;
  // On time-out the optional stays empty.
  TestDesktop::WaitFor([&] { return (icon = TrayIconRect(*desktop_, gadget.Pid())).has_value(); }, timeoutMs);
  return icon;
}

bool GadgetE2E::WaitTrayNumber(const GadgetProcess& gadget, bool shown, int timeoutMs) const {
  int attempt = 0;
  return TestDesktop::WaitFor(
      [&] {
        const auto icon = TrayIconRect(*desktop_, gadget.Pid());
        if (!icon) return false;
        // Each attempt writes its own file, so every shot taken while waiting is kept.
        const QImage shot = Shot("tray-" + std::to_string(attempt++));
        return (CountPixels(shot, *icon, IsNumberBlue) > 0) == shown;
      },
      timeoutMs);
}

void GadgetE2E::KeepScreenshot(const QImage& image, const QRect& area, const std::string& name) {
  QString folder = qEnvironmentVariable("KESTO_SCREENSHOT_DIR");
  // KESTO_SCREENSHOT_DIR takes precedence; with neither variable set, nothing is saved.
  if (folder.isEmpty() && !qEnvironmentVariableIsEmpty("KESTO_SAVE_SCREENSHOTS"))
    folder = QString(KESTO_SOURCE_DIR) + "/docs/screenshots";
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  EXPECT_TRUE(image.copy(area).save(folder + "/" + QString::fromStdString(name) + ".png"));
}

}  // namespace kesto::test
