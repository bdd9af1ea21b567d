#pragma once
// DBusMenuExporter: a QMenu with its submenus as com.canonical.dbusmenu, so
// a tray host draws the menu itself (a StatusNotifierItem's Menu). Each
// QAction keeps one id for its life (the menu itself is 0); an id whose
// action is gone is an error for the caller.
//
// The host learns of changes by signals: actions added to or removed from a
// menu send LayoutUpdated, a changed text, check or state sends
// ItemsPropertiesUpdated with what differs from what the host was given.
// Changes made in one turn of the event loop go out together, once; a change
// that leaves the item as it was sends nothing.
//
// A click is carried out after the call has been answered: the entry may
// open a modal dialog, and the host waits for the answer.
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusVariant>
#include <QHash>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include "desktop/dbus/dbusmenu_types.h"

namespace kesto {

class DBusMenuExporter : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
  Q_PROPERTY(uint Version READ Version)
  Q_PROPERTY(QString TextDirection READ TextDirection)
  Q_PROPERTY(QString Status READ Status)
  Q_PROPERTY(QStringList IconThemePath READ IconThemePath)

 public:
  // Exports `menu` at `path` on `bus` (the menu is not owned).
  DBusMenuExporter(QDBusConnection bus, const QString& path, QMenu* menu);
  ~DBusMenuExporter() override;
  DBusMenuExporter(const DBusMenuExporter&) = delete;
  DBusMenuExporter& operator=(const DBusMenuExporter&) = delete;

  bool Exported() const { return exported_; }
  // The id the host knows `action` by (given now if it had none).
  int IdOf(QAction* action);

  uint Version() const { return 3; }
  QString TextDirection() const;
  QString Status() const { return QStringLiteral("normal"); }
  QStringList IconThemePath() const { return {}; }

 public Q_SLOTS:
  Q_SCRIPTABLE uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                              kesto::DBusMenuLayoutItem& layout);
  Q_SCRIPTABLE QList<kesto::DBusMenuItem> GetGroupProperties(const QList<int>& ids, const QStringList& propertyNames);
  Q_SCRIPTABLE QDBusVariant GetProperty(int id, const QString& name);
  Q_SCRIPTABLE void Event(int id, const QString& eventId, const QDBusVariant& data, uint timestamp);
  Q_SCRIPTABLE QList<int> EventGroup(const QList<kesto::DBusMenuEvent>& events);
  Q_SCRIPTABLE bool AboutToShow(int id);
  Q_SCRIPTABLE QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors);

 Q_SIGNALS:
  Q_SCRIPTABLE void ItemsPropertiesUpdated(const QList<kesto::DBusMenuItem>& updatedProps,
                                           const QList<kesto::DBusMenuItemKeys>& removedProps);
  Q_SCRIPTABLE void LayoutUpdated(uint revision, int parent);
  Q_SCRIPTABLE void ItemActivationRequested(int id, uint timestamp);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAction* ActionOf(int id) const;
  // The menu whose entries are the children of `id` (none for a plain entry).
  QMenu* MenuOf(int id) const;
  bool Known(int id) const { return id == 0 || ActionOf(id) != nullptr; }
  QVariantMap PropertiesOf(int id) const;
  DBusMenuLayoutItem Node(int id, int depth, const QStringList& names);
  void Watch(QMenu* menu);
  void Forget(QAction* action);
  bool Click(int id, const QString& eventId);
  bool FillsOnShowing(QMenu* menu);
  void ChangedLayout(QMenu* menu);
  void SendChanges();
  void UnknownId(int id);

  QDBusConnection bus_;
  QString path_;
  QPointer<QMenu> root_;
  bool exported_ = false;
  QHash<const QAction*, int> ids_;
  QHash<int, QPointer<QAction>> actions_;
  int nextId_ = 1;
  QSet<QMenu*> watched_;
  // What the host was last given of each item, to send only what differs.
  QHash<int, QVariantMap> given_;
  QSet<int> changedItems_;
  bool layoutChanged_ = false;
  int changedParent_ = 0;
  uint revision_ = 1;
  QTimer sendTimer_;
};

}  // namespace kesto
