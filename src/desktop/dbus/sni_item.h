#pragma once
// SniItem: the object a StatusNotifierItem host reads (org.kde.StatusNotifierItem
// at /StatusNotifierItem): what the item shows, as properties, and what the
// user did on it, as method calls. It only holds and answers; SniTrayBackend
// fills it and decides what a call means.
//
// The signals are declared for the introspection and sent by hand through
// Announce(): sending the message directly spares the signal relay of QtDBus
// on the one that goes out with nearly every refresh (NewIcon).
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>

#include <functional>

#include "desktop/dbus/sni_types.h"

namespace kesto {

class SniItem : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
  Q_PROPERTY(QString Category READ Category)
  Q_PROPERTY(QString Id READ Id)
  Q_PROPERTY(QString Title READ Title)
  Q_PROPERTY(QString Status READ Status)
  Q_PROPERTY(int WindowId READ WindowId)
  Q_PROPERTY(QString IconThemePath READ Empty)
  Q_PROPERTY(QString IconName READ Empty)
  Q_PROPERTY(QList<kesto::SniPixmap> IconPixmap READ IconPixmap)
  Q_PROPERTY(QString OverlayIconName READ Empty)
  Q_PROPERTY(QList<kesto::SniPixmap> OverlayIconPixmap READ NoPixmaps)
  Q_PROPERTY(QString AttentionIconName READ Empty)
  Q_PROPERTY(QList<kesto::SniPixmap> AttentionIconPixmap READ NoPixmaps)
  Q_PROPERTY(QString AttentionMovieName READ Empty)
  Q_PROPERTY(kesto::SniToolTip ToolTip READ ToolTip)
  Q_PROPERTY(bool ItemIsMenu READ ItemIsMenu)
  Q_PROPERTY(QDBusObjectPath Menu READ Menu)

 public:
  static constexpr const char* kPath = "/StatusNotifierItem";
  static constexpr const char* kInterface = "org.kde.StatusNotifierItem";

  explicit SniItem(QDBusConnection bus);
  ~SniItem() override;
  SniItem(const SniItem&) = delete;
  SniItem& operator=(const SniItem&) = delete;

  // Exports the object on the bus; false when the path is taken.
  bool Export();

  QString Category() const { return QStringLiteral("ApplicationStatus"); }
  QString Id() const { return QStringLiteral("kestomon"); }
  QString Title() const { return QStringLiteral("Kestomon"); }
  QString Status() const { return status_; }
  int WindowId() const { return 0; }
  QString Empty() const { return {}; }
  SniPixmapList IconPixmap() const { return icon_; }
  SniPixmapList NoPixmaps() const { return {}; }
  SniToolTip ToolTip() const { return toolTip_; }
  bool ItemIsMenu() const { return false; }
  QDBusObjectPath Menu() const { return menu_; }

  // Written in place by the backend, which announces the change itself.
  SniPixmapList& IconPixmapToWrite() { return icon_; }
  SniToolTip& ToolTipToWrite() { return toolTip_; }
  void SetMenu(const QDBusObjectPath& path) { menu_ = path; }
  void SetStatus(const QString& status);

  // Sends one of the signals without arguments (NewToolTip, NewTitle).
  void Announce(const char* signal);
  // NewIcon, made once: it goes out with nearly every refresh.
  void AnnounceNewIcon();

  // What the host asked for; each is given the point the host names.
  std::function<void(int x, int y)> onActivate, onSecondaryActivate, onContextMenu;
  std::function<void(int delta, const QString& orientation)> onScroll;

 public Q_SLOTS:
  Q_SCRIPTABLE void Activate(int x, int y);
  Q_SCRIPTABLE void SecondaryActivate(int x, int y);
  Q_SCRIPTABLE void ContextMenu(int x, int y);
  Q_SCRIPTABLE void Scroll(int delta, const QString& orientation);

 Q_SIGNALS:
  Q_SCRIPTABLE void NewTitle();
  Q_SCRIPTABLE void NewIcon();
  Q_SCRIPTABLE void NewAttentionIcon();
  Q_SCRIPTABLE void NewOverlayIcon();
  Q_SCRIPTABLE void NewToolTip();
  Q_SCRIPTABLE void NewStatus(const QString& status);

 private:
  QDBusConnection bus_;
  QDBusMessage newIcon_;
  bool exported_ = false;
  QString status_ = QStringLiteral("Active");
  SniPixmapList icon_;
  SniToolTip toolTip_;
  QDBusObjectPath menu_{QStringLiteral("/")};
};

}  // namespace kesto
