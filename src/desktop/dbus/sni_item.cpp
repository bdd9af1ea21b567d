/*
 * Holds the tray item's state for D-Bus hosts and sends its change signals as hand-built messages
 * on the item's path and interface. The constructor registers the marshalled types and builds
 * NewIcon once. Export must succeed before hosts can read the properties or call the slots, and
 * each slot only forwards to its callback.
 */
#include "desktop/dbus/sni_item.h"

#include <QDBusMessage>

namespace kesto {

SniItem::SniItem(QDBusConnection bus)
    : bus_(std::move(bus)),
      newIcon_(QDBusMessage::createSignal(QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
                                          QStringLiteral("NewIcon"))) {
  // Done before Export so that the pixmap and tool-tip properties can be marshalled.
  RegisterSniTypes();
}

SniItem::~SniItem() {
  // Only a path this object took is given up, so a failed Export leaves another object's
  // registration alone.
  if (exported_) bus_.unregisterObject(QString::fromLatin1(kPath));
}

bool SniItem::Export() {
  // A failed export is tried again on the next call; once exported, the stored result is returned.
  if (!exported_)
    exported_ = bus_.registerObject(QString::fromLatin1(kPath), this,
                                    QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableSignals |
                                        QDBusConnection::ExportAllProperties);
  return exported_;
}

void SniItem::SetStatus(const QString& status) {
  // An unchanged status sends nothing, so repeated Show calls cost no signal.
  if (status == status_) return;
  status_ = status;
  QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
                                                   QStringLiteral("NewStatus"));
  // NewStatus, unlike the other signals, carries the new value as its argument.
  signal << status_;
  bus_.send(signal);
}

void SniItem::AnnounceNewIcon() { bus_.send(newIcon_); }

void SniItem::Announce(const char* signal) {
  bus_.send(QDBusMessage::createSignal(QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
                                       QString::fromLatin1(signal)));
}

void SniItem::Activate(int x, int y) {
  // Without a callback the host's call is answered and ignored.
  if (onActivate) onActivate(x, y);
}

void SniItem::SecondaryActivate(int x, int y) {
  if (onSecondaryActivate) onSecondaryActivate(x, y);
}

void SniItem::ContextMenu(int x, int y) {
  if (onContextMenu) onContextMenu(x, y);
}

void SniItem::Scroll(int delta, const QString& orientation) {
  if (onScroll) onScroll(delta, orientation);
}

}  // namespace kesto
