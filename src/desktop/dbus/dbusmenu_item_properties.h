#pragma once
// What a menu entry (a QAction) looks like to a dbusmenu host: its label,
// state and kind as the item's properties. Properties at their default
// (enabled, visible, a plain entry) are left out, as the protocol allows:
// the host then assumes the default.
#include <QAction>
#include <QString>
#include <QVariantMap>

namespace kesto {

// Qt's mnemonic '&' as dbusmenu's '_': "&File" is "_File", "&&" a plain '&',
// and a plain '_' is doubled so that it is shown, not taken as a mnemonic.
QString DBusMenuLabel(const QString& qtText);

QVariantMap DBusMenuItemProperties(const QAction& action);

}  // namespace kesto
