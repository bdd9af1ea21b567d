#pragma once
// The structures a StatusNotifierItem hands to its host, with their D-Bus
// signatures: a picture is (iiay), width, height and ARGB32 bytes in network
// byte order; a tip is (sa(iiay)ss), icon name, pictures, title, text.
#include <QByteArray>
#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>

namespace kesto {

struct SniPixmap {
  int width = 0;
  int height = 0;
  QByteArray argb;  // width * height * 4 bytes, A R G B per pixel
  bool operator==(const SniPixmap&) const = default;
};
using SniPixmapList = QList<SniPixmap>;

struct SniToolTip {
  QString iconName;
  SniPixmapList pixmaps;
  QString title;
  QString description;
  bool operator==(const SniToolTip&) const = default;
};

QDBusArgument& operator<<(QDBusArgument& argument, const SniPixmap& pixmap);
const QDBusArgument& operator>>(const QDBusArgument& argument, SniPixmap& pixmap);
QDBusArgument& operator<<(QDBusArgument& argument, const SniToolTip& tip);
const QDBusArgument& operator>>(const QDBusArgument& argument, SniToolTip& tip);

// Makes the types above known to QtDBus; cheap to call again.
void RegisterSniTypes();

}  // namespace kesto

Q_DECLARE_METATYPE(kesto::SniPixmap)
Q_DECLARE_METATYPE(kesto::SniToolTip)
