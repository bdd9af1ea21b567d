/*
 * Drives an SniItem and an SniRegistration from the tray interface. Pictures, icons and tips are
 * written into the item's properties and announced only when they differ. Host clicks are queued
 * and turned into mouse notifications for the sink. The tip timer paces NewToolTip, and SetMenu
 * swaps the dbusmenu export behind the item's Menu path.
 */
#include "desktop/dbus/sni_tray_backend.h"

#include <QDBusConnectionInterface>

#include "desktop/dbus/sni_pixmap.h"
#include "desktop/desktop_log.h"

namespace kesto {

SniTrayBackend::SniTrayBackend(const QDBusConnection& bus, Sink sink)
    : bus_(bus), sink_(std::move(sink)), item_(bus), registration_(bus) {
  tipHoldOff_.setSingleShot(true);
  tipHoldOff_.setInterval(kToolTipHoldOffMs);
  // The item is the context, so the timeout lambda goes with the item.
  QObject::connect(&tipHoldOff_, &QTimer::timeout, &item_, [this] { HoldOffEnded(); });
  if (!item_.Export()) qCWarning(lcDesktop) << "tray: the item's object path is taken on this bus connection";
  item_.onActivate = [this](int, int) {
    Later([this] {
      // A host call has no press and release of its own, so both are sent in order.
      sink_(TrayNotification::LeftDown);
      sink_(TrayNotification::LeftUp);
    });
  };
  item_.onSecondaryActivate = [this](int, int) {
    Later([this] {
      sink_(TrayNotification::MiddleDown);
      sink_(TrayNotification::MiddleUp);
    });
  };
  item_.onContextMenu = [this](int x, int y) {
    Later([this, x, y] {
      // menu_ is a QPointer, so a menu deleted since SetMenu falls back to a right click.
      if (menu_) {
        menu_->popup(QPoint(x, y));
      } else {
        sink_(TrayNotification::RightDown);
        sink_(TrayNotification::RightUp);
      }
    });
  };
}

SniTrayBackend::~SniTrayBackend() = default;

bool SniTrayBackend::Detect(const QDBusConnection& bus) {
  if (!bus.isConnected() || bus.interface() == nullptr) return false;
  // A failed query reads as false.
  return bus.interface()->isServiceRegistered(QString::fromLatin1(SniRegistration::kWatcherService)).value();
}

void SniTrayBackend::Later(std::function<void()> job) {
  // Queued on the item: a job still waiting when the item goes is dropped.
  QMetaObject::invokeMethod(&item_, std::move(job), Qt::QueuedConnection);
}

void SniTrayBackend::Show() {
  item_.SetStatus(QStringLiteral("Active"));
  registration_.Register();
}

// The item stays exported; only the name goes, which is what makes hosts drop it.
void SniTrayBackend::Hide() { registration_.Unregister(); }

void SniTrayBackend::IconChanged() {
  // Nobody listens to an item without its name.
  if (registration_.Registered()) item_.AnnounceNewIcon();
}

void SniTrayBackend::ShowPicture(const QImage& picture) {
  // Forgets the icon key so that a later ShowIcon with the same icon draws over the picture.
  shownIcon_.reset();
  SniPixmapList& pixmaps = item_.IconPixmapToWrite();
  // A list of four icon sizes shrinks to the two buffers the picture uses.
  if (pixmaps.size() != 2) pixmaps.resize(2);
  if (UpdatePicturePixmaps(picture, pixmaps[0], pixmaps[1])) IconChanged();
}

void SniTrayBackend::ShowIcon(const QIcon& icon) {
  // The same icon again (every tip change hands it over) is not drawn anew.
  if (shownIcon_ == icon.cacheKey()) return;
  shownIcon_ = icon.cacheKey();
  SniPixmapList pixmaps = PixmapsFromIcon(icon);
  SniPixmapList& shown = item_.IconPixmapToWrite();
  if (pixmaps == shown) return;
  shown = std::move(pixmaps);
  IconChanged();
}

void SniTrayBackend::SetToolTip(const QString& tip) {
  // The first line is the tip's title, the rest its text.
  const qsizetype newline = tip.indexOf(u'\n');
  const QString title = newline < 0 ? tip : tip.left(newline);
  // For "CPU\nload\nmem" the title is "CPU" and the text is the two lines after it.
  const QString description = newline < 0 ? QString() : tip.mid(newline + 1);
  SniToolTip& shown = item_.ToolTipToWrite();
  if (shown.title == title && shown.description == description) return;
  shown.title = title;
  shown.description = description;
  ToolTipChanged();
}

void SniTrayBackend::ToolTipChanged() {
  // While unregistered, nothing is sent or marked pending; the property still holds the text for
  // when hosts read it.
  if (!registration_.Registered()) return;
  // A zero hold-off announces every change at once.
  if (tipHoldOff_.interval() > 0 && tipHoldOff_.isActive()) {
    tipPending_ = true;
    return;
  }
  item_.Announce("NewToolTip");
  tipHoldOff_.start();
}

void SniTrayBackend::HoldOffEnded() {
  if (!tipPending_) return;
  tipPending_ = false;
  // Announces the held change and restarts the timer, so a steady stream yields one NewToolTip per
  // hold-off.
  ToolTipChanged();
}

void SniTrayBackend::SetMenu(QMenu* menu) {
  menu_ = menu;
  // The old export is dropped before the new one claims the same path.
  menuExport_.reset();
  if (menu == nullptr) {
    // The root path stands for no menu.
    item_.SetMenu(QDBusObjectPath(QStringLiteral("/")));
    return;
  }
  menuExport_ = std::make_unique<DBusMenuExporter>(bus_, QString::fromLatin1(kMenuPath), menu);
  item_.SetMenu(QDBusObjectPath(QString::fromLatin1(kMenuPath)));
}

}  // namespace kesto
