#include "core/tray_menu.h"

#include <QCoreApplication>

namespace kesto {
namespace {

// The captions are translated here; a percentage has no translation and stays.
QAction* Entry(QMenu* menu, const char* name, const char* caption, int tag = 0) {
  QAction* action = menu->addAction(QCoreApplication::translate("kesto::TrayMenu", caption));
  action->setObjectName(QString::fromUtf8(name));
  action->setData(tag);
  return action;
}

QMenu* Submenu(QMenu* menu, const char* name, const char* caption) {
  QMenu* sub = menu->addMenu(QCoreApplication::translate("kesto::TrayMenu", caption));
  sub->setObjectName(QString::fromUtf8(name));
  sub->menuAction()->setObjectName(QString::fromUtf8(name));
  return sub;
}

}  // namespace

int TagOf(const QAction* action) { return action->data().toInt(); }

std::string TraySensorOf(const QAction* action) { return action->property("sensor").toString().toStdString(); }

void Click(QAction* action) {
  if (action != nullptr && action->isEnabled()) action->trigger();
}

// The menu belongs to `owner` (a Qt parent), not to this struct of pointers.
// cppcheck-suppress [noCopyConstructor, noOperatorEq]
TrayMenu::TrayMenu(QWidget* owner) : menu(new QMenu(owner)) {
  menu->setObjectName("TrayMenu");
  NAbout = Entry(menu, "NAbout", QT_TRANSLATE_NOOP("kesto::TrayMenu", "About"));
  menu->addSeparator()->setObjectName("N2");
  NTime = Entry(menu, "NTime", QT_TRANSLATE_NOOP("kesto::TrayMenu", "Set the Clock"));
  NTCP = Entry(menu, "NTCP", QT_TRANSLATE_NOOP("kesto::TrayMenu", "Show TCP/IP Connections"));

  NTransParent = Submenu(menu, "NTransParent", QT_TRANSLATE_NOOP("kesto::TrayMenu", "Window Transparency"));
  static constexpr const char* kTransNames[10] = {"N01",  "N101", "N201", "N301", "N401",
                                                  "N501", "N601", "N701", "N801", "N901"};
  for (int p = 0; p < 10; ++p) {
    const std::string caption = std::to_string(p * 10) + "%";
    transparency[p] = Entry(NTransParent, kTransNames[p], caption.c_str(), p * 10);
    transparency[p]->setCheckable(true);
  }

  NTray = Submenu(menu, "NTray", QT_TRANSLATE_NOOP("kesto::TrayMenu", "Tray Number"));
  struct TrayEntry {
    const char* name;
    const char* caption;
    int tag;
  };
  static constexpr TrayEntry kTray[11] = {
      {"N3", QT_TRANSLATE_NOOP("kesto::TrayMenu", "None"), 0},
      {"NSys", QT_TRANSLATE_NOOP("kesto::TrayMenu", "System Resources"), 1},
      {"NUser", QT_TRANSLATE_NOOP("kesto::TrayMenu", "User Resources"), 2},
      {"NGDI", QT_TRANSLATE_NOOP("kesto::TrayMenu", "GDI Resources"), 3},
      {"CPU1", QT_TRANSLATE_NOOP("kesto::TrayMenu", "CPU Usage"), 4},
      {"N5", QT_TRANSLATE_NOOP("kesto::TrayMenu", "Free Memory"), 5},
      {"N4", QT_TRANSLATE_NOOP("kesto::TrayMenu", "Used Memory"), 9},
      {"N6", QT_TRANSLATE_NOOP("kesto::TrayMenu", "Swap Usage"), 6},
      {"N7", QT_TRANSLATE_NOOP("kesto::TrayMenu", "Receive Speed"), 7},
      {"N8", QT_TRANSLATE_NOOP("kesto::TrayMenu", "Send Speed"), 8},
      {"N9", QT_TRANSLATE_NOOP("kesto::TrayMenu", "Mail Count"), 10},
  };
  for (const TrayEntry& entry : kTray) {
    tray.push_back(Entry(NTray, entry.name, entry.caption, entry.tag));
    tray.back()->setCheckable(true);
  }
  // The resource figures exist on no platform this program runs on; their
  // entries stay (a stored choice of them keeps its meaning) but are not shown.
  NSys = tray[1];
  NUser = tray[2];
  NGDI = tray[3];
  for (QAction* resource : {NSys, NUser, NGDI}) {
    resource->setVisible(false);
    resource->setEnabled(false);
  }

  // The sensors most people want in the tray; any other can be named in the
  // settings file. An entry whose sensor the machine lacks is hidden when
  // the menu first opens.
  NTray->addSeparator()->setObjectName("NTraySensors");
  struct SensorEntry {
    const char* name;
    const char* sensor;
    const char* caption;
  };
  static constexpr SensorEntry kSensors[] = {
      {"NTemp", "temp", QT_TRANSLATE_NOOP("kesto::TrayMenu", "CPU Temperature")},
      {"NFreq", "freq", QT_TRANSLATE_NOOP("kesto::TrayMenu", "CPU Frequency")},
      {"NLoad", "load1", QT_TRANSLATE_NOOP("kesto::TrayMenu", "Load Average")},
      {"NBattery", "battery", QT_TRANSLATE_NOOP("kesto::TrayMenu", "Battery Charge")},
      {"NDiskUsed", "disk_used:/", QT_TRANSLATE_NOOP("kesto::TrayMenu", "Disk Usage (/)")},
      {"NDiskRead", "disk_read", QT_TRANSLATE_NOOP("kesto::TrayMenu", "Disk Read Speed")},
      {"NDiskWrite", "disk_write", QT_TRANSLATE_NOOP("kesto::TrayMenu", "Disk Write Speed")},
      {"NProcs", "procs", QT_TRANSLATE_NOOP("kesto::TrayMenu", "Processes")},
      {"NUptime", "uptime_h", QT_TRANSLATE_NOOP("kesto::TrayMenu", "Uptime (Hours)")},
  };
  for (const SensorEntry& entry : kSensors) {
    QAction* action = Entry(NTray, entry.name, entry.caption, kTraySensorChoice);
    action->setProperty("sensor", QString::fromUtf8(entry.sensor));
    action->setCheckable(true);
    tray.push_back(action);
  }

  NDefrag = Submenu(menu, "NDefrag", QT_TRANSLATE_NOOP("kesto::TrayMenu", "Optimise Memory"));
  for (int i = 1; i <= 10; ++i) {
    const std::string name = "NDefrag" + std::to_string(i * 10);
    const std::string caption = std::to_string(i * 10) + "%";
    defragPercent[i - 1] = Entry(NDefrag, name.c_str(), caption.c_str(), i * 10);
  }
  NSetValue = Entry(NDefrag, "NSetValue", QT_TRANSLATE_NOOP("kesto::TrayMenu", "Setting"), 0);

  NSkin = Submenu(menu, "NSkin", QT_TRANSLATE_NOOP("kesto::TrayMenu", "Skin"));
  // A hidden first entry keeps the item a submenu, so opening it rebuilds the list.
  QAction* placeholder = NSkin->addAction(QString());
  placeholder->setVisible(false);
  // Each skin's entry tells its file in a tooltip.
  NSkin->setToolTipsVisible(true);
  NSet = Entry(menu, "NSet", QT_TRANSLATE_NOOP("kesto::TrayMenu", "Settings"));
  NSnap = Entry(menu, "NSnap", QT_TRANSLATE_NOOP("kesto::TrayMenu", "Snap to Screen Edges"));
  NSnap->setCheckable(true);
  NSnap->setChecked(false);
  NTop = Entry(menu, "NTop", QT_TRANSLATE_NOOP("kesto::TrayMenu", "Always on Top"));
  NTop->setCheckable(true);
  NTop->setChecked(true);
  NShow = Entry(menu, "NShow", QT_TRANSLATE_NOOP("kesto::TrayMenu", "Show/Hide"));
  menu->addSeparator()->setObjectName("N1");
  NExit = Entry(menu, "NExit", QT_TRANSLATE_NOOP("kesto::TrayMenu", "Exit"));
}

}  // namespace kesto
