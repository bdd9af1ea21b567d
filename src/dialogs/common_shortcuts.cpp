/*
 * Keeps a fixed table that pairs key combinations with what they usually do, as source text marked
 * for translation, and answers lookups against it. CommonShortcutUse scans the table in order and
 * translates the first match. CommonShortcutWarning builds its sentence on that lookup, and
 * CommonShortcuts lists every combination in table order.
 */
#include "dialogs/common_shortcuts.h"

#include <QCoreApplication>

namespace kesto {
namespace {

constexpr const char* kContext = "kesto::CommonShortcuts";

struct CommonShortcut {
  ShortCut shortCut;
  const char* use;  // English source text, translated when shown
};

// Each helper ORs the modifier flags into the key code, so Ctrl('C') is scCtrl | 'C'; letters are
// given in upper case.
constexpr ShortCut Ctrl(char key) { return ShortCut(scCtrl | key); }
constexpr ShortCut CtrlAlt(std::uint8_t key) { return ShortCut(scCtrl | scAlt | key); }
constexpr ShortCut Super(char key) { return ShortCut(scSuper | key); }

// Several combinations share one use text, such as the three screenshot rows; each is still its
// own row, matched by its whole value.
constexpr CommonShortcut kCommon[] = {
    {Ctrl('C'), QT_TRANSLATE_NOOP("kesto::CommonShortcuts", "Copy")},
    {Ctrl('V'), QT_TRANSLATE_NOOP("kesto::CommonShortcuts", "Paste")},
    {Ctrl('X'), QT_TRANSLATE_NOOP("kesto::CommonShortcuts", "Cut")},
    {Ctrl('Z'), QT_TRANSLATE_NOOP("kesto::CommonShortcuts", "Undo")},
    {Ctrl('A'), QT_TRANSLATE_NOOP("kesto::CommonShortcuts", "Select all")},
    {Ctrl('S'), QT_TRANSLATE_NOOP("kesto::CommonShortcuts", "Save")},
    {Ctrl('W'), QT_TRANSLATE_NOOP("kesto::CommonShortcuts", "Close a tab or window")},
    {Ctrl('Q'), QT_TRANSLATE_NOOP("kesto::CommonShortcuts", "Quit a program")},
    {Ctrl('T'), QT_TRANSLATE_NOOP("kesto::CommonShortcuts", "Open a new tab")},
    {Ctrl('N'), QT_TRANSLATE_NOOP("kesto::CommonShortcuts", "Open a new window")},
    {ShortCut(scAlt | 0x73), QT_TRANSLATE_NOOP("kesto::CommonShortcuts", "Close a window")},  // Alt+F4
    {ShortCut(scAlt | 0x09), QT_TRANSLATE_NOOP("kesto::CommonShortcuts", "Switch windows")},  // Alt+Tab
    {CtrlAlt(0x2E), QT_TRANSLATE_NOOP("kesto::CommonShortcuts", "Log out or restart")},       // Ctrl+Alt+Del
    {CtrlAlt('T'), QT_TRANSLATE_NOOP("kesto::CommonShortcuts", "Open a terminal")},
    {CtrlAlt('L'), QT_TRANSLATE_NOOP("kesto::CommonShortcuts", "Lock the screen")},
    {vkSuper, QT_TRANSLATE_NOOP("kesto::CommonShortcuts", "Open the desktop's menu or overview")},  // Super alone
    {Super('L'), QT_TRANSLATE_NOOP("kesto::CommonShortcuts", "Lock the screen")},
    {Super('D'), QT_TRANSLATE_NOOP("kesto::CommonShortcuts", "Show the desktop")},
    {Super('E'), QT_TRANSLATE_NOOP("kesto::CommonShortcuts", "Open the file manager")},
    {0x2C, QT_TRANSLATE_NOOP("kesto::CommonShortcuts", "Take a screenshot")},  // Print
    {ShortCut(scAlt | 0x2C), QT_TRANSLATE_NOOP("kesto::CommonShortcuts", "Take a screenshot")},
    {ShortCut(scShift | 0x2C), QT_TRANSLATE_NOOP("kesto::CommonShortcuts", "Take a screenshot")},
};

}  // namespace

QString CommonShortcutUse(ShortCut shortCut) {
  // The whole value is compared, modifiers included, so Ctrl+Alt+T never matches the Ctrl+T row.
  for (const CommonShortcut& common : kCommon)
    if (common.shortCut == shortCut) return QCoreApplication::translate(kContext, common.use);
  return {};
}

std::vector<ShortCut> CommonShortcuts() {
  std::vector<ShortCut> all;
  for (const CommonShortcut& common : kCommon) all.push_back(common.shortCut);
  return all;
}

QString CommonShortcutWarning(ShortCut shortCut) {
  const QString use = CommonShortcutUse(shortCut);
  // A combination that is not in the table gets no warning at all.
  if (use.isEmpty()) return {};
  // %1 is the combination as ShortCutToText writes it and %2 is its translated use; for the
  // Ctrl('C') row, %2 is the translation of "Copy".
  return QCoreApplication::translate("kesto::CommonShortcuts",
                                     "%1 is a common shortcut (%2): it will stop working elsewhere.")
      .arg(QString::fromStdString(ShortCutToText(shortCut)), use);
}

}  // namespace kesto
