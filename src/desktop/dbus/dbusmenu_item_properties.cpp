/*
 * Builds the dbusmenu property map of one QAction, converting Qt menu text and shortcuts to
 * dbusmenu's spelling. visible and enabled are added only when false, and a separator carries just
 * its type. A checkable action becomes a radio or a checkmark toggle depending on its group.
 */
#include "desktop/dbus/dbusmenu_item_properties.h"

#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>

#include "desktop/dbus/dbusmenu_types.h"

namespace kesto {
namespace {

DBusMenuShortcut ShortcutNames(const QKeySequence& sequence) {
  DBusMenuShortcut chords;
  // Each chord becomes one list of names, with modifiers first in a fixed order and the key last;
  // Ctrl+Shift+S gives Control, Shift, S.
  for (int i = 0; i < sequence.count(); ++i) {
    const QKeyCombination chord = sequence[i];
    const Qt::KeyboardModifiers modifiers = chord.keyboardModifiers();
    QStringList names;
    if (modifiers & Qt::ControlModifier) names << QStringLiteral("Control");
    if (modifiers & Qt::AltModifier) names << QStringLiteral("Alt");
    if (modifiers & Qt::ShiftModifier) names << QStringLiteral("Shift");
    if (modifiers & Qt::MetaModifier) names << QStringLiteral("Super");
    names << QKeySequence(chord.key()).toString(QKeySequence::PortableText);
    chords << names;
  }
  return chords;
}

}  // namespace

QString DBusMenuLabel(const QString& qtText) {
  QString label;
  label.reserve(qtText.size());
  for (qsizetype i = 0; i < qtText.size(); ++i) {
    const QChar c = qtText[i];
    // Qt marks a mnemonic with & and dbusmenu with _: "&&" becomes a literal "&", "&File" becomes
    // "_File", and a lone & at the end is dropped.
    if (c == u'&') {
      if (i + 1 < qtText.size() && qtText[i + 1] == u'&') {
        label += u'&';
        ++i;
      } else if (i + 1 < qtText.size()) {
        label += u'_';  // the next character is the mnemonic
      }
    } else if (c == u'_') {
      // A literal underscore is doubled so that it is not read as a mnemonic; "a_b" becomes
      // "a__b".
      label += QStringLiteral("__");
    } else {
      label += c;
    }
  }
  return label;
}

QVariantMap DBusMenuItemProperties(const QAction& action) {
  QVariantMap properties;
  if (!action.isVisible()) properties.insert(QStringLiteral("visible"), false);
  if (action.isSeparator()) {
    properties.insert(QStringLiteral("type"), QStringLiteral("separator"));
    // A separator gets no label, toggle or shortcut; at most visible=false is added to its type.
    return properties;
  }
  properties.insert(QStringLiteral("label"), DBusMenuLabel(action.text()));
  if (!action.isEnabled()) properties.insert(QStringLiteral("enabled"), false);
  if (action.isCheckable()) {
    const QActionGroup* group = action.actionGroup();
    // A checkable action in an exclusive group is a radio item; with no group, or a group with
    // ExclusionPolicy::None, it is a checkmark.
    const bool radio = group != nullptr && group->exclusionPolicy() != QActionGroup::ExclusionPolicy::None;
    properties.insert(QStringLiteral("toggle-type"), radio ? QStringLiteral("radio") : QStringLiteral("checkmark"));
    // The check state is sent as the integer 1 or 0.
    properties.insert(QStringLiteral("toggle-state"), action.isChecked() ? 1 : 0);
  }
  if (action.menu() != nullptr) properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
  if (!action.shortcut().isEmpty())
    properties.insert(QStringLiteral("shortcut"), QVariant::fromValue(ShortcutNames(action.shortcut())));
  return properties;
}

}  // namespace kesto
