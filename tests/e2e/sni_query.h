#pragma once
// Looking at a StatusNotifierItem from outside, the way a tray host does:
// the watcher's list, the item's properties and its exported menu, over the
// session bus.
#include <QDBusConnection>
#include <QImage>
#include <QString>

#include <optional>
#include <vector>

namespace kesto::test {

struct SniItem {
  QString service;  // a bus name: unique or well-known
  QString path;     // the item's object
};

// The item registered with the watcher whose owner is the process `pid`.
std::optional<SniItem> FindSniItem(QDBusConnection& bus, qint64 pid);

// The largest picture of the item's IconPixmap (null when it has none), and
// the one of exactly `size` pixels square.
QImage SniIconPixmap(QDBusConnection& bus, const SniItem& item, int size = 0);

struct SniToolTip {
  QString title;
  QString description;
};
std::optional<SniToolTip> SniItemToolTip(QDBusConnection& bus, const SniItem& item);
QString SniStringProperty(QDBusConnection& bus, const SniItem& item, const QString& name);
// Calls Activate, SecondaryActivate or ContextMenu at (0, 0); false on an error reply.
bool SniCall(QDBusConnection& bus, const SniItem& item, const QString& method);

// One entry of an exported menu, with its place in the tree.
struct MenuEntry {
  int id = 0;
  int parent = 0;
  QString label;  // as exported: '_' marks the mnemonic
  QString type;   // "separator" or empty
  bool enabled = true;
  int toggleState = -1;  // -1: not a toggle
};

// The whole layout of the item's menu (the object its Menu property names).
std::vector<MenuEntry> SniMenu(QDBusConnection& bus, const SniItem& item);
// Sends "clicked" for the entry `id`; false on an error reply.
bool SniMenuClick(QDBusConnection& bus, const SniItem& item, int id);

}  // namespace kesto::test
