#pragma once
// A private desktop for each test, with the real program on it and the
// user's hands (xdotool) and eyes (screenshots, xprop, xwininfo).
#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "e2e/gadget_process.h"
#include "e2e/test_desktop.h"
#include "e2e/x_query.h"
#include "support/temp_dir.h"

namespace kesto::test {

class GadgetE2E : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A copy of the program with these settings; Start() it yourself.
  GadgetProcess& NewGadget(const Settings& settings);
  // The same, started; null (with a test failure) when it did not come up.
  GadgetProcess* StartGadget(const Settings& settings);
  // A foreign program with a window, stopped at the end by its own PID.
  void StartHelper(const QString& program, const QStringList& args);

  std::string Run(const QString& program, const QStringList& args) const { return desktop_->Run(program, args).out; }
  // One xdotool step, then a pause so the program takes it before the next,
  // as it would from a hand.
  void Xdotool(const QStringList& args) const;
  void MoveTo(QPoint p) const;
  void Drag(QPoint from, QPoint to) const;
  // Right-click at `p`, then the pointer leaves the menu, so that keyboard
  // navigation starts from no entry.
  void OpenMenuAt(QPoint p) const;

  XWindowState Window(const GadgetProcess& gadget) const { return WindowState(*desktop_, gadget.WindowId()); }
  bool WaitViewable(const GadgetProcess& gadget, bool viewable, int timeoutMs = 3000) const;
  // Where the program's other windows are (its menus, message boxes):
  // every viewable one besides the gadget and its tray icon. Empty when none.
  QRect PopupArea(const GadgetProcess& gadget) const;
  std::optional<QRect> WaitForTrayIcon(const GadgetProcess& gadget, int timeoutMs) const;
  // Waits until the tray icon shows the number's colour (or stops showing it).
  bool WaitTrayNumber(const GadgetProcess& gadget, bool shown, int timeoutMs) const;
  QImage Shot(const std::string& name) const { return Screenshot(*desktop_, scratch_.File(name + ".png")); }
  // Saves `area` of `image` as NAME.png in the folder KESTO_SCREENSHOT_DIR
  // names, or under docs/screenshots when KESTO_SAVE_SCREENSHOTS is set.
  static void KeepScreenshot(const QImage& image, const QRect& area, const std::string& name);

  std::unique_ptr<TestDesktop> desktop_;
  std::vector<std::unique_ptr<GadgetProcess>> gadgets_;
  std::vector<std::unique_ptr<QProcess>> helpers_;
  TempDir scratch_;
};

}  // namespace kesto::test
