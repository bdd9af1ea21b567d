// Live skin reload: when the loaded skin's file or a picture beside it
// changes on disk, the skin is loaded again (after the changes settle).
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>

#include "core/main_form.h"

namespace kesto {
namespace {
// Editors write a file in several steps; wait for them to finish.
constexpr int kReloadDelayMs = 300;
}  // namespace

void TMainForm::WatchSkinFiles() {
  if (skinWatcher_ == nullptr) {
    skinWatcher_ = new QFileSystemWatcher(this);
    reloadTimer_ = new QTimer(this);
    reloadTimer_->setSingleShot(true);
    reloadTimer_->setInterval(kReloadDelayMs);
    QObject::connect(reloadTimer_, &QTimer::timeout, this, [this] { ReloadSkin(); });
    const auto changed = [this](const QString&) { reloadTimer_->start(); };
    QObject::connect(skinWatcher_, &QFileSystemWatcher::fileChanged, this, changed);
    QObject::connect(skinWatcher_, &QFileSystemWatcher::directoryChanged, this, changed);
  }
  if (!skinWatcher_->files().isEmpty()) skinWatcher_->removePaths(skinWatcher_->files());
  if (!skinWatcher_->directories().isEmpty()) skinWatcher_->removePaths(skinWatcher_->directories());
  const QFileInfo skin(QString::fromStdString(SkinInfo.SkinPath));
  if (!skin.exists()) return;
  // The skin's folder (a picture saved by renaming replaces its file) and
  // every file in it, the skin file among them.
  const QDir folder = skin.absoluteDir();
  QStringList paths{folder.absolutePath()};
  for (const QFileInfo& entry : folder.entryInfoList(QDir::Files)) paths << entry.absoluteFilePath();
  skinWatcher_->addPaths(paths);
}

void TMainForm::ReloadSkin() {
  const std::string path = SkinInfo.SkinPath;
  // Try the changed skin on a window nobody sees first, so a broken edit
  // leaves the gadget as it was.
  try {
    TScratchSkin scratch;
    TSkinLoader(scratch.Target()).Read(path);
  } catch (const std::exception& error) {
    // Once per broken state: the next save that fails the same way says nothing more.
    if (error.what() != lastReloadError_) {
      lastReloadError_ = error.what();
      ShowException(error);
    }
    WatchSkinFiles();
    return;
  }
  lastReloadError_.clear();
  try {
    LoadSkin(path);
  } catch (const std::exception& error) {
    ShowException(error);
  }
}

}  // namespace kesto
