// Loading a skin into the main window and the skin menu.
#include <QCoreApplication>
#include <QMenu>

#include <cstdio>
#include <filesystem>

#include "core/main_form.h"
#include "settings/skin_folders.h"
#include "settings/trusted_skins.h"
#include "skinning/find_file.h"
#include "skinning/skin_title.h"
#include "text/text_util.h"

namespace kesto {

bool TMainForm::LoadSkin(const std::string& path) {
  network_.NetSpeedNeeded = false;
  probe_->SetAutoRefresh(false);
  network_.NetFirstSample = true;
  network_.NetLastTick = 0;
  ClearSkin();
  SkinInfo.SkinPath = path;
  // Taken before the buttons are made: a command is trusted for these bytes.
  skinHash_ = SkinFileHash(path).value_or("");

  TSkinTarget target;
  target.window = this;
  target.formRgn = formRgn_;
  target.widgets = &Widgets;
  target.glyphList = &GlyphList;
  target.info = &SkinInfo;
  target.totalMemoryMB = probe_->Memory().PhysicalTotal / kMegabyte;
  target.netSpeedShown = [this] { network_.NetSpeedNeeded = true; };
  target.sensorShown = [this](const SensorName& name) {
    return kSensorCode + static_cast<std::int32_t>(sensors_->Want(name, kSkinSensor));
  };
  target.mailShown = [this] {
    State.MailNeeded = true;
    if (MailReady()) SetMailCheckTime(State.MailInterval);
  };
  // A button's action runs once the button's own mouse handler has
  // returned: an action may open a dialog, and a skin chosen meanwhile
  // deletes every button of the old one.
  target.buttonAction = [this](const std::string& action) {
    QMetaObject::invokeMethod(
        this, [this, action] { RunButtonAction(action); }, Qt::QueuedConnection);
  };
  try {
    TSkinLoader(target).Read(path);
  } catch (...) {
    // The gadget goes on measuring with what the skin built so far, and a
    // fix of the skin on disk is picked up.
    probe_->SetAutoRefresh(true);
    WatchSkinFiles();
    throw;
  }
  probe_->SetAutoRefresh(true);
  WatchSkinFiles();
  ShowMailProblem();  // on the new skin's mail meters
  if (MailReady()) CheckMail();
  return true;
}

void TMainForm::ClearSkin() {
  ClearSkinWidgets(Widgets);
  GlyphList.reset();
  sensors_->Release(kSkinSensor);
  if (State.TrayInfo != 10) {
    State.MailNeeded = false;
    SetMailCheckTime(0);
  }
  const std::string path = SkinInfo.SkinPath;
  SkinInfo = TSkinInfo{};
  SkinInfo.SkinPath = path;
}

void TMainForm::NSkinClick() {
  // Everything but the hidden first entry goes; the search adds them anew.
  const QList<QAction*> entries = menu_.NSkin->actions();
  for (qsizetype i = entries.size() - 1; i >= 1; --i) {
    menu_.NSkin->removeAction(entries[i]);
    delete entries[i];
  }
  std::vector<std::string> paths;
  TFindFile finder;
  finder.FileMask = {"*.xml"};
  finder.IsFindSub = true;
  finder.OnFind = [&paths](const std::string& fileName, const std::string& path,
                           const std::filesystem::directory_entry&, bool&) { paths.push_back(path + fileName); };
  // The skins that come with the program, then the user's own.
  for (std::string folder : SkinFolders(env_.programFolder)) {
    if (!folder.empty() && folder.back() == '/') folder.pop_back();
    finder.FolderName = folder;
    finder.Execute();
  }
  const std::vector<QString> names = SkinMenuNames(paths);
  for (std::size_t i = 0; i < paths.size(); ++i) AddSkinEntry(paths[i], names[i]);
  if (menu_.NSkin->actions().size() > 1) return;
  // An empty menu says why it is empty, and where the skins were looked for.
  auto addNote = [this](const QString& text) { menu_.NSkin->addAction(text)->setEnabled(false); };
  addNote(QCoreApplication::translate("kesto::TMainForm", "No skins found"));
  for (const std::string& folder : SkinSearchFolders(env_.programFolder))
    addNote(QCoreApplication::translate("kesto::TMainForm", "Looked in %1").arg(QString::fromStdString(folder)));
}

void TMainForm::ReportMissingSkins(const std::string& skinPath) {
  std::error_code error;
  if (std::filesystem::exists(skinPath, error)) return;
  const std::vector<std::string> searched = SkinSearchFolders(env_.programFolder);
  for (const std::string& folder : searched)
    if (FolderHasSkin(folder)) return;  // another skin can be chosen from the menu
  const std::string message = NoSkinMessage(searched, UserSkinFolder());
  std::fprintf(stderr, "kestomon: %s\n", message.c_str());
  // Not a box that waits: the gadget starts and takes its commands meanwhile.
  if (env_.messageBoxes != nullptr) env_.messageBoxes->Notify(message, "Kestomon", MsgIcon::Warning);
}

void TMainForm::AddSkinEntry(const std::string& path, const QString& name) {
  try {
    // A skin's "&" is shown, not taken for the mark of a shortcut key.
    auto* item = new QAction(QString(name).replace('&', "&&"), menu_.NSkin);
    item->setStatusTip(QString::fromStdString(path));
    item->setToolTip(QString::fromStdString(path));
    item->setCheckable(true);
    item->setChecked(EqualsNoCase(path, SkinInfo.SkinPath));
    QObject::connect(item, &QAction::triggered, this, [this, item] { SkinItemClick(item); });
    menu_.NSkin->addAction(item);
  } catch (...) {
    // That skin is left out of the menu.
  }
}

void TMainForm::SkinItemClick(QAction* item) {
  const std::string path = item->statusTip().toStdString();
  // The chosen skin is tried on a window nobody sees first: a broken one is
  // reported and the window keeps the skin it has.
  try {
    TScratchSkin scratch(probe_->Memory().PhysicalTotal / kMegabyte);
    TSkinLoader(scratch.Target()).Read(path);
  } catch (const std::exception& error) {
    item->setChecked(false);
    ShowException(error);
    return;
  }
  try {
    LoadSkin(path);
  } catch (const std::exception& error) {
    ShowException(error);
  }
}

}  // namespace kesto
