#pragma once
// The pieces of the GlobalShortcuts portal's protocol that need no bus: the
// names of our four actions, the request and session paths a caller can
// predict, the a(sa{sv}) shortcut list in both directions, and the checks
// on what a peer sends back (anything may arrive; nothing here trusts it).
#include <QDBusArgument>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace kesto::dbus {

inline constexpr const char* kPortalService = "org.freedesktop.portal.Desktop";
inline constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
inline constexpr const char* kShortcutsInterface = "org.freedesktop.portal.GlobalShortcuts";
inline constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";
inline constexpr const char* kSessionInterface = "org.freedesktop.portal.Session";

// One entry of BindShortcuts' list and of its answer.
struct PortalShortcut {
  QString id;
  QVariantMap properties;  // description, preferred_trigger / trigger_description
};
using PortalShortcutList = QList<PortalShortcut>;

// Registers the list's D-Bus type with Qt once; call before marshalling.
void RegisterPortalShortcutTypes();

// The portal's name for hot-key `id` (1 "show-hide", 2 "optimise",
// 3 "tcp-list", 4 "set-time", others "hot-key-<id>"), and back: nullopt
// for a name that is none of ours.
QString ShortcutName(int id);
std::optional<int> ShortcutId(const QString& name);
// What the desktop's shortcut settings show for the action.
QString ShortcutDescription(int id);

// "/org/freedesktop/portal/desktop/<kind>/<sender>/<token>", the sender
// being the unique name without ':' and with '.' as '_' (":1.42" -> "1_42").
QString PortalObjectPath(const QString& kind, const QString& uniqueName, const QString& token);

// An a{sv} as a received message holds it (a map, or the raw argument
// still to be read); nullopt for anything else.
std::optional<QVariantMap> VariantMapFrom(const QVariant& value);

// A Response(u code, a{sv} results) taken apart; nullopt when the message
// has other types.
struct PortalResponse {
  unsigned code = 2;
  QVariantMap results;
};
std::optional<PortalResponse> ParseResponse(const QVariantList& arguments);

// True for a valid D-Bus object path.
bool IsObjectPath(const QString& text);

// The "session_handle" of CreateSession's results (a string or an object
// path); empty when missing, of another type or not a valid path.
QString SessionHandleFrom(const QVariantMap& results);

// The "shortcuts" of BindShortcuts' results; entries of another type are
// left out, so a malformed answer gives an empty list.
PortalShortcutList ShortcutsFrom(const QVariantMap& results);

}  // namespace kesto::dbus

QDBusArgument& operator<<(QDBusArgument& argument, const kesto::dbus::PortalShortcut& shortcut);
const QDBusArgument& operator>>(const QDBusArgument& argument, kesto::dbus::PortalShortcut& shortcut);

Q_DECLARE_METATYPE(kesto::dbus::PortalShortcut)
