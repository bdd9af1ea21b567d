/*
 * Queries an X display from outside by running xwininfo, xprop, xdotool and ImageMagick's import
 * through desktop.Run, and then parsing their text output with regular expressions. Window ids go
 * in and out as decimal strings, and any hex ids that xprop or xwininfo print are converted. When
 * a match fails, the function returns an empty value or zero instead of failing. TrayIconRect
 * combines the other queries: it looks up the process's windows and their states, and then walks
 * each window's parents.
 */
#include "e2e/x_query.h"

#include <QColor>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace kesto::test {
namespace {

int Field(const QString& text, const char* pattern) {
  const auto match = QRegularExpression(pattern).match(text);
  // Returns 0 when the pattern is absent, so a missing field gives a zero coordinate or size.
  return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QString Out(const TestDesktop& desktop, const QString& program, const QStringList& args) {
  return QString::fromStdString(desktop.Run(program, args).out);
}

}  // namespace

XWindowState WindowState(const TestDesktop& desktop, const std::string& windowId) {
  XWindowState state;
  if (windowId.empty()) return state;
  const QString info = Out(desktop, "xwininfo", {"-id", QString::fromStdString(windowId)});
  // xwininfo prints a map state for any window it can describe, so without one the window is taken
  // not to exist.
  if (!info.contains("Map State:")) return state;
  state.exists = true;
  state.viewable = info.contains("Map State: IsViewable");
  state.rect =
      QRect(Field(info, R"(Absolute upper-left X:\s+(-?\d+))"), Field(info, R"(Absolute upper-left Y:\s+(-?\d+))"),
            Field(info, R"(Width:\s+(\d+))"), Field(info, R"(Height:\s+(\d+))"));
  return state;
}

std::string WmState(const TestDesktop& desktop, const std::string& windowId) {
  return desktop.Run("xprop", {"-id", QString::fromStdString(windowId), "_NET_WM_STATE"}).out;
}

std::string ActiveWindow(const TestDesktop& desktop) {
  const QString out = Out(desktop, "xprop", {"-root", "_NET_ACTIVE_WINDOW"});
  const auto match = QRegularExpression(R"((0x[0-9a-f]+))").match(out);
  if (!match.hasMatch()) return {};
  // xprop prints the id in hex, and it is returned in decimal. For example, "0x1a00004" becomes
  // "27262980".
  return std::to_string(match.captured(1).toULong(nullptr, 16));
}

std::vector<std::string> StackingOrder(const TestDesktop& desktop) {
  const QString out = Out(desktop, "xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
  std::vector<std::string> ids;
  // The global match collects every hex id in the order xprop prints them.
  auto matches = QRegularExpression(R"(0x[0-9a-f]+)").globalMatch(out);
  while (matches.hasNext()) ids.push_back(std::to_string(matches.next().captured(0).toULong(nullptr, 16)));
  return ids;
}

QRect WorkArea(const TestDesktop& desktop) {
  const QString out = Out(desktop, "xprop", {"-root", "_NET_WORKAREA"});
  // Only the first four numbers after '=' are read. For example, "= 0, 0, 1280, 770" gives
  // QRect(0, 0, 1280, 770).
  const auto match = QRegularExpression(R"(=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+))").match(out);
  if (!match.hasMatch()) return {};
  return QRect(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
               match.captured(4).toInt());
}

std::vector<std::string> WindowsOfProcess(const TestDesktop& desktop, qint64 pid) {
  std::vector<std::string> ids;
  const QString out = Out(desktop, "xdotool", {"search", "--pid", QString::number(pid)});
  // xdotool prints one decimal id per line.
  for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) ids.push_back(line.trimmed().toStdString());
  return ids;
}

QImage Screenshot(const TestDesktop& desktop, const std::string& file) {
  const QString path = QString::fromStdString(file);
  desktop.Run("import", {"-window", "root", path});
  // If import wrote nothing, the image is null, and converting it also gives a null image.
  QImage image(path);
  return image.convertToFormat(QImage::Format_RGB32);
}

std::optional<QRect> TrayIconRect(const TestDesktop& desktop, qint64 pid) {
  std::vector<unsigned long> tint2;
  // These are the decimal ids of tint2's windows, compared below with each ancestor's id.
  for (const QString& line :
       Out(desktop, "xdotool", {"search", "--classname", "tint2"}).split('\n', Qt::SkipEmptyParts))
    tint2.push_back(line.trimmed().toULong());
  static const QRegularExpression parentLine(R"(Parent window id: (0x[0-9a-f]+))");
  for (const std::string& id : WindowsOfProcess(desktop, pid)) {
    const XWindowState state = WindowState(desktop, id);
    if (!state.viewable || state.rect.width() > 64) continue;  // the gadget itself, or not shown
    // The id must be decimal here, because std::stoul parses it in base 10.
    QString window = QString::number(std::stoul(id));
    // The walk is capped at eight parents, and it stops at the first level whose output has no
    // parent line.
    for (int depth = 0; depth < 8; ++depth) {
      const auto parent = parentLine.match(Out(desktop, "xwininfo", {"-children", "-id", window}));
      if (!parent.hasMatch()) break;
      window = parent.captured(1);
      // The rect returned is the icon window's own rect on the screen, not the rect of the tint2
      // ancestor that matched.
      if (std::find(tint2.begin(), tint2.end(), window.toULong(nullptr, 16)) != tint2.end()) return state.rect;
    }
  }
  return std::nullopt;
}

}  // namespace kesto::test
