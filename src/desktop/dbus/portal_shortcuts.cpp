/*
 * Holds the GlobalShortcuts helpers that need no bus connection. It maps the fixed action table to
 * portal names and translated descriptions, and back again. It builds the request and session
 * paths a caller can predict. Every reader checks the runtime type and the D-Bus signature of what
 * a peer sent before extracting anything, and gives nullopt or an empty value otherwise. The
 * PortalShortcut operators marshal one (sa{sv}) entry; RegisterPortalShortcutTypes must run before
 * a list is sent or read.
 */
#include "desktop/dbus/portal_shortcuts.h"

#include <QCoreApplication>
#include <QDBusMetaType>
#include <QDBusObjectPath>

#include <algorithm>

namespace kesto::dbus {

namespace {

struct Action {
  int id;
  const char* name;
  const char* description;
};

// The descriptions follow the tray menu's words.
constexpr Action kActions[] = {
    {1, "show-hide", QT_TRANSLATE_NOOP("kesto::PortalShortcuts", "Show/Hide")},
    {2, "optimise", QT_TRANSLATE_NOOP("kesto::PortalShortcuts", "Optimise Memory")},
    {3, "tcp-list", QT_TRANSLATE_NOOP("kesto::PortalShortcuts", "Show TCP/IP Connections")},
    {4, "set-time", QT_TRANSLATE_NOOP("kesto::PortalShortcuts", "Set the Clock")},
};

// Linear search over the four entries; returns nullptr for any id outside the table.
const Action* FindAction(int id) {
  for (const Action& action : kActions)
    if (action.id == id) return &action;
  return nullptr;
}

}  // namespace

void RegisterPortalShortcutTypes() {
  static const bool registered = [] {
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<PortalShortcutList>();
    return true;
  }();
  (void)registered;
}

QString ShortcutName(int id) {
  if (const Action* action = FindAction(id)) return QString::fromLatin1(action->name);
  // Ids outside the table get a generated name, e.g. 7 gives "hot-key-7".
  return QStringLiteral("hot-key-%1").arg(id);
}

std::optional<int> ShortcutId(const QString& name) {
  for (const Action& action : kActions)
    if (name == QLatin1String(action.name)) return action.id;
  static const QString prefix = QStringLiteral("hot-key-");
  // Allows at most 9 characters after the prefix, so the number always fits in an int and cannot
  // overflow it.
  if (!name.startsWith(prefix) || name.size() > prefix.size() + 9) return std::nullopt;
  bool ok = false;
  const int id = name.mid(prefix.size()).toInt(&ok);
  // The round trip rejects spellings that toInt accepts but ShortcutName never produces, e.g.
  // "hot-key-07" yields 7 while ShortcutName(7) is "hot-key-7". FindAction rejects "hot-key-1",
  // because id 1 is called "show-hide".
  if (!ok || FindAction(id) || name != ShortcutName(id)) return std::nullopt;
  return id;
}

QString ShortcutDescription(int id) {
  if (const Action* action = FindAction(id))
    return QCoreApplication::translate("kesto::PortalShortcuts", action->description);
  return QCoreApplication::translate("kesto::PortalShortcuts", "Hot key %1").arg(id);
}

QString PortalObjectPath(const QString& kind, const QString& uniqueName, const QString& token) {
  QString sender = uniqueName;
  if (sender.startsWith(u':')) sender.remove(0, 1);
  sender.replace(u'.', u'_');
  // E.g. kind "request", ":1.42" and token "t7" give
  // "/org/freedesktop/portal/desktop/request/1_42/t7".
  return QStringLiteral("%1/%2/%3/%4").arg(QLatin1String(kPortalPath), kind, sender, token);
}

std::optional<QVariantMap> VariantMapFrom(const QVariant& value) {
  if (value.metaType() == QMetaType::fromType<QVariantMap>()) return value.toMap();
  // A received a{sv} arrives either already converted to a map or as a QDBusArgument that is still
  // unread.
  if (value.metaType() != QMetaType::fromType<QDBusArgument>()) return std::nullopt;
  const auto argument = value.value<QDBusArgument>();
  // The signature is checked before reading, so a differently shaped argument is never read as a
  // map.
  if (argument.currentSignature() != QLatin1String("a{sv}")) return std::nullopt;
  QVariantMap map;
  argument >> map;
  return map;
}

std::optional<PortalResponse> ParseResponse(const QVariantList& arguments) {
  if (arguments.size() != 2) return std::nullopt;
  if (arguments[0].metaType() != QMetaType::fromType<uint>()) return std::nullopt;
  const std::optional<QVariantMap> results = VariantMapFrom(arguments[1]);
  if (!results) return std::nullopt;
  return PortalResponse{arguments[0].toUInt(), *results};
}

bool IsObjectPath(const QString& text) {
  // "/" or "/a/b_1": elements of ASCII letters, digits and '_', none empty.
  if (text == QLatin1String("/")) return true;
  // Rejects "/a/" (trailing slash), "/a//b" (empty element) and anything not rooted at '/'.
  if (!text.startsWith(u'/') || text.endsWith(u'/') || text.contains(QLatin1String("//"))) return false;
  return std::all_of(text.begin(), text.end(),
                     [](QChar c) { return c == u'/' || c == u'_' || (c.unicode() < 128 && c.isLetterOrNumber()); });
}

QString SessionHandleFrom(const QVariantMap& results) {
  const QVariant handle = results.value(QStringLiteral("session_handle"));
  QString path;
  if (handle.metaType() == QMetaType::fromType<QString>()) path = handle.toString();
  // Any other type leaves path empty; IsObjectPath("") is false, so the result is empty.
  if (handle.metaType() == QMetaType::fromType<QDBusObjectPath>()) path = handle.value<QDBusObjectPath>().path();
  return IsObjectPath(path) ? path : QString();
}

PortalShortcutList ShortcutsFrom(const QVariantMap& results) {
  const QVariant value = results.value(QStringLiteral("shortcuts"));
  if (value.metaType() != QMetaType::fromType<QDBusArgument>()) return {};
  const auto argument = value.value<QDBusArgument>();
  // Any other shape under "shortcuts" gives an empty list rather than a partial read.
  if (argument.currentSignature() != QLatin1String("a(sa{sv})")) return {};
  PortalShortcutList shortcuts;
  argument >> shortcuts;
  return shortcuts;
}

}  // namespace kesto::dbus

QDBusArgument& operator<<(QDBusArgument& argument, const kesto::dbus::PortalShortcut& shortcut) {
  argument.beginStructure();
  argument << shortcut.id << shortcut.properties;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, kesto::dbus::PortalShortcut& shortcut) {
  argument.beginStructure();
  argument >> shortcut.id >> shortcut.properties;
  argument.endStructure();
  return argument;
}
