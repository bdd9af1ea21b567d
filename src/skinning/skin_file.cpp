#include "skinning/skin_file.h"

#include <QCoreApplication>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

#include "skinning/skin_loader.h"

namespace kesto {
namespace {

std::string CannotOpen(const std::string& shown) {
  return QCoreApplication::translate("kesto::SkinFile", "The file %1 cannot be opened")
      .arg(QString::fromStdString(shown))
      .toStdString();
}

std::string Outside(const std::string& shown) {
  return QCoreApplication::translate("kesto::SkinFile", "The file %1 is outside the skin's folder")
      .arg(QString::fromStdString(shown))
      .toStdString();
}

// A FIFO, a device, a folder and the like.
std::string NotRegular(const std::string& shown) {
  return QCoreApplication::translate("kesto::SkinFile", "The file %1 is not a regular file")
      .arg(QString::fromStdString(shown))
      .toStdString();
}

// The real path of `path` (every link followed), or empty when it has none.
std::string RealPath(const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return {};
  std::string real(resolved);
  std::free(resolved);
  return real;
}

bool Inside(const std::string& path, const std::string& folder) {
  return !folder.empty() && path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0;
}

// Opens `path` read-only without blocking and checks that it is a regular
// file: the descriptor, or -1 (with `notRegular` set when it is something
// else).
int OpenRegular(const std::string& path, bool& notRegular) {
  notRegular = false;
  // Asked first by the path, so that a device is never even opened.
  struct stat before {};
  if (::stat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
    notRegular = true;
    return -1;
  }
  // O_NONBLOCK: opening a FIFO would otherwise wait for a writer, and a
  // read from it or from a device for data; O_NOCTTY: a terminal device
  // must not become the program's own.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    notRegular = true;
    return -1;
  }
  return fd;
}

}  // namespace

TSkinFolder::TSkinFolder(const std::string& skinPath) {
  // A bare file name lies in the current folder.
  std::string folder = std::filesystem::path(skinPath).parent_path().string();
  if (folder.empty()) folder = ".";
  if (folder.back() != '/') folder += '/';
  shown_ = folder;
  real_ = RealPath(folder);
  if (!real_.empty() && real_.back() != '/') real_ += '/';
}

std::unique_ptr<QFile> TSkinFolder::Open(const std::string& name) const {
  const std::string shown = PathOf(name);
  const std::string real = RealPath(shown);
  if (real.empty()) throw ESkinError(CannotOpen(shown));
  if (!Inside(real, real_)) throw ESkinError(Outside(shown));
  bool other = false;
  const int fd = OpenRegular(real, other);
  if (fd < 0) throw ESkinError(other ? NotRegular(shown) : CannotOpen(shown));
  // The path may have been changed between the checks and the open: what
  // was opened is asked again, by its descriptor.
  const std::string opened = RealPath("/proc/self/fd/" + std::to_string(fd));
  if (!opened.empty() && !Inside(opened, real_)) {
    ::close(fd);
    throw ESkinError(Outside(shown));
  }
  auto file = std::make_unique<QFile>();
  if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    throw ESkinError(CannotOpen(shown));
  }
  return file;
}

bool TSkinFolder::Exists(const std::string& name) const {
  // Links followed, as always: a link to nothing is no file.
  struct stat info {};
  return ::stat(PathOf(name).c_str(), &info) == 0;
}

namespace {

// The regular file at `path` opened into `file`; false when it is none or
// cannot be opened.
bool OpenSkinFile(const std::string& path, QFile& file) {
  bool other = false;
  const int fd = OpenRegular(path, other);
  if (fd < 0) return false;
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return false;
  }
  return true;
}

}  // namespace

QByteArray ReadSkinFile(const std::string& path) {
  QFile file;
  if (!OpenSkinFile(path, file)) return {};
  if (file.size() > kMaxSkinFileBytes)
    throw ESkinError(QCoreApplication::translate("kesto::SkinFile", "The file %1 is too large")
                         .arg(QString::fromStdString(path))
                         .toStdString());
  return file.read(kMaxSkinFileBytes);
}

QByteArray ReadSkinFileStart(const std::string& path, long long maxBytes) {
  QFile file;
  if (!OpenSkinFile(path, file)) return {};
  return file.read(maxBytes);
}

}  // namespace kesto
