/*
 * Converts the dbusmenu structures to and from QDBusArgument and registers them with QtDBus. Each
 * type is written as one D-Bus structure with its fields in declaration order, and read back the
 * same way. A layout node writes its children recursively, each wrapped in a QDBusVariant, so a
 * tree of any depth becomes nested ia{sv}av structures. RegisterDBusMenuTypes has to run before
 * any of these types is marshalled.
 */
#include "desktop/dbus/dbusmenu_types.h"

#include <QDBusMetaType>

namespace kesto {

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuLayoutItem& item) {
  argument.beginStructure();
  argument << item.id << item.properties;
  // The array is declared with QDBusVariant elements, so the signature stays av even when a node
  // has no children; each child's own operator<< recurses into its subtree.
  argument.beginArray(QMetaType::fromType<QDBusVariant>());
  for (const DBusMenuLayoutItem& child : item.children) argument << QDBusVariant(QVariant::fromValue(child));
  argument.endArray();
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuLayoutItem& item) {
  argument.beginStructure();
  argument >> item.id >> item.properties;
  // Cleared first, so reading into a reused item replaces its old children rather than adding to
  // them.
  item.children.clear();
  argument.beginArray();
  while (!argument.atEnd()) {
    QDBusVariant child;
    argument >> child;
    DBusMenuLayoutItem node;
    // A child that is not a node (a peer's mistake) is skipped.
    if (child.variant().canConvert<QDBusArgument>()) child.variant().value<QDBusArgument>() >> node;
    // The node is appended either way: a child that could not be read stays a default node (id 0,
    // no properties), so there is one entry for each variant read.
    item.children.append(node);
  }
  argument.endArray();
  argument.endStructure();
  return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItem& item) {
  argument.beginStructure();
  argument << item.id << item.properties;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItem& item) {
  argument.beginStructure();
  argument >> item.id >> item.properties;
  argument.endStructure();
  return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItemKeys& keys) {
  argument.beginStructure();
  argument << keys.id << keys.names;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItemKeys& keys) {
  argument.beginStructure();
  argument >> keys.id >> keys.names;
  argument.endStructure();
  return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuEvent& event) {
  argument.beginStructure();
  // Fields are written in the isvu order; operator>> must read them in exactly the same order.
  argument << event.id << event.eventId << event.data << event.timestamp;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuEvent& event) {
  argument.beginStructure();
  argument >> event.id >> event.eventId >> event.data >> event.timestamp;
  argument.endStructure();
  return argument;
}

void RegisterDBusMenuTypes() {
  // A function-local static is initialised only once, even with concurrent callers, so later calls
  // do no registration work.
  static const bool registered = [] {
    qDBusRegisterMetaType<DBusMenuLayoutItem>();
    qDBusRegisterMetaType<DBusMenuItem>();
    qDBusRegisterMetaType<DBusMenuItemList>();
    qDBusRegisterMetaType<DBusMenuItemKeys>();
    qDBusRegisterMetaType<DBusMenuItemKeysList>();
    qDBusRegisterMetaType<DBusMenuEvent>();
    qDBusRegisterMetaType<DBusMenuEventList>();
    qDBusRegisterMetaType<DBusMenuShortcut>();
    qDBusRegisterMetaType<QList<int>>();
    return true;
  }();
  (void)registered;
}

}  // namespace kesto
