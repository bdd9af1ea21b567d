// The settings dialog's hot-key page: what it says beside the boxes, and
// registering the keys on OK with a report of those another program holds.
#include <QCoreApplication>

#include "dialogs/common_shortcuts.h"
#include "dialogs/set_form.h"

namespace kesto {
namespace {

constexpr const char* kErrorCaption = "Kestomon";

QString QText(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

QString TSetForm::HotKeyNote(int index) const {
  THotKeyEdit* const boxes[] = {HKWindow, HKDefrag, HKTCP, HKTime};
  const ShortCut hotKey = boxes[index]->HotKey();
  // A key another program held at start stays refused until it is changed.
  if (hotKey != 0 && hotKey == takenAtOpen_[index])
    return QCoreApplication::translate("kesto::TSetForm",
                                       "%1 is already used by another program and does nothing here; choose "
                                       "another key.")
        .arg(QText(ShortCutToText(hotKey)));
  return CommonShortcutWarning(hotKey);
}

void TSetForm::ShowHotKeyWarning(const THotKeyEdit* changed) {
  THotKeyEdit* const boxes[] = {HKWindow, HKDefrag, HKTCP, HKTime};
  QString warning;
  for (int i = 0; i < 4; ++i)
    if (boxes[i] == changed) warning = HotKeyNote(i);
  for (int i = 0; i < 4; ++i) {
    const QString own = HotKeyNote(i);
    boxes[i]->setToolTip(own);
    if (warning.isEmpty()) warning = own;
  }
  LHotKeyWarning->setText(warning);
  LHotKeyWarning->setVisible(!warning.isEmpty());
  LHotKeyService->setVisible(warning.isEmpty());
}

QStringList TSetForm::RegisterHotKeys() {
  THotKeyEdit* const boxes[] = {HKWindow, HKDefrag, HKTCP, HKTime};
  for (int id = 1; id <= 4; ++id) host_.RemoveHotKey(id);
  // A combination another program holds is not available; the setting is
  // kept all the same, as at start-up, and the user is told. Only X11 grabs
  // say so: the desktop's shortcut service answers later, and without any
  // service nothing is ever taken (the page says so already).
  const bool refusalMeansTaken = host_.HotKeyServiceInUse() == SetFormHost::HotKeyService::X11Grabs;
  QStringList taken;
  for (int id = 1; id <= 4; ++id) {
    const ShortCut hotKey = boxes[id - 1]->HotKey();
    if (!host_.AddHotKey(id, hotKey) && hotKey != 0 && refusalMeansTaken) taken << QText(ShortCutToText(hotKey));
  }
  return taken;
}

void TSetForm::ReportHotKeysTaken(const QStringList& taken) {
  if (taken.isEmpty()) return;
  const QString text =
      taken.size() == 1
          ? QCoreApplication::translate("kesto::TSetForm",
                                        "Another program already uses %1, so it does not work as a hot key here. "
                                        "Choose another key on the hot-key page, or free it in that program.")
                .arg(taken.front())
          : QCoreApplication::translate("kesto::TSetForm",
                                        "Other programs already use %1, so they do not work as hot keys here. "
                                        "Choose other keys on the hot-key page, or free them in those programs.")
                .arg(taken.join(QStringLiteral(", ")));
  host_.Messages().Show(text.toStdString(), kErrorCaption, MsgButtons::Ok, MsgIcon::Warning);
}

}  // namespace kesto
