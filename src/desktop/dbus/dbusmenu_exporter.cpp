/*
 * Serves a QMenu tree over D-Bus as com.canonical.dbusmenu. IdOf hands out ids lazily as GetLayout
 * walks the menus and watches each submenu it meets; the event filter then turns added, removed
 * and changed actions into pending layout or property changes. given_ records each item's
 * properties as last handed out, and SendChanges diffs against it. A zero-interval single-shot
 * timer gathers everything changed in one event-loop turn into one SendChanges call. Incoming
 * events are checked against the id tables and run as queued triggers.
 */
#include "desktop/dbus/dbusmenu_exporter.h"

#include <QActionEvent>
#include <QGuiApplication>

#include "desktop/dbus/dbusmenu_item_properties.h"

namespace kesto {
namespace {

QVariantMap OnlyNamed(const QVariantMap& properties, const QStringList& names) {
  // An empty names list returns every property; otherwise only the named ones that exist are kept,
  // and unknown names are skipped silently.
  if (names.isEmpty()) return properties;
  QVariantMap kept;
  for (const QString& name : names) {
    const auto found = properties.constFind(name);
    if (found != properties.constEnd()) kept.insert(name, *found);
  }
  return kept;
}

}  // namespace

DBusMenuExporter::DBusMenuExporter(QDBusConnection bus, const QString& path, QMenu* menu)
    : bus_(std::move(bus)), path_(path), root_(menu) {
  RegisterDBusMenuTypes();
  sendTimer_.setSingleShot(true);
  // Starting the single-shot timer again while it is pending schedules no second send, so changes
  // made in one turn go out together.
  sendTimer_.setInterval(0);
  QObject::connect(&sendTimer_, &QTimer::timeout, this, [this] { SendChanges(); });
  // Only the root is watched here; submenus are watched when IdOf first meets their action.
  if (menu != nullptr) Watch(menu);
  // Records whether registration succeeded; the destructor unregisters only in that case.
  exported_ = bus_.registerObject(path_, this,
                                  QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableSignals |
                                      QDBusConnection::ExportAllProperties);
}

DBusMenuExporter::~DBusMenuExporter() {
  if (exported_) bus_.unregisterObject(path_);
  // A destroyed menu is taken out of watched_, so only live menus are visited here.
  for (QMenu* menu : std::as_const(watched_)) menu->removeEventFilter(this);
}

QString DBusMenuExporter::TextDirection() const {
  return QGuiApplication::layoutDirection() == Qt::RightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr");
}

int DBusMenuExporter::IdOf(QAction* action) {
  const auto found = ids_.constFind(action);
  if (found != ids_.constEnd()) return *found;
  // Ids start at 1, since 0 is the root, and are never reused: the first three actions met get 1,
  // 2 and 3 and keep them until destroyed.
  const int id = nextId_++;
  ids_.insert(action, id);
  actions_.insert(id, action);
  // On destruction the id is dropped from every table, so Known fails for it afterwards.
  QObject::connect(action, &QObject::destroyed, this, [this, action] { Forget(action); });
  if (QMenu* sub = action->menu()) Watch(sub);
  return id;
}

void DBusMenuExporter::Forget(QAction* action) {
  const int id = ids_.take(action);
  actions_.remove(id);
  // The dead id is also removed from the diff tables, so SendChanges does not look at it again.
  given_.remove(id);
  changedItems_.remove(id);
}

void DBusMenuExporter::Watch(QMenu* menu) {
  if (watched_.contains(menu)) return;
  watched_.insert(menu);
  menu->installEventFilter(this);
  QObject::connect(menu, &QObject::destroyed, this, [this, menu] { watched_.remove(menu); });
}

// The QPointer gives null both for a destroyed action and for an id never handed out.
QAction* DBusMenuExporter::ActionOf(int id) const { return actions_.value(id).data(); }

QMenu* DBusMenuExporter::MenuOf(int id) const {
  if (id == 0) return root_.data();
  QAction* action = ActionOf(id);
  return action != nullptr ? action->menu() : nullptr;
}

QVariantMap DBusMenuExporter::PropertiesOf(int id) const {
  // The root has no action, so the only thing it reports is that it has children.
  if (id == 0) return {{QStringLiteral("children-display"), QStringLiteral("submenu")}};
  QAction* action = ActionOf(id);
  return action != nullptr ? DBusMenuItemProperties(*action) : QVariantMap();
}

DBusMenuLayoutItem DBusMenuExporter::Node(int id, int depth, const QStringList& names) {
  DBusMenuLayoutItem node;
  node.id = id;
  const QVariantMap properties = PropertiesOf(id);
  // given_ keeps the full property set even when only some names were asked for, and later diffs
  // compare against that full set.
  given_.insert(id, properties);
  node.properties = OnlyNamed(properties, names);
  // Depth counts down once per level, and -1 never reaches 0, so the whole tree is walked. With
  // depth 1 the result is the parent and its direct entries, without their children.
  if (depth == 0) return node;
  if (QMenu* menu = MenuOf(id))
    for (QAction* action : menu->actions()) node.children.append(Node(IdOf(action), depth - 1, names));
  return node;
}

void DBusMenuExporter::UnknownId(int id) {
  // An error is sent only for a call that came over D-Bus; a local call just gets the fallback
  // return value.
  if (calledFromDBus())
    sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("The menu has no entry with the id %1.").arg(id));
}

uint DBusMenuExporter::GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                                 DBusMenuLayoutItem& layout) {
  if (!Known(parentId)) {
    UnknownId(parentId);
    return revision_;
  }
  // Any negative depth means the whole tree; a menu is a few levels deep.
  layout = Node(parentId, recursionDepth < 0 ? -1 : recursionDepth, propertyNames);
  return revision_;
}

QList<DBusMenuItem> DBusMenuExporter::GetGroupProperties(const QList<int>& ids, const QStringList& propertyNames) {
  QList<DBusMenuItem> items;
  for (const int id : ids) {
    if (!Known(id)) continue;  // the protocol lists only the items that exist
    const QVariantMap properties = PropertiesOf(id);
    given_.insert(id, properties);
    items.append({id, OnlyNamed(properties, propertyNames)});
  }
  return items;
}

QDBusVariant DBusMenuExporter::GetProperty(int id, const QString& name) {
  if (!Known(id)) {
    UnknownId(id);
    // A placeholder result; over D-Bus the caller receives the error reply instead.
    return QDBusVariant(QVariant(0));
  }
  const QVariantMap properties = PropertiesOf(id);
  const auto found = properties.constFind(name);
  if (found == properties.constEnd()) {
    if (calledFromDBus())
      sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("The entry %1 has no property %2.").arg(id).arg(name));
    return QDBusVariant(QVariant(0));
  }
  return QDBusVariant(*found);
}

bool DBusMenuExporter::Click(int id, const QString& eventId) {
  QAction* action = ActionOf(id);
  // False only for an id that names nothing. The root, an entry with a submenu, and any event
  // other than "clicked" are accepted and do nothing.
  if (action == nullptr && id != 0) return false;
  if (action == nullptr || eventId != QLatin1String("clicked") || action->menu() != nullptr) return true;
  // After the reply: the entry may open a modal dialog.
  QMetaObject::invokeMethod(
      this,
      [entry = QPointer<QAction>(action)] {
        // If the action was destroyed or disabled before the queued call runs, nothing happens.
        if (entry && entry->isEnabled()) entry->trigger();
      },
      Qt::QueuedConnection);
  return true;
}

void DBusMenuExporter::Event(int id, const QString& eventId, const QDBusVariant&, uint) {
  if (!Click(id, eventId)) UnknownId(id);
}

QList<int> DBusMenuExporter::EventGroup(const QList<DBusMenuEvent>& events) {
  QList<int> idErrors;
  for (const DBusMenuEvent& event : events)
    if (!Click(event.id, event.eventId)) idErrors.append(event.id);
  // An error reply goes out only when every event failed; when some are valid, the failed ids are
  // just returned.
  if (!events.isEmpty() && idErrors.size() == events.size() && calledFromDBus())
    sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("None of the events names an entry of the menu."));
  return idErrors;
}

bool DBusMenuExporter::FillsOnShowing(QMenu* menu) {
  // A menu filled as it opens (the skin list) fills itself now; the host
  // is told whether to fetch the layout again. A change already waiting to
  // be sent stays waiting.
  const bool pending = layoutChanged_;
  // Cleared first, so that after aboutToShow the flag tells only whether that signal's handlers
  // changed the layout.
  layoutChanged_ = false;
  emit menu->aboutToShow();
  const bool changed = layoutChanged_;
  // For example, with a change already pending and handlers that add nothing, the host is told
  // false, but layoutChanged_ stays true for SendChanges.
  layoutChanged_ = changed || pending;
  return changed;
}

bool DBusMenuExporter::AboutToShow(int id) {
  if (!Known(id)) {
    UnknownId(id);
    return false;
  }
  QMenu* menu = MenuOf(id);
  return menu != nullptr && FillsOnShowing(menu);
}

QList<int> DBusMenuExporter::AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors) {
  QList<int> updatesNeeded;
  idErrors.clear();
  // Each menu fills itself once however often a peer names it.
  QSet<int> seen;
  for (const int id : ids) {
    // A repeated unknown id is also listed in idErrors only once.
    if (seen.contains(id)) continue;
    seen.insert(id);
    if (!Known(id)) {
      idErrors.append(id);
      continue;
    }
    QMenu* menu = MenuOf(id);
    if (menu != nullptr && FillsOnShowing(menu)) updatesNeeded.append(id);
  }
  return updatesNeeded;
}

bool DBusMenuExporter::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Other events pass through; the filter never consumes an event.
  if (type != QEvent::ActionAdded && type != QEvent::ActionRemoved && type != QEvent::ActionChanged) return false;
  QAction* action = static_cast<QActionEvent*>(event)->action();
  if (type == QEvent::ActionChanged) {
    const auto found = ids_.constFind(action);
    // Only what the host has seen can be out of date there.
    if (found != ids_.constEnd() && given_.contains(*found)) {
      // Queued by id only; SendChanges reads the properties again, so several changes to one item
      // become a single diff.
      changedItems_.insert(*found);
      sendTimer_.start();
    }
    // A submenu that is not yet watched is announced as a layout change under the entry that owns
    // it.
    if (QMenu* sub = action->menu(); sub != nullptr && !watched_.contains(sub)) ChangedLayout(sub);
    return false;
  }
  if (type == QEvent::ActionAdded)
    if (QMenu* sub = action->menu()) Watch(sub);
  // A removed action keeps its id until it is destroyed; only the layout of the menu it left is
  // reported.
  ChangedLayout(qobject_cast<QMenu*>(watched));
  return false;
}

void DBusMenuExporter::ChangedLayout(QMenu* menu) {
  int parent = 0;
  // The parent is the owning entry's id for a submenu whose entry has an id, and 0 for the root or
  // for an entry without one.
  if (menu != nullptr && menu != root_)
    if (QAction* owner = menu->menuAction(); owner != nullptr && ids_.contains(owner)) parent = ids_.value(owner);
  // Changes in two menus in one turn are sent as a change of the whole tree.
  changedParent_ = layoutChanged_ && changedParent_ != parent ? 0 : parent;
  layoutChanged_ = true;
  sendTimer_.start();
}

void DBusMenuExporter::SendChanges() {
  if (layoutChanged_) {
    layoutChanged_ = false;
    // The revision goes up once per batch, and GetLayout replies with this same number.
    ++revision_;
    emit LayoutUpdated(revision_, changedParent_);
  }
  QList<DBusMenuItem> updated;
  QList<DBusMenuItemKeys> removed;
  for (const int id : std::as_const(changedItems_)) {
    QAction* action = ActionOf(id);
    if (action == nullptr) continue;
    const QVariantMap now = DBusMenuItemProperties(*action);
    QVariantMap& before = given_[id];
    // An item whose properties ended up as they were sends nothing.
    if (now == before) continue;
    DBusMenuItem changes{id, {}};
    for (auto it = now.constBegin(); it != now.constEnd(); ++it)
      if (before.value(it.key()) != it.value()) changes.properties.insert(it.key(), it.value());
    DBusMenuItemKeys gone{id, {}};
    for (auto it = before.constBegin(); it != before.constEnd(); ++it)
      if (!now.contains(it.key())) gone.names.append(it.key());
    if (!changes.properties.isEmpty()) updated.append(changes);
    if (!gone.names.isEmpty()) removed.append(gone);
    // given_ is brought up to date, so the next diff starts from what was just sent.
    before = now;
  }
  // Cleared even for ids whose action has gone.
  changedItems_.clear();
  if (!updated.isEmpty() || !removed.isEmpty()) emit ItemsPropertiesUpdated(updated, removed);
}

}  // namespace kesto
