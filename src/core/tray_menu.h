#pragma once
// The one pop-up menu of the program, shared by the skin and the tray icon.
// Every entry is a named QAction; its tag is kept as the action's data.
#include <QAction>
#include <QMenu>

#include <array>
#include <string>
#include <vector>

namespace kesto {

struct TrayMenu {
  explicit TrayMenu(QWidget* owner);

  QMenu* menu = nullptr;
  QAction* NAbout = nullptr;
  QAction* NTime = nullptr;
  QAction* NTCP = nullptr;
  QMenu* NTransParent = nullptr;
  QMenu* NTray = nullptr;
  QMenu* NDefrag = nullptr;
  QMenu* NSkin = nullptr;
  QAction* NSet = nullptr;
  QAction* NSnap = nullptr;
  QAction* NTop = nullptr;
  QAction* NShow = nullptr;
  QAction* NExit = nullptr;

  std::array<QAction*, 10> transparency{};  // N01, N101 ... N901: tags 0..90
  // N3, NSys, ... N9, then the sensors' entries (tag kTraySensorChoice), in
  // menu order.
  std::vector<QAction*> tray;
  std::array<QAction*, 10> defragPercent{};  // NDefrag10 ... NDefrag100
  QAction* NSetValue = nullptr;
  QAction* NSys = nullptr;
  QAction* NUser = nullptr;
  QAction* NGDI = nullptr;
};

// The tray choice that shows a sensor, named by the settings' TraySource.
constexpr int kTraySensorChoice = 11;

int TagOf(const QAction* action);
// The sensor name of a sensor's tray entry ("temp", "disk_used:/"); empty
// for the other entries.
std::string TraySensorOf(const QAction* action);

// Clicks an entry from code: nothing happens while the entry is disabled.
void Click(QAction* action);

}  // namespace kesto
