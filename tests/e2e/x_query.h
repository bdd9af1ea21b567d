#pragma once
// Looking at a test desktop from outside, the way a user's tools would:
// window geometry and map state (xwininfo), properties (xprop), screenshots
// (ImageMagick's import) and the tray icons that tint2 has embedded.
#include <QImage>
#include <QRect>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "e2e/test_desktop.h"

namespace kesto::test {

struct XWindowState {
  bool exists = false;
  bool viewable = false;  // mapped, and every ancestor mapped too
  QRect rect;             // on the screen
};

XWindowState WindowState(const TestDesktop& desktop, const std::string& windowId);
// The _NET_WM_STATE atoms of a window, as xprop prints them.
std::string WmState(const TestDesktop& desktop, const std::string& windowId);
// The focused top-level window (decimal id), empty when none.
std::string ActiveWindow(const TestDesktop& desktop);
// Decimal ids of the managed windows, bottom first (_NET_CLIENT_LIST_STACKING).
std::vector<std::string> StackingOrder(const TestDesktop& desktop);
// The work area the window manager publishes (the screen less tint2's strut).
QRect WorkArea(const TestDesktop& desktop);
// Decimal ids of every window carrying the process's _NET_WM_PID.
std::vector<std::string> WindowsOfProcess(const TestDesktop& desktop, qint64 pid);
// The whole screen, also written to `file` (a PNG).
QImage Screenshot(const TestDesktop& desktop, const std::string& file);
// Where a window of the process sits inside tint2's tray (XEmbed makes the
// icon a descendant of a tint2 window), if it does.
std::optional<QRect> TrayIconRect(const TestDesktop& desktop, qint64 pid);

// Pixels of `image` inside `area` for which `test` holds.
template <typename Test>
int CountPixels(const QImage& image, const QRect& area, Test test) {
  int count = 0;
  const QRect clipped = area & image.rect();
  for (int y = clipped.top(); y <= clipped.bottom(); ++y)
    for (int x = clipped.left(); x <= clipped.right(); ++x)
      if (test(QColor(image.pixel(x, y)))) ++count;
  return count;
}

// The digits of the tray number: the default number colour is pure blue,
// a colour the application's own icon does not use.
inline bool IsNumberBlue(const QColor& c) { return c.blue() > 150 && c.red() < 90 && c.green() < 90; }
inline bool IsMagenta(const QColor& c) { return c.red() > 240 && c.green() < 16 && c.blue() > 240; }

}  // namespace kesto::test
